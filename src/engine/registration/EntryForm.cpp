#include "EntryForm.h"

#include "MemberList.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"

namespace {

Grid emptyGroupGrid()
{
    Grid grid({QStringLiteral("Surname"), QStringLiteral("First name"), QStringLiteral("Gender"), QStringLiteral("YOB"),
               QStringLiteral("Club"), QStringLiteral("Course"), QStringLiteral("PostCode")});
    grid.setRowCount(3);
    return grid;
}

const QString separator = QStringLiteral("|");

// A "|" in a name or club would split the member list's line into the wrong fields when it is
// read back, so such an identity is not saved.
bool refuseSeparator(const EntryForm &form, Prompter &prompter)
{
    if (!form.surname.contains(separator) && !form.firstName.contains(separator) && !form.club.contains(separator))
        return false;
    prompter.msgDialog(QStringLiteral("Invalid Entry"), QStringLiteral("!"),
                       QStringLiteral("A name or club may not hold the character |;Please remove it and try again"),
                       QStringLiteral("OK"));
    return true;
}

NewIdentity identityOf(const EntryForm &form)
{
    return {form.surname, form.firstName, form.club, form.gender, form.yob, form.postCode};
}

// The first "*" of a name is the apostrophe that the member list's split carried through
// proper-casing.
QString withApostrophe(QString name)
{
    const qsizetype star = name.indexOf(u'*');
    if (star >= 0)
        name[star] = u'\'';
    return name;
}

struct Entrant
{
    QString surname;
    QString firstName;
    QString course;
    QString gender;
    QString yob;
    QString postCode;
    QString club;
    QString grpNo;
};

void appendEnteredRow(EventData &event, const Entrant &entrant)
{
    Grid &entered = event.EntList;
    ++event.counters.np;
    ++event.counters.nns;
    const int row = entered.addRow();
    entered.setCell(EntrantColumn::Surname, row, withApostrophe(entrant.surname));
    entered.setCell(EntrantColumn::FirstName, row, withApostrophe(entrant.firstName));
    entered.setCell(EntrantColumn::Course, row, entrant.course);
    entered.setCell(EntrantColumn::Gender, row, entrant.gender);
    entered.setCell(EntrantColumn::DobYr, row, entrant.yob);
    entered.setCell(EntrantColumn::PCode, row, entrant.postCode);
    entered.setCell(EntrantColumn::Club, row, entrant.club);
    entered.setCell(EntrantColumn::GrpNo, row, entrant.grpNo);
    setEnteredControls(entered, row);
}

Entrant fromGroupRow(const Grid &grid, int row)
{
    return {grid.cell(GroupColumn::Surname, row), grid.cell(GroupColumn::FirstName, row),
            grid.cell(GroupColumn::Course, row),  grid.cell(GroupColumn::Gender, row),
            grid.cell(GroupColumn::YOB, row),     grid.cell(GroupColumn::PostCode, row),
            grid.cell(GroupColumn::Club, row),    QString()};
}

} // namespace

EntryForm::EntryForm() : groupGrid(emptyGroupGrid()) {}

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

void FormActivate(EntryForm &form)
{
    form.groupSize = form.groupEntry ? 2 : 1;
    form.memberRow = 1;
    form.nonMemberPanelShown = false;
    form.entrantYOB.clear();
    form.entrantPostCode.clear();
    form.okEnabled = !form.groupEntry;
    form.result = EntryForm::Result::Open;
}

bool SurNameExit(EntryForm &form, Prompter &prompter)
{
    if (!form.searchText.contains(separator))
        return false;
    const std::optional<MemberEntry> entry = SplitMemberEntry(form.searchText, prompter);
    if (!entry)
        return false;
    form.surname = entry->surname;
    form.firstName = entry->firstName;
    form.club = entry->club;
    form.yob = entry->yearOfBirth;
    form.entrantYOB = entry->yearOfBirth;
    if (!entry->gender.isEmpty())
        form.gender = entry->gender;
    form.searchText.clear();
    return true;
}

void NoBtnClick(EntryForm &form)
{
    form.nonMemberPanelShown = true;
    form.nonMember = true;
    form.club = QStringLiteral("NON");
    form.surname =
        form.searchText.contains(separator) ? ProperCase(TextBefore(separator, form.searchText)) : form.searchText;
}

bool OKBtnClick(EntryForm &form, MemberList &members, Prompter &prompter)
{
    if (form.nonMember) {
        if (form.surname.contains(separator))
            SurNameExit(form, prompter);
        if (refuseSeparator(form, prompter))
            return false;
        form.surname = ProperCase(form.surname);
        form.firstName = ProperCase(form.firstName);
        form.entrantYOB = form.yob;
        form.entrantPostCode = form.postCode;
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

void CancelBtnClick(EntryForm &form)
{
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

void GrpCheckClick(EntryForm &form, bool checked)
{
    form.groupEntry = checked;
    form.groupSize = checked ? 2 : 1;
    form.okEnabled = !checked;
    form.groupGrid = emptyGroupGrid();
    form.memberRow = 1;
}

void GrpMemNumChange(EntryForm &form, int size)
{
    form.groupSize = qMax(1, size);
    form.groupGrid.setRowCount(form.groupSize + 1);
}

bool NextMemBtnClick(EntryForm &form, MemberList &members, Prompter &prompter)
{
    if (form.surname.contains(separator))
        SurNameExit(form, prompter);
    if (form.nonMember && refuseSeparator(form, prompter))
        return false;

    const int row = form.memberRow;
    Grid &grid = form.groupGrid;
    if (row >= grid.rowCount())
        grid.setRowCount(row + 1);
    grid.setCell(GroupColumn::Surname, row, ProperCase(form.surname));
    grid.setCell(GroupColumn::FirstName, row, ProperCase(form.firstName));
    grid.setCell(GroupColumn::YOB, row, form.yob);
    grid.setCell(GroupColumn::Club, row, form.club);
    grid.setCell(GroupColumn::Course, row, form.course);
    grid.setCell(GroupColumn::PostCode, row, form.postCode);
    if (!form.gender.isEmpty())
        grid.setCell(GroupColumn::Gender, row, form.gender);
    if (form.nonMember && !members.SaveNewIdentity(identityOf(form), prompter))
        return false;

    form.gender.clear();
    form.nonMember = false;
    form.yob.clear();
    form.postCode.clear();
    form.memberRow = row + 1;
    form.firstName.clear();
    if (form.memberRow > form.groupSize) {
        prompter.notice(QStringLiteral("All Group members Complete - Click OK"));
        form.okEnabled = true;
        form.result = EntryForm::Result::Ok;
    }
    return true;
}

void AppendEntrants(EventData &event, const EntryForm &form)
{
    event.counters.gcount = form.groupSize;
    if (form.groupSize > 1) {
        const int group = ++event.counters.gps;
        for (int member = 1; member <= form.groupSize; ++member) {
            Entrant entrant = fromGroupRow(form.groupGrid, member);
            entrant.grpNo = QStringLiteral("%1(%2)").arg(group).arg(member);
            appendEnteredRow(event, entrant);
        }
    } else if (form.groupEntry) {
        // A group of one is a single entrant, whose details the group grid holds.
        Entrant entrant = fromGroupRow(form.groupGrid, 1);
        entrant.course = ProperCase(entrant.course);
        appendEnteredRow(event, entrant);
    } else {
        appendEnteredRow(event, {ProperCase(form.surname), ProperCase(form.firstName), ProperCase(form.course),
                                 form.gender, form.entrantYOB, form.entrantPostCode, form.club, QString()});
    }
    event.captions.afterEntrantAdded(event.counters);
}
