#pragma once

#include "engine/core/Command.h"
#include "engine/core/Grid.h"

#include <QString>

namespace core {
struct Event;
struct ScreenState;
class Prompter;
} // namespace core

namespace registration {

class MemberList;

// The columns of the group grid of the Add Entrant dialog.
namespace GroupColumn {
enum : int { Surname = 0, FirstName = 1, Gender = 2, YOB = 3, Club = 4, Course = 5, PostCode = 6 };
}

// What the Add Entrant dialog holds while the operator registers one participant or a group:
// its boxes, its group grid and where the entry has got to. The dialog window shows it; the
// operations below change it.
struct EntryForm
{
    enum class Result { Open, Ok, Cancel };

    EntryForm();

    QString searchText; // the search list's text: a whole member-list line once one is chosen
    QString surname;
    QString firstName;
    QString club;
    QString course;
    QString gender; // "F", "M", "O", or empty for no choice
    QString yob;
    QString postCode;
    bool nonMember = false;
    bool nonMemberPanelShown = false;
    bool groupEntry = false;
    int groupSize = 1;
    int memberRow = 1;
    core::Grid groupGrid;
    QString entrantYOB;
    QString entrantPostCode;
    bool okEnabled = true;
    Result result = Result::Open;
};

// Before the dialog is shown for a new entry.
void ClearEntryDialog(EntryForm &form);
// Each time the dialog is shown.
void prepareEntryForm(EntryForm &form);

// The search "OK": takes the chosen member-list entry over into the boxes. False when the search
// text is no entry.
bool takeSearchChoice(EntryForm &form, core::Prompter &prompter);
// "NEW": starts a new identity from what was typed.
void startNewIdentity(EntryForm &form);
// "OK": a new identity is saved first. False when the dialog stays open.
bool acceptEntry(EntryForm &form, MemberList &members, core::Prompter &prompter);
// "Cancel" and Esc.
void cancelEntry(EntryForm &form);

// Group entry: the group box ticked or unticked (ticking starts the group again at its first
// member), the group size changed, and "Next" storing the member in the boxes.
void setGroupEntry(EntryForm &form, bool checked);
void setGroupSize(EntryForm &form, int size);
bool storeGroupMember(EntryForm &form, MemberList &members, core::Prompter &prompter);

// The entrant or group of a form closed with OK as an AddEntrant command: each entrant's fields
// in the group grid's columns, as the Entered table is to take them, and the table sorted after.
core::Command addEntrant(const EntryForm &form);
// Appends the command's entrants to the Entered table, in state entered (more than one as a new
// group), and sorts the table by surname when the command says so.
core::Applied applyAddEntrant(core::Event &event, core::ScreenState &screen, const core::Command &add);

} // namespace registration
