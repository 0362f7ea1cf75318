/*
 * Forms and changes groups of participants in the Entered table, where a member's GrpNo cell holds
 * "group(member)", such as "3(2)". The group panel's list has one GroupChoice per table row, keyed
 * by "Surname|First name", tied to its row by row id, and tickable only for rows in no group.
 * setAsGroup turns the ticked lines into a SetAsGroup command of participant identities, and
 * applySetAsGroup numbers them as a new group from the event's group counter. Joining a group and
 * giving a group one course work on single rows found by identity.
 */
#include "Groups.h"

#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TextHelpers.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace registration {

namespace {

// Two rows of one name give the same line, such as "Smith|Ann".
QString nameEntry(const core::Grid &entered, int row)
{
    return entered.cell(core::EntrantColumn::Surname, row) + QLatin1Char('|') +
           entered.cell(core::EntrantColumn::FirstName, row);
}

std::vector<core::GroupChoice> choicesOf(const core::Grid &entered)
{
    std::vector<core::GroupChoice> choices;
    choices.reserve(size_t(entered.rowCount()));
    // Row 0 is left out. A line is selectable only when its row's GrpNo is empty, and no line
    // starts ticked.
    for (int row = 1; row < entered.rowCount(); ++row)
        choices.push_back({nameEntry(entered, row), entered.cell(core::EntrantColumn::GrpNo, row).isEmpty(), false,
                           entered.rowId(row)});
    // Stable, so that the lines of one name keep the order of their rows.
    std::stable_sort(choices.begin(), choices.end(), [](const core::GroupChoice &a, const core::GroupChoice &b) {
        return a.entry.compare(b.entry, Qt::CaseInsensitive) < 0;
    });
    return choices;
}

} // namespace

void UpdateGroupSelection(const core::Event &event, core::ScreenState &screen)
{
    screen.groupChoices = choicesOf(event.EntList);
}

void refreshGroupSelection(const core::Event &event, core::ScreenState &screen)
{
    // Ticks are carried by row id, not by name, so of two rows of one name only the ticked one
    // stays ticked.
    QSet<quint64> ticked;
    for (const core::GroupChoice &choice : screen.groupChoices)
        if (choice.ticked)
            ticked.insert(choice.rowId);
    screen.groupChoices = choicesOf(event.EntList);
    for (core::GroupChoice &choice : screen.groupChoices)
        choice.ticked = choice.selectable && ticked.contains(choice.rowId);
}

void tieGroupSelectionToRows(const core::Event &event, core::ScreenState &screen)
{
    // Undo and Redo tie the lines again after every step: with the panel's list empty, as it is
    // while the panel is closed, there is nothing to tie and the 10,000 names need no keying.
    if (screen.groupChoices.empty())
        return;
    const core::Grid &entered = event.EntList;
    // Row ids of each name in table order; two "Smith|Ann" rows with ids 7 and 12 give [7, 12].
    QHash<QString, std::vector<quint64>> rowsByName;
    for (int row = 1; row < entered.rowCount(); ++row)
        rowsByName[nameEntry(entered, row)].push_back(entered.rowId(row));
    QHash<QString, size_t> linesSeen;
    for (core::GroupChoice &choice : screen.groupChoices) {
        // The first "Smith|Ann" line gets 7 and the second 12; a third line, or a name no longer
        // in the table, gets 0.
        const size_t nth = linesSeen[choice.entry]++;
        const auto rows = rowsByName.constFind(choice.entry);
        choice.rowId = rows != rowsByName.cend() && nth < rows->size() ? (*rows)[nth] : 0;
    }
}

bool openGroupPanel(const core::Event &event, core::ScreenState &screen, core::Prompter &prompter)
{
    UpdateGroupSelection(event, screen);
    screen.groupPanelShown = true;
    // Any reply other than 'C' leaves the panel shown.
    if (prompter.msgDialog(QStringLiteral("Define a Group"), QStringLiteral("i"),
                           QStringLiteral("Select each member of the group;from the drop-down list below; and then "
                                          "click OK"),
                           QStringLiteral("Go Cancel")) == u'C')
        screen.groupPanelShown = false;
    return screen.groupPanelShown;
}

core::Command setAsGroup(const core::Event &event, const core::ScreenState &screen)
{
    core::Command command{core::CommandKind::SetAsGroup};
    const core::Grid &entered = event.EntList;
    for (const core::GroupChoice &choice : screen.groupChoices) {
        // Lines ticked earlier that are no longer selectable are passed over too.
        if (!choice.ticked || !choice.selectable)
            continue;
        // A line whose row id finds no row is left out; the command carries identities, which
        // applySetAsGroup looks up again.
        if (const std::optional<int> row = entered.rowOfId(choice.rowId))
            command.participants.push_back(entered.identity(*row));
    }
    return command;
}

core::Applied applySetAsGroup(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    core::Grid &entered = event.EntList;
    // Rows by identity, so that a long list ticked whole stays one pass over the table.
    QHash<core::Identity, int> rowsByIdentity;
    // One pass builds the map, so each participant is then found without scanning the table again.
    rowsByIdentity.reserve(entered.rowCount());
    for (int row = entered.firstDataRow(); row < entered.rowCount(); ++row)
        rowsByIdentity.insert(entered.identity(row), row);
    std::vector<int> rows;
    rows.reserve(command.participants.size());
    // Every participant is checked before any cell changes: one missing or already grouped
    // participant refuses the whole command, and no group number is used.
    for (const core::Identity participant : command.participants) {
        const auto row = rowsByIdentity.constFind(participant);
        if (participant == 0 || row == rowsByIdentity.cend())
            return core::Applied::refused(QStringLiteral("A participant ticked is no longer in the Entered table"));
        if (!entered.cell(core::EntrantColumn::GrpNo, *row).isEmpty())
            return core::Applied::refused(
                QStringLiteral("%1 is in a group already").arg(core::participantOf(entered, *row)));
        rows.push_back(*row);
    }
    // The number is taken only after every check passes; members follow command order, e.g. group
    // 4 gives "4(1)", "4(2)", "4(3)".
    const int group = ++event.counters.groups;
    int member = 1;
    for (const int row : rows)
        entered.setCell(core::EntrantColumn::GrpNo, row, QStringLiteral("%1(%2)").arg(group).arg(member++));
    screen.groupPanelShown = false;
    return {{}, {}, {}, QStringLiteral("group %1").arg(group)};
}

std::optional<QString> noGroupToJoin(const core::Event &event)
{
    // With no group formed yet the reason is returned and no number is asked for.
    if (event.counters.groups == 0)
        return QStringLiteral("There are no groups to join");
    return std::nullopt;
}

QString groupNumberPrompt(const core::Event &event)
{
    return QStringLiteral("Enter a group number;from 1 to %1").arg(event.counters.groups);
}

std::optional<int> groupTyped(const core::Event &event, const QString &typed)
{
    // "0" or a number above the count of groups names no group.
    const int group = core::IntOfText(typed);
    if (group < 1 || group > event.counters.groups)
        return std::nullopt;
    return group;
}

core::Applied applyAddToGroup(core::Event &event, const core::Command &command)
{
    core::Grid &entered = event.EntList;
    const std::optional<int> row = entered.rowOfIdentity(command.participant());
    if (!row)
        return core::Applied::refused(QStringLiteral("The participant is no longer in the Entered table"));
    // The command's row field carries the group number, not a table row, and it is checked against
    // the group count again here.
    const int group = command.row;
    if (group < 1 || group > event.counters.groups)
        return core::Applied::refused(QStringLiteral("There is no group %1 to join").arg(group));
    // The report is taken before the GrpNo cell changes.
    const core::Applied said{{}, {}, core::participantOf(entered, *row), core::withCourse(entered, *row)};

    const QString number = QString::number(group);
    // With the "(", group 1 matches "1(2)" but not "12(3)".
    const QString prefix = number + QLatin1Char('(');
    int highest = -1;
    // Only rows up to the count of entered rows are scanned, and never past the table's last row.
    const int lastRow = qMin(event.counters.enteredRows, entered.rowCount() - 1);
    for (int r = 1; r <= lastRow; ++r) {
        const QString grpNo = entered.cell(core::EntrantColumn::GrpNo, r);
        // The highest member number found decides the next: with "3(1)" and "3(2)" present, the
        // joining row gets "3(3)".
        if (grpNo.startsWith(prefix))
            highest =
                qMax(highest, core::IntOfText(core::TextBetween(QStringLiteral("("), QStringLiteral(")"), grpNo)));
    }
    entered.setCell(core::EntrantColumn::GrpNo, *row, QStringLiteral("%1(%2)").arg(number).arg(highest + 1));
    return said;
}

bool picksGroupCourse(const core::Event &event, int column, int row)
{
    // A GrpNo holding "(" marks a group member; any other Course cell is a single row's own
    // choice.
    return column == core::EntrantColumn::Course &&
           event.EntList.cell(core::EntrantColumn::GrpNo, row).contains(QLatin1Char('('));
}

core::Applied applyPickGroupCourse(core::Event &event, const core::Command &pick)
{
    core::Grid &entered = event.EntList;
    const std::optional<int> row = entered.rowOfIdentity(pick.participant());
    // A pick carries exactly one text, the course; any other count is refused with the same
    // message as a missing participant.
    if (!row || pick.texts.size() != 1)
        return core::Applied::refused(QStringLiteral("The participant is no longer in the Entered table"));
    const QString &course = pick.texts.front();
    if (picksGroupCourse(event, core::EntrantColumn::Course, *row)) {
        // Every row whose group number equals this row's takes the course, the picked row among
        // them.
        const QString group = core::groupNumber(entered, *row);
        for (int r = entered.firstDataRow(); r < entered.rowCount(); ++r)
            if (core::groupNumber(entered, r) == group)
                entered.setCell(core::EntrantColumn::Course, r, course);
    } else {
        entered.setCell(core::EntrantColumn::Course, *row, course);
    }
    // The report names the column by row 0's Course cell, its header, followed by ": " and the
    // course.
    return {{},
            {},
            core::participantOf(entered, *row),
            entered.cell(core::EntrantColumn::Course, 0) + QStringLiteral(": ") + course};
}

} // namespace registration
