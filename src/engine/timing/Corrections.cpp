#include "Corrections.h"

#include "ScratchPad.h"
#include "Starting.h"
#include "TimeCells.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TimeTexts.h"

#include <vector>

namespace timing {

namespace {

// What a reset carries from table to table: the name, the start and the entry details, never
// Finish, Time, DNF or the last column.
constexpr std::initializer_list<int> carriedColumns = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12};

// The row of the command's participant in the table it corrects; nothing once it has left it.
std::optional<int> rowIn(const core::Grid &table, const core::Command &command)
{
    return table.rowOfIdentity(command.participant());
}

core::Applied notIn(const QString &tableName)
{
    return core::Applied::refused(QStringLiteral("The participant is no longer in the %1 table").arg(tableName));
}

// Where a command on the Started or the Finished table (named by its place in the journal's list)
// finds its participant; or why it changes nothing.
struct TimedRow
{
    core::Grid *table = nullptr;
    int row = 0;
    core::Applied refusal;
};

TimedRow timedRowOf(core::Event &event, const core::Command &command)
{
    core::Grid *table = command.table >= 0 && command.table < core::TableSlot::Count
                            ? core::eventTables(event)[size_t(command.table)]
                            : nullptr;
    if (table != &event.StartList && table != &event.FinList)
        return {nullptr, 0,
                core::Applied::refused(QStringLiteral("It corrects only the Started or the Finished table"))};
    const std::optional<int> row = rowIn(*table, command);
    if (!row)
        return {nullptr, 0, notIn(table == &event.StartList ? QStringLiteral("Started") : QStringLiteral("Finished"))};
    return {table, *row, {}};
}

// The history's line of a correction: the participant, and the course.
core::Applied said(const core::Grid &table, int row)
{
    return {{}, {}, core::participantOf(table, row), core::withCourse(table, row)};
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

QString tickText(bool checked)
{
    return checked ? QStringLiteral("ticked") : QStringLiteral("cleared");
}

void lower(int &counter, int by)
{
    counter = qMax(0, counter - by);
}

} // namespace

bool sstMarked(const core::Grid &entered, int row)
{
    return entered.cell(core::EntrantColumn::Extra, row) == QStringLiteral("SST");
}

core::Applied applyResetToEntered(core::Event &event, const core::Command &command)
{
    core::Grid &started = event.StartList;
    core::Grid &entered = event.EntList;
    const std::optional<int> row = rowIn(started, command);
    if (!row)
        return notIn(QStringLiteral("Started"));
    const core::Applied line = said(started, *row);

    const std::vector<int> rows = rowWithItsGroup(started, *row);
    core::moveRows(started, entered, rows, carriedColumns, [&](int r, int e) {
        core::setEnteredControls(entered, e);
        // The old Start stays hidden in the row until the participant is started again.
        entered.setCell(core::EntrantColumn::StFin, e, core::RowStatus::Entered);
        if (started.cell(core::EntrantColumn::StFin, r) == core::RowStatus::Started)
            DropFinisherName(event, started, r);
    });
    lower(event.counters.started, int(rows.size()));
    event.counters.enteredRows += int(rows.size());
    return line;
}

core::Applied applyResetToRunning(core::Event &event, const core::Command &command)
{
    core::Grid &started = event.StartList;
    const std::optional<int> row = rowIn(started, command);
    if (!row)
        return notIn(QStringLiteral("Started"));
    const core::Applied line = said(started, *row);

    for (int r : rowWithItsGroup(started, *row)) {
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
    return line;
}

core::Applied applyResetFinisher(core::Event &event, const core::Command &command)
{
    core::Grid &finished = event.FinList;
    core::Grid &started = event.StartList;
    const std::optional<int> row = rowIn(finished, command);
    if (!row)
        return notIn(QStringLiteral("Finished"));
    const core::Applied line = said(finished, *row);

    // Sorting once after the whole group leaves the same order as sorting after each row.
    const std::vector<int> rows = rowWithItsGroup(finished, *row);
    core::moveRows(finished, started, rows, carriedColumns, [&](int, int s) {
        core::setRunningControls(started, s);
        started.setCell(core::EntrantColumn::StFin, s, core::RowStatus::Started);
        addFinisherName(event, started, s);
    });
    lower(event.counters.finished, int(rows.size()));
    return line;
}

core::Applied applyRecalculateTime(core::Event &event, const core::Command &command)
{
    const auto [table, row, refusal] = timedRowOf(event, command);
    if (!table)
        return refusal;
    if (const std::optional<NoTimeTaken> none = noTimeTaken(*table, row, table->cell(core::EntrantColumn::Finish, row)))
        return core::Applied::refused(none->reason);
    const core::Applied line = said(*table, row);
    table->setCell(core::EntrantColumn::Time, row, core::TimeTaken(*table, row));
    return line;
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

core::Applied applyResetSst(core::Event &event, const core::Command &command)
{
    core::Grid &entered = event.EntList;
    const std::optional<int> row = rowIn(entered, command);
    if (!row)
        return notIn(QStringLiteral("Entered"));
    if (!sstMarked(entered, *row))
        return core::Applied::refused(QStringLiteral("Reset not needed: the participant is not marked SST"));
    const core::Applied line = said(entered, *row);
    entered.setCell(core::EntrantColumn::Extra, *row, QString());
    entered.setCheckBox(core::EntrantColumn::Extra, *row, false);
    return line;
}

core::Applied applyDeleteEntrant(core::Event &event, const core::Command &command)
{
    core::Grid &entered = event.EntList;
    const std::optional<int> row = rowIn(entered, command);
    if (!row)
        return notIn(QStringLiteral("Entered"));
    const core::Applied line = said(entered, *row);
    entered.removeRow(*row);
    lower(event.counters.enteredRows, 1);
    lower(event.counters.registered, 1);
    return line;
}

core::Applied applyDeleteFinisher(core::Event &event, const core::Command &command)
{
    core::Grid &finished = event.FinList;
    const std::optional<int> row = rowIn(finished, command);
    if (!row)
        return notIn(QStringLiteral("Finished"));
    const core::Applied line = said(finished, *row);
    // The finisher stays counted in nf: the Finished caption keeps counting a deleted finisher.
    finished.removeRow(*row);
    return line;
}

core::Applied applyPasteTime(core::Event &event, const core::Command &command)
{
    const auto [table, row, refusal] = timedRowOf(event, command);
    if (!table)
        return refusal;
    if (command.column < 0 || command.column >= table->columnCount())
        return core::Applied::refused(QStringLiteral("The table has no column %1").arg(command.column));
    const QString value = command.texts.value(0);
    if (const std::optional<QString> cellRefusal = cellTextRefusal(*table, command.column, row, value))
        return core::Applied::refused(cellRefusal->section(u';', 0, 0));
    const core::Applied line = said(*table, row);
    table->setCell(command.column, row, value);
    return line;
}

} // namespace timing
