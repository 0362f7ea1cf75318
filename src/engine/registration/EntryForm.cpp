/*
 * Keeps the Add Entrant dialog's state and turns it into an AddEntrant command that appends
 * entrants to the Entered table. The dialog's buttons drive the form: takeSearchChoice or
 * startNewIdentity fill the boxes, storeGroupMember writes each group member into the group grid,
 * and acceptEntry or cancelEntry close it. A new identity is checked and saved to the MemberList
 * before the form may close with OK. addEntrant packs the closed form into seven fields per
 * entrant, and applyAddEntrant unpacks them into Entered rows, numbering several entrants as a new
 * group.
 */
#include "EntryForm.h"

#include "MemberList.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TextHelpers.h"

namespace registration {

namespace {

// Members start at row 1, so the grid holds one more row than the group size; rows 1 and 2 take
// the two members a group entry starts with.
core::Grid emptyGroupGrid()
{
    core::Grid grid({QStringLiteral("Surname"), QStringLiteral("First name"), QStringLiteral("Gender"),
                     QStringLiteral("YOB"), QStringLiteral("Club"), QStringLiteral("Course"),
                     QStringLiteral("PostCode")});
    grid.setRowCount(3);
    return grid;
}

// Splits the fields of a member-list line; the same character in the search text marks a chosen
// line rather than typed text.
const QString separator = QStringLiteral("|");

// A "|" in a name or club would split the member list's line into the wrong fields when it is
// read back, so such an identity is not saved.
bool refuseSeparator(const EntryForm &form, core::Prompter &prompter)
{
    if (!form.surname.contains(separator) && !form.firstName.contains(separator) && !form.club.contains(separator))
        return false;
    prompter.msgDialog(QStringLiteral("Invalid Entry"), QStringLiteral("!"),
                       QStringLiteral("A name or club may not hold the character |;Please remove it and try again"),
                       QStringLiteral("OK"));
    return true;
}

// A year of birth goes into the results and the member list as it stands: it is four digits, or
// left empty.
bool refuseYearOfBirth(const EntryForm &form, core::Prompter &prompter)
{
    // An empty year passes, so a new identity may go without one.
    if (form.yob.isEmpty() || core::isFourDigitYear(form.yob))
        return false;
    prompter.msgDialog(QStringLiteral("Invalid Entry"), QStringLiteral("!"),
                       QStringLiteral("The year of birth \"%1\" is not a year;"
                                      "Type it as four digits, such as 1985, or leave it empty")
                           .arg(form.yob),
                       QStringLiteral("OK"));
    return true;
}

// What a new identity may not hold: the reason is told, and nothing is saved.
bool refuseNewIdentity(const EntryForm &form, core::Prompter &prompter)
{
    // The separator check runs first and short-circuits, so at most one message is shown per
    // attempt.
    return refuseSeparator(form, prompter) || refuseYearOfBirth(form, prompter);
}

// The course is left out: it belongs to this entry, not to the saved identity.
NewIdentity identityOf(const EntryForm &form)
{
    return {form.surname, form.firstName, form.club, form.gender, form.yob, form.postCode};
}

// The first "*" of a name is the apostrophe that the member list's split carried through
// proper-casing.
QString withApostrophe(QString name)
{
    // Only the first star changes: "O*Brien" becomes "O'Brien", and any later star stays.
    const qsizetype star = name.indexOf(u'*');
    if (star >= 0)
        name[star] = u'\'';
    return name;
}

// Seven, the group grid's columns Surname to PostCode; an AddEntrant command's texts are read in
// blocks of this size.
constexpr int fieldsPerEntrant = GroupColumn::PostCode + 1;

QStringList fieldsOfGroupRow(const core::Grid &grid, int row)
{
    QStringList fields;
    for (int column = 0; column < fieldsPerEntrant; ++column)
        fields.append(grid.cell(column, row));
    return fields;
}

// Maps one block of group-grid fields onto the Entered table's own columns and restores
// apostrophes in the names. Both counters rise by one per entrant, so a group of three adds three
// to each.
void appendEnteredRow(core::Event &event, const QStringList &fields, const QString &grpNo)
{
    core::Grid &entered = event.EntList;
    ++event.counters.registered;
    ++event.counters.enteredRows;
    const int row = entered.addRow();
    entered.setCell(core::EntrantColumn::Surname, row, withApostrophe(fields[GroupColumn::Surname]));
    entered.setCell(core::EntrantColumn::FirstName, row, withApostrophe(fields[GroupColumn::FirstName]));
    entered.setCell(core::EntrantColumn::Course, row, fields[GroupColumn::Course]);
    entered.setCell(core::EntrantColumn::Gender, row, fields[GroupColumn::Gender]);
    entered.setCell(core::EntrantColumn::DobYr, row, fields[GroupColumn::YOB]);
    entered.setCell(core::EntrantColumn::PCode, row, fields[GroupColumn::PostCode]);
    entered.setCell(core::EntrantColumn::Club, row, fields[GroupColumn::Club]);
    entered.setCell(core::EntrantColumn::GrpNo, row, grpNo);
    core::setEnteredControls(entered, row);
}

} // namespace

EntryForm::EntryForm() : groupGrid(emptyGroupGrid()) {}

// The search text, the non-member flags and the group size are not touched here; prepareEntryForm
// and the closing operations reset them.
void ClearEntryDialog(EntryForm &form)
{
    form.groupGrid = emptyGroupGrid();
    form.surname.clear();
    form.firstName.clear();
    form.club.clear();
    form.course.clear();
    form.gender.clear();
    form.groupEntry = false;
    form.yob.clear();
    form.postCode.clear();
    form.entrantYOB.clear();
    form.entrantPostCode.clear();
}

void prepareEntryForm(EntryForm &form)
{
    // A group starts at two members and keeps OK disabled until storeGroupMember has stored all of
    // them; a single entry can close at once.
    form.groupSize = form.groupEntry ? 2 : 1;
    form.memberRow = 1;
    form.nonMemberPanelShown = false;
    form.entrantYOB.clear();
    form.entrantPostCode.clear();
    form.okEnabled = !form.groupEntry;
    form.result = EntryForm::Result::Open;
}

bool takeSearchChoice(EntryForm &form, core::Prompter &prompter)
{
    // Plain typed text holds no separator, so the boxes stay unchanged and the result is false.
    if (!form.searchText.contains(separator))
        return false;
    // When splitMemberEntry gives nothing, the boxes are left as they were.
    const std::optional<MemberEntry> entry = splitMemberEntry(form.searchText, prompter);
    if (!entry)
        return false;
    form.surname = entry->surname;
    form.firstName = entry->firstName;
    form.club = entry->club;
    // The year goes to both: yob is what a group row or a new identity takes, entrantYOB what a
    // single entry's command takes.
    form.yob = entry->yearOfBirth;
    form.entrantYOB = entry->yearOfBirth;
    // A line without a gender keeps the gender already chosen.
    if (!entry->gender.isEmpty())
        form.gender = entry->gender;
    form.searchText.clear();
    return true;
}

void startNewIdentity(EntryForm &form)
{
    form.nonMemberPanelShown = true;
    form.nonMember = true;
    form.club = QStringLiteral("NON");
    // A chosen line gives the proper-cased text before its separator; typed text is kept as it
    // stands and proper-cased only on OK.
    form.surname = form.searchText.contains(separator) ? core::ProperCase(core::TextBefore(separator, form.searchText))
                                                       : form.searchText;
}

bool acceptEntry(EntryForm &form, MemberList &members, core::Prompter &prompter)
{
    // A member chosen from the list needs no checks or saving and closes the form at once.
    if (form.nonMember) {
        if (form.surname.contains(separator))
            takeSearchChoice(form, prompter);
        // A refusal returns before anything is changed or saved, and the dialog stays open.
        if (refuseNewIdentity(form, prompter))
            return false;
        form.surname = core::ProperCase(form.surname);
        form.firstName = core::ProperCase(form.firstName);
        // The entrant copies are taken before yob and postCode are cleared below, so the single
        // entry's command still carries them.
        form.entrantYOB = form.yob;
        form.entrantPostCode = form.postCode;
        // On a failed save the form stays open with nonMember still set, so the next OK checks and
        // saves again.
        if (!members.SaveNewIdentity(identityOf(form), prompter))
            return false;
        form.club = QStringLiteral("NON");
        form.yob.clear();
        form.postCode.clear();
    }
    form.nonMember = false;
    form.nonMemberPanelShown = false;
    form.searchText.clear();
    form.result = EntryForm::Result::Ok;
    return true;
}

void cancelEntry(EntryForm &form)
{
    // Only a group is reset: size one, OK enabled and an empty grid, so the next entry does not
    // start half-filled.
    if (form.groupEntry) {
        form.groupSize = 1;
        form.okEnabled = true;
        form.groupGrid = emptyGroupGrid();
    }
    form.nonMember = false;
    form.nonMemberPanelShown = false;
    form.searchText.clear();
    form.result = EntryForm::Result::Cancel;
}

void setGroupEntry(EntryForm &form, bool checked)
{
    form.groupEntry = checked;
    form.groupSize = checked ? 2 : 1;
    form.okEnabled = !checked;
    // Ticking or unticking drops any members already stored and starts again at row 1.
    form.groupGrid = emptyGroupGrid();
    form.memberRow = 1;
}

void setGroupSize(EntryForm &form, int size)
{
    // A size below one becomes one; a size of 4 gives 5 rows, rows 1 to 4 for members.
    form.groupSize = qMax(1, size);
    form.groupGrid.setRowCount(form.groupSize + 1);
}

bool storeGroupMember(EntryForm &form, MemberList &members, core::Prompter &prompter)
{
    if (form.surname.contains(separator))
        takeSearchChoice(form, prompter);
    // A new identity is checked before its row is written, so a refused member leaves the grid
    // untouched.
    if (form.nonMember && refuseNewIdentity(form, prompter))
        return false;

    const int row = form.memberRow;
    core::Grid &grid = form.groupGrid;
    // A member past the last row grows the grid to just hold it.
    if (row >= grid.rowCount())
        grid.setRowCount(row + 1);
    grid.setCell(GroupColumn::Surname, row, core::ProperCase(form.surname));
    grid.setCell(GroupColumn::FirstName, row, core::ProperCase(form.firstName));
    grid.setCell(GroupColumn::YOB, row, form.yob);
    grid.setCell(GroupColumn::Club, row, form.club);
    grid.setCell(GroupColumn::Course, row, form.course);
    grid.setCell(GroupColumn::PostCode, row, form.postCode);
    // With no gender chosen the cell keeps whatever it held.
    if (!form.gender.isEmpty())
        grid.setCell(GroupColumn::Gender, row, form.gender);
    // The row is written before the save; on failure memberRow does not advance, so the next
    // "Next" writes the same row again.
    if (form.nonMember && !members.SaveNewIdentity(identityOf(form), prompter))
        return false;

    // Only the per-person boxes are cleared; surname, club and course stay for the next member.
    form.gender.clear();
    form.nonMember = false;
    form.yob.clear();
    form.postCode.clear();
    form.memberRow = row + 1;
    form.firstName.clear();
    // With a group of 2, storing row 2 makes memberRow 3, past the size: the group is complete and
    // OK is enabled.
    if (form.memberRow > form.groupSize) {
        prompter.notice(QStringLiteral("All Group members Complete - Click OK"));
        form.okEnabled = true;
        form.result = EntryForm::Result::Ok;
    }
    return true;
}

core::Command addEntrant(const EntryForm &form)
{
    core::Command add{core::CommandKind::AddEntrant};
    add.state = true;
    // A group of n gives n blocks of seven fields from rows 1 to n, e.g. 21 texts for three
    // members.
    if (form.groupSize > 1) {
        for (int member = 1; member <= form.groupSize; ++member)
            add.texts += fieldsOfGroupRow(form.groupGrid, member);
    } else if (form.groupEntry) {
        // A group of one is a single entrant, whose details the group grid holds.
        add.texts = fieldsOfGroupRow(form.groupGrid, 1);
        add.texts[GroupColumn::Course] = core::ProperCase(add.texts[GroupColumn::Course]);
    } else {
        // In the group grid's columns: Surname, First name, Gender, YOB, Club, Course, PostCode.
        add.texts = {core::ProperCase(form.surname),
                     core::ProperCase(form.firstName),
                     form.gender,
                     form.entrantYOB,
                     form.club,
                     core::ProperCase(form.course),
                     form.entrantPostCode};
    }
    return add;
}

core::Applied applyAddEntrant(core::Event &event, core::ScreenState &screen, const core::Command &add)
{
    // 14 texts give two entrants; 0 or 15 texts are refused before anything changes.
    const qsizetype count = add.texts.size() / fieldsPerEntrant;
    if (count == 0 || add.texts.size() % fieldsPerEntrant != 0)
        return core::Applied::refused(QStringLiteral("The entry holds no whole entrant"));
    event.counters.personsInEntry = int(count);
    // Only several entrants take a new group number, each member getting "group(member)" such as
    // "5(1)" and "5(2)"; a single entrant gets none.
    const int group = count > 1 ? ++event.counters.groups : 0;
    for (qsizetype member = 0; member < count; ++member)
        appendEnteredRow(event, add.texts.mid(member * fieldsPerEntrant, fieldsPerEntrant),
                         group > 0 ? QStringLiteral("%1(%2)").arg(group).arg(member + 1) : QString());
    screen.captions.afterEntrantAdded(event.counters);
    // addEntrant always sets state; the sort runs once, after all rows are appended.
    if (add.state)
        core::sortParticipants(event.EntList, core::EntrantColumn::Surname);
    if (count > 1)
        return {{}, {}, {}, QStringLiteral("a group of %1").arg(count)};
    // A single entrant is reported as "Surname, First name" with its course in brackets; a group
    // only by its size.
    return {{},
            {},
            add.texts[GroupColumn::Surname] + QStringLiteral(", ") + add.texts[GroupColumn::FirstName],
            u'(' + add.texts[GroupColumn::Course] + u')'};
}

} // namespace registration
