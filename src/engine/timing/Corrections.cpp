#include "Corrections.h"

#include "ScratchPad.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"
#include "core/TimeTexts.h"

#include <vector>

namespace {

// What a reset carries from table to table: the name, the start and the entry details, never
// Finish, Time, DNF or the last column.
constexpr std::initializer_list<int> carriedColumns = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12};

bool confirmed(Prompter &prompter, const QString &caption, const QString &kind, const QString &message,
               const QString &buttons, QChar proceed)
{
    return prompter.msgDialog(caption, kind, message, buttons) == proceed;
}

bool confirmedFor(Prompter &prompter, const QString &caption, const QString &question, const Grid &table, int row,
                  const QString &buttons, QChar proceed)
{
    return confirmed(prompter, caption, QStringLiteral("!"), question + QStringLiteral(";for ") + rowName(table, row),
                     buttons, proceed);
}

// A GrpNo without "(" is a typing slip, not a group: such a row is reset alone.
QString groupOf(const Grid &table, int row)
{
    return table.cell(EntrantColumn::GrpNo, row).contains(QLatin1Char('(')) ? groupNumber(table, row) : QString();
}

// The row itself first, then every other row of its group from the top, in the order in which
// finding the first remaining member again and again would take them.
std::vector<int> rowWithItsGroup(const Grid &table, int row)
{
    std::vector<int> rows{row};
    const QString group = groupOf(table, row);
    if (group.isEmpty())
        return rows;
    for (int r = table.firstDataRow(); r < table.rowCount(); ++r)
        if (r != row && groupOf(table, r) == group)
            rows.push_back(r);
    return rows;
}

void removeRows(Grid &table, const std::vector<int> &rows)
{
    std::vector<bool> leaving(size_t(table.rowCount()), false);
    for (int r : rows)
        leaving[size_t(r)] = true;
    table.removeRowsWhere([&leaving](int r) { return leaving[size_t(r)]; });
}

bool padHasItem(const EventData &event, const Grid &table, int row)
{
    return event.FinTble.columnItems(1).contains(
        padItem(table.cell(EntrantColumn::Surname, row), table.cell(EntrantColumn::FirstName, row)));
}

void lower(int &counter, int by)
{
    counter = qMax(0, counter - by);
}

} // namespace

void ResettoEntrylevel1Click(EventData &event, int row, Prompter &prompter)
{
    Grid &started = event.StartList;
    Grid &entered = event.EntList;
    if (started.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Reset to Entry"), QStringLiteral("Confirm reset entry status"), started,
                      row, QStringLiteral("Reset Cancel"), u'R'))
        return;

    const std::vector<int> rows = rowWithItsGroup(started, row);
    for (int r : rows) {
        const int e = addCopiedRow(entered, started, r, carriedColumns);
        setEnteredControls(entered, e);
        // The old Start stays hidden in the row until the participant is started again.
        entered.setCell(EntrantColumn::StFin, e, RowStatus::Entered);
        if (started.cell(EntrantColumn::StFin, r) == RowStatus::Started)
            DropFinisherName(event, started, r);
    }
    removeRows(started, rows);
    lower(event.counters.ns, int(rows.size()));
    event.counters.nns += int(rows.size());
    sortParticipants(entered, EntrantColumn::Surname);
}

void ResettoStartedlevel1Click(EventData &event, int row, Prompter &prompter)
{
    Grid &started = event.StartList;
    if (started.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Reset to Started"), QStringLiteral("Confirm reset Started status"),
                      started, row, QStringLiteral("Reset Cancel"), u'R'))
        return;

    for (int r : rowWithItsGroup(started, row)) {
        const bool wasRunning = started.cell(EntrantColumn::StFin, r) == RowStatus::Started;
        started.clearRowColour(r);
        if (started.button(EntrantColumn::StFin, r))
            started.setButtonCaption(EntrantColumn::StFin, r, QStringLiteral("FINISH"));
        else
            started.setButton(EntrantColumn::StFin, r, {QStringLiteral("FINISH"), 70, 24});
        started.setCellColour(EntrantColumn::StFin, r, StateColour::FinishButton);
        started.setCell(EntrantColumn::StFin, r, RowStatus::Started);
        started.setCell(EntrantColumn::Finish, r, QString());
        started.setCell(EntrantColumn::Time, r, QString());
        started.setCheckBox(EntrantColumn::Dnf, r, false);
        // Running again, so the finisher can be picked on the pad again; a row that was running
        // all along already has its item.
        if (!wasRunning && !padHasItem(event, started, r))
            AddFinisherName(event, started, r);
    }
    sortParticipants(started, EntrantColumn::Surname);
}

void ResetFinClick(EventData &event, int row, Prompter &prompter)
{
    Grid &finished = event.FinList;
    Grid &started = event.StartList;
    if (finished.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Reset to Started"), QStringLiteral("Confirm reset Started status"),
                      finished, row, QStringLiteral("Reset Cancel"), u'R'))
        return;

    const std::vector<int> rows = rowWithItsGroup(finished, row);
    for (int r : rows) {
        const int s = addCopiedRow(started, finished, r, carriedColumns);
        setRunningControls(started, s);
        started.setCell(EntrantColumn::StFin, s, RowStatus::Started);
        AddFinisherName(event, started, s);
    }
    removeRows(finished, rows);
    lower(event.counters.nf, int(rows.size()));
    // Sorting once after the whole group leaves the same order as sorting after each row.
    sortParticipants(started, EntrantColumn::Surname);
}

void RecalculateTimetaken1Click(Grid &table, int row, Prompter &prompter)
{
    if (table.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Recalculate Time"), QStringLiteral("Confirm time recalculation"), table,
                      row, QStringLiteral("Recalculate Cancel"), u'R'))
        return;
    table.setCell(EntrantColumn::Time, row, TimeTaken(table, row));
}

void DnfCheckBoxChange(EventData &event, int row, bool checked, Prompter &prompter)
{
    Grid &started = event.StartList;
    if (started.isBlankRow(row))
        return;

    if (!checked) {
        started.setChecked(EntrantColumn::Dnf, row, false);
        started.clearRowColour(row);
        prompter.msgDialog(QStringLiteral("DNF status changed"), QStringLiteral("I"),
                           QStringLiteral("If the DNF status is cancelled you will need to;1: Enter a correct finish "
                                          "time;2 Recalculate the time"),
                           QStringLiteral("OK"));
        return;
    }

    if (started.cell(EntrantColumn::Finish, row).isEmpty()) {
        const std::optional<QString> now = event.clock.ReadClockTime();
        if (!now) {
            started.setChecked(EntrantColumn::Dnf, row, false);
            prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), RaceClock::dayOverrunMessage(),
                               QStringLiteral("OK"));
            return;
        }
        started.setCell(EntrantColumn::Finish, row, *now);
    }
    // A runner marked out is no longer one to pick on the pad; one already finished has no item.
    if (started.cell(EntrantColumn::StFin, row) == RowStatus::Started)
        DropFinisherName(event, started, row);
    started.setChecked(EntrantColumn::Dnf, row, true);
    started.setCell(EntrantColumn::Time, row, QStringLiteral("9999"));
    started.setRowColour(row, StateColour::NotFinished);
    started.setCell(EntrantColumn::Dnf, row, QStringLiteral("dnf"));
    started.setCell(EntrantColumn::StFin, row, RowStatus::Finished);
}

void ResetSSIstatus1Click(EventData &event, int row, Prompter &prompter)
{
    Grid &entered = event.EntList;
    if (entered.isBlankRow(row))
        return;
    if (entered.cell(EntrantColumn::Extra, row) != QStringLiteral("SST")) {
        prompter.notice(QStringLiteral("Reset not needed"));
        return;
    }
    if (!confirmedFor(prompter, QStringLiteral("Reset to SSST status"), QStringLiteral("Confirm reset SST status"),
                      entered, row, QStringLiteral("Reset Cancel"), u'R'))
        return;
    entered.setCell(EntrantColumn::Extra, row, QString());
    entered.setCheckBox(EntrantColumn::Extra, row, false);
}

void DeleteEntrant1Click(EventData &event, int row, Prompter &prompter)
{
    Grid &entered = event.EntList;
    if (entered.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Delete Entry"), QStringLiteral("Confirm deletion of entry"), entered,
                      row, QStringLiteral("Delete Cancel"), u'D'))
        return;
    entered.removeRow(row);
    lower(event.counters.nns, 1);
    lower(event.counters.np, 1);
}

void DeleteFinisherEntry1Click(EventData &event, int row, Prompter &prompter)
{
    Grid &finished = event.FinList;
    if (finished.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Delete Entry"), QStringLiteral("Confirm deletion of entry"), finished,
                      row, QStringLiteral("Delete Cancel"), u'D'))
        return;
    // The finisher stays counted in nf: the Finished caption keeps counting a deleted finisher.
    finished.removeRow(row);
}

void PasteTimefromClipboard1Click(Grid &table, int column, int row, Prompter &prompter)
{
    if (table.isBlankRow(row) || column < 0 || column >= table.columnCount() ||
        !confirmed(prompter, QStringLiteral("Paste Calculated Time"), QStringLiteral("?"),
                   QStringLiteral("Confirm replacing contents of current cell"), QStringLiteral("OK Cancel"), u'O'))
        return;
    // A clipboard copied from a table holds several values: the first one is the time.
    const QString text = prompter.clipboardText();
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\t' && text[end] != u'\r' && text[end] != u'\n')
        ++end;
    table.setCell(column, row, text.left(end).trimmed());
}
