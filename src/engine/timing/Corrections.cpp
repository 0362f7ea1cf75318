#include "Corrections.h"

#include "ScratchPad.h"
#include "Starting.h"
#include "TimeCells.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/TimeTexts.h"

#include <vector>

namespace timing {

namespace {

// What a reset carries from table to table: the name, the start and the entry details, never
// Finish, Time, DNF or the last column.
constexpr std::initializer_list<int> carriedColumns = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12};

bool confirmed(core::Prompter &prompter, const QString &caption, const QString &kind, const QString &message,
               const QString &buttons, QChar proceed)
{
    return prompter.msgDialog(caption, kind, message, buttons) == proceed;
}

bool confirmedFor(core::Prompter &prompter, const QString &caption, const QString &question, const core::Grid &table,
                  int row, const QString &buttons, QChar proceed)
{
    return confirmed(prompter, caption, QStringLiteral("!"),
                     question + QStringLiteral(";for ") + core::rowName(table, row), buttons, proceed);
}

// A GrpNo without "(" is a typing slip, not a group: such a row is reset alone.
QString groupOf(const core::Grid &table, int row)
{
    return table.cell(core::EntrantColumn::GrpNo, row).contains(QLatin1Char('(')) ? core::groupNumber(table, row)
                                                                                  : QString();
}

// The row itself first, then every other row of its group from the top, in the order in which
// finding the first remaining member again and again would take them.
std::vector<int> rowWithItsGroup(const core::Grid &table, int row)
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

void removeRows(core::Grid &table, const std::vector<int> &rows)
{
    std::vector<bool> leaving(size_t(table.rowCount()), false);
    for (int r : rows)
        leaving[size_t(r)] = true;
    table.removeRowsWhere([&leaving](int r) { return leaving[size_t(r)]; });
}

QString tickText(bool checked)
{
    return checked ? QStringLiteral("ticked") : QStringLiteral("cleared");
}

void lower(int &counter, int by)
{
    counter = qMax(0, counter - by);
}

} // namespace

void resetToEntered(core::Event &event, int row, core::Prompter &prompter)
{
    core::Grid &started = event.StartList;
    core::Grid &entered = event.EntList;
    if (started.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Reset to Entry"), QStringLiteral("Confirm reset entry status"), started,
                      row, QStringLiteral("Reset !Cancel"), u'R'))
        return;

    const std::vector<int> rows = rowWithItsGroup(started, row);
    for (int r : rows) {
        const int e = core::addCopiedRow(entered, started, r, carriedColumns);
        core::setEnteredControls(entered, e);
        // The old Start stays hidden in the row until the participant is started again.
        entered.setCell(core::EntrantColumn::StFin, e, core::RowStatus::Entered);
        if (started.cell(core::EntrantColumn::StFin, r) == core::RowStatus::Started)
            DropFinisherName(event, started, r);
    }
    removeRows(started, rows);
    lower(event.counters.started, int(rows.size()));
    event.counters.enteredRows += int(rows.size());
    core::sortParticipants(entered, core::EntrantColumn::Surname);
}

void resetToRunning(core::Event &event, int row, core::Prompter &prompter)
{
    core::Grid &started = event.StartList;
    if (started.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Reset to Started"), QStringLiteral("Confirm reset Started status"),
                      started, row, QStringLiteral("Reset !Cancel"), u'R'))
        return;

    for (int r : rowWithItsGroup(started, row)) {
        const bool wasRunning = started.cell(core::EntrantColumn::StFin, r) == core::RowStatus::Started;
        started.clearRowColour(r);
        if (started.button(core::EntrantColumn::StFin, r))
            started.setButtonCaption(core::EntrantColumn::StFin, r, QStringLiteral("FINISH"));
        else
            started.setButton(core::EntrantColumn::StFin, r, {QStringLiteral("FINISH"), 70, 24});
        started.setCellColour(core::EntrantColumn::StFin, r, core::StateColour::FinishButton);
        started.setCell(core::EntrantColumn::StFin, r, core::RowStatus::Started);
        started.setCell(core::EntrantColumn::Finish, r, QString());
        started.setCell(core::EntrantColumn::Time, r, QString());
        started.setCheckBox(core::EntrantColumn::Dnf, r, false);
        // Running again, so the finisher can be picked on the pad again; a row that was running
        // all along already has its item.
        if (!wasRunning && !hasPadItem(event, started, r))
            addFinisherName(event, started, r);
    }
    core::sortParticipants(started, core::EntrantColumn::Surname);
}

void resetToStarted(core::Event &event, int row, core::Prompter &prompter)
{
    core::Grid &finished = event.FinList;
    core::Grid &started = event.StartList;
    if (finished.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Reset to Started"), QStringLiteral("Confirm reset Started status"),
                      finished, row, QStringLiteral("Reset !Cancel"), u'R'))
        return;

    const std::vector<int> rows = rowWithItsGroup(finished, row);
    for (int r : rows) {
        const int s = core::addCopiedRow(started, finished, r, carriedColumns);
        core::setRunningControls(started, s);
        started.setCell(core::EntrantColumn::StFin, s, core::RowStatus::Started);
        addFinisherName(event, started, s);
    }
    removeRows(finished, rows);
    lower(event.counters.finished, int(rows.size()));
    // Sorting once after the whole group leaves the same order as sorting after each row.
    core::sortParticipants(started, core::EntrantColumn::Surname);
}

void recalculateTimeTaken(core::Grid &table, int row, core::Prompter &prompter)
{
    if (table.isBlankRow(row) ||
        !timeTakenComputable(table, row, table.cell(core::EntrantColumn::Finish, row),
                             QStringLiteral("The time taken stays as it was"), prompter) ||
        !confirmedFor(prompter, QStringLiteral("Recalculate Time"), QStringLiteral("Confirm time recalculation"), table,
                      row, QStringLiteral("Recalculate Cancel"), u'R'))
        return;
    table.setCell(core::EntrantColumn::Time, row, core::TimeTaken(table, row));
}

core::Applied applyDnfTick(core::Event &event, const core::Command &tick)
{
    core::Grid &started = event.StartList;
    const std::optional<int> found = started.rowOfIdentity(tick.participant());
    if (!found)
        return core::Applied::refused(QStringLiteral("The participant is no longer in the Started table"));
    const int row = *found;
    const core::Applied said{
        {}, {}, core::participantOf(started, row), core::withCourse(started, row, tickText(tick.state))};
    if (!tick.state) {
        started.setChecked(core::EntrantColumn::Dnf, row, false);
        started.clearRowColour(row);
        return said;
    }
    if (started.cell(core::EntrantColumn::Finish, row).isEmpty()) {
        if (!tick.moment || tick.moment->race.isEmpty())
            return core::Applied::refused(core::RaceClock::dayOverrunMessage());
        started.setCell(core::EntrantColumn::Finish, row, tick.moment->race);
    }
    // A runner marked out is no longer one to pick on the pad; one already finished has no item.
    if (started.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Started)
        DropFinisherName(event, started, row);
    started.setChecked(core::EntrantColumn::Dnf, row, true);
    started.setCell(core::EntrantColumn::Time, row, QStringLiteral("9999"));
    started.setRowColour(row, core::StateColour::NotFinished);
    started.setCell(core::EntrantColumn::Dnf, row, QStringLiteral("dnf"));
    started.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Finished);
    return said;
}

core::Applied applySstTick(core::Event &event, const core::Command &tick)
{
    core::Grid &entered = event.EntList;
    const std::optional<int> row = entered.rowOfIdentity(tick.participant());
    if (!row)
        return core::Applied::refused(QStringLiteral("The participant is no longer in the Entered table"));
    const core::Applied said{
        {}, {}, core::participantOf(entered, *row), core::withCourse(entered, *row, tickText(tick.state))};
    // A box ticked gives way to the text: there is nothing to clear.
    markSst(event, *row, tick.state);
    return said;
}

void resetSstStatus(core::Event &event, int row, core::Prompter &prompter)
{
    core::Grid &entered = event.EntList;
    if (entered.isBlankRow(row))
        return;
    if (entered.cell(core::EntrantColumn::Extra, row) != QStringLiteral("SST")) {
        prompter.notice(QStringLiteral("Reset not needed"));
        return;
    }
    if (!confirmedFor(prompter, QStringLiteral("Reset to SSST status"), QStringLiteral("Confirm reset SST status"),
                      entered, row, QStringLiteral("Reset Cancel"), u'R'))
        return;
    entered.setCell(core::EntrantColumn::Extra, row, QString());
    entered.setCheckBox(core::EntrantColumn::Extra, row, false);
}

void deleteEntrant(core::Event &event, int row, core::Prompter &prompter)
{
    core::Grid &entered = event.EntList;
    if (entered.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Delete Entry"), QStringLiteral("Confirm deletion of entry"), entered,
                      row, QStringLiteral("Delete !Cancel"), u'D'))
        return;
    entered.removeRow(row);
    lower(event.counters.enteredRows, 1);
    lower(event.counters.registered, 1);
}

void deleteFinisher(core::Event &event, int row, core::Prompter &prompter)
{
    core::Grid &finished = event.FinList;
    if (finished.isBlankRow(row) ||
        !confirmedFor(prompter, QStringLiteral("Delete Entry"), QStringLiteral("Confirm deletion of entry"), finished,
                      row, QStringLiteral("Delete !Cancel"), u'D'))
        return;
    // The finisher stays counted in nf: the Finished caption keeps counting a deleted finisher.
    finished.removeRow(row);
}

void pasteTimeFromClipboard(core::Grid &table, int column, int row, core::Prompter &prompter)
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
    const QString value = text.left(end).trimmed();
    if (acceptCellText(table, column, row, value, prompter))
        table.setCell(column, row, value);
}

} // namespace timing
