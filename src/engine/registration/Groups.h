#pragma once

#include "engine/core/Command.h"

#include <QString>

#include <optional>

namespace core {
struct Event;
struct ScreenState;
class Prompter;
} // namespace core

namespace registration {

// Groups of participants who go round together: formed from the Entered table, joined one row
// at a time, and given one course.

// Rebuilds the group panel's list from the Entered table, in alphabetical order, nothing ticked.
void UpdateGroupSelection(const core::Event &event, core::ScreenState &screen);

// Makes the open panel's list again from the Entered table as it stands now. A ticked row keeps
// its tick while it is in the table and can be ticked; a row that has left takes its tick along.
void refreshGroupSelection(const core::Event &event, core::ScreenState &screen);

// Ties a list that names its rows only by Surname|First Name, as the journal brings it back, to
// the rows of the Entered table it was made from. The list keeps the rows of one name in table
// order, so the n-th line of a name is the n-th row of that name.
void tieGroupSelectionToRows(const core::Event &event, core::ScreenState &screen);

// "Set as Group": fills and shows the group panel and explains it; a Cancel hides the panel
// again. Returns whether the panel stays shown.
bool openGroupPanel(const core::Event &event, core::ScreenState &screen, core::Prompter &prompter);

// The group panel's OK as a SetAsGroup command: the participants of the ticked lines that can be
// ticked, in list order.
core::Command setAsGroup(const core::Event &event, const core::ScreenState &screen);
// The command's participants, and only they, become a new group, numbered in its order, and the
// panel closes. A participant that left the Entered table or joined a group meanwhile changes
// nothing.
core::Applied applySetAsGroup(core::Event &event, core::ScreenState &screen, const core::Command &command);

// "Add Selected to Group" asks for a group by its number, "from 1 to" the number of groups; with
// no group yet it asks nothing, and the operator is told why.
std::optional<QString> noGroupToJoin(const core::Event &event);
QString groupNumberPrompt(const core::Event &event);
// The group a typed number names ("2", " 2" or "02"); nothing when it names none of the groups.
std::optional<int> groupTyped(const core::Event &event, const QString &typed);
// AddSelectedToGroup: the Entered participant joins the group numbered in the command's row, as
// its next member.
core::Applied applyAddToGroup(core::Event &event, const core::Command &command);

// Whether a text typed or picked into that cell of the Entered table is a group's course.
bool picksGroupCourse(const core::Event &event, int column, int row);
// A course picked on a group member's row goes to every Entered row of the group
// (PickGroupCourse); on a row in no group, to that row alone.
core::Applied applyPickGroupCourse(core::Event &event, const core::Command &pick);

} // namespace registration
