#pragma once

#include <QString>

struct EventData;
class Prompter;

// Groups of participants who go round together: formed from the Entered table, joined one row
// at a time, and given one course.

// Rebuilds the group panel's list from the Entered table, in alphabetical order.
void UpdateGroupSelection(EventData &event);

// "Set as Group": fills and shows the group panel and explains it; a Cancel hides the panel
// again. Returns whether the panel stays shown.
bool SetasGroup1Click(EventData &event, Prompter &prompter);

// The group panel's OK: the ticked rows become a new group, numbered in list order.
void GOKBtnClick(EventData &event);

// "Add Selected to Group": puts the Entered row into a group the operator names.
void AddSelectedtoGroup1Click(EventData &event, int row, Prompter &prompter);

// A course picked on a group member's row goes to every Entered row of the group. Returns
// whether the pick was a group's course.
bool EntListComboObjectChange(EventData &event, int column, int row, const QString &choice);
