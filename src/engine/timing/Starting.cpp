#include "Starting.h"

#include "ScratchPad.h"
#include "StartSignal.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"

#include <optional>

namespace {

const QString finishCaption = QStringLiteral("FINISH");

// The row whose START was pressed carries the caption FINISH while its signal sounds, before it
// has any status; rows may move in the meantime (an entrant added and the table sorted), so the
// row is found again by that mark when the signal has ended.
std::optional<int> pressedRow(const Grid &entered)
{
    for (int row = 1; row < entered.rowCount(); ++row) {
        const CellButton *button = entered.button(EntrantColumn::StFin, row);
        if (button && button->caption == finishCaption && entered.cell(EntrantColumn::StFin, row).isEmpty())
            return row;
    }
    return std::nullopt;
}

void markBeingStarted(Grid &entered, int row, const QString &start)
{
    entered.setCell(EntrantColumn::Start, row, start);
    entered.setButtonCaption(EntrantColumn::StFin, row, finishCaption);
    entered.setRowColour(row, StateColour::BeingStarted);
    entered.setCell(EntrantColumn::StFin, row, RowStatus::Started);
}

void StartGroupMembers(Grid &entered, int row)
{
    const QString group = groupNumber(entered, row);
    if (group.isEmpty())
        return;
    const QString start = entered.cell(EntrantColumn::Start, row);
    for (int r = 1; r < entered.rowCount(); ++r)
        if (groupNumber(entered, r) == group)
            markBeingStarted(entered, r, start);
}

void StartSSTEntrants(Grid &entered, int row)
{
    const QString start = entered.cell(EntrantColumn::Start, row);
    for (int r = 1; r < entered.rowCount(); ++r) {
        if (entered.cell(EntrantColumn::Extra, r) == QLatin1String("SST")) {
            markBeingStarted(entered, r, start);
            entered.setCell(EntrantColumn::Extra, r, QString());
        }
    }
}

void MoveStartedEntrants(EventData &event)
{
    Grid &entered = event.EntList;
    Grid &started = event.StartList;
    for (int row = entered.rowCount() - 1; row >= 1; --row) {
        if (entered.cell(EntrantColumn::StFin, row) != RowStatus::Started)
            continue;
        ++event.counters.ns;
        const int to = addCopiedRow(started, entered, row, allEntrantColumns);
        AddFinisherName(event, started, to);
        setRunningControls(started, to);
        event.counters.nns = qMax(0, event.counters.nns - 1);
    }
    entered.removeRowsWhere(
        [&entered](int row) { return entered.cell(EntrantColumn::StFin, row) == RowStatus::Started; });
    event.captions.afterStart(event.counters);
    sortParticipants(started, EntrantColumn::Surname);
}

void CompleteStart(EventData &event, Prompter &prompter)
{
    event.startPending = false;
    Grid &entered = event.EntList;
    const std::optional<int> row = pressedRow(entered);
    if (!row)
        return; // the entrant was deleted while the signal sounded
    const std::optional<QString> start = event.clock.ReadClockTime();
    if (!start) {
        entered.setButtonCaption(EntrantColumn::StFin, *row, QStringLiteral("START"));
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), RaceClock::dayOverrunMessage(),
                           QStringLiteral("OK"));
        return;
    }
    markBeingStarted(entered, *row, *start);
    if (!entered.cell(EntrantColumn::GrpNo, *row).isEmpty())
        StartGroupMembers(entered, *row);
    if (entered.cell(EntrantColumn::Extra, *row) == QLatin1String("SST"))
        StartSSTEntrants(entered, *row);
    else
        entered.removeControl(EntrantColumn::Extra, *row);
    MoveStartedEntrants(event);
}

} // namespace

bool refuseWithoutClock(const EventData &event, Prompter &prompter)
{
    if (event.clock.isRunning())
        return false;
    prompter.msgDialog(QStringLiteral("Sacre Bleu!"), QStringLiteral("!"),
                       QStringLiteral("You forgot to START the Timer!;Switch it on and try again!"),
                       QStringLiteral("OK"));
    return true;
}

void AbandonPendingStart(EventData &event)
{
    event.startPending = false;
    if (const std::optional<int> row = pressedRow(event.EntList))
        event.EntList.setButtonCaption(EntrantColumn::StFin, *row, QStringLiteral("START"));
}

bool startSignalSounding(const EventData &event)
{
    return event.startPending;
}

bool EntListButtonClick(EventData &event, int row, Prompter &prompter, ToneOutput &signal,
                        std::function<void()> started)
{
    Grid &entered = event.EntList;
    if (event.startPending || entered.isBlankRow(row) || refuseWithoutClock(event, prompter))
        return false;
    const QString status = entered.cell(EntrantColumn::StFin, row);
    if (status == RowStatus::Finished) {
        prompter.notice(rowName(entered, row) + QStringLiteral(" has finished"));
        return false;
    }
    if (!status.isEmpty()) {
        prompter.notice(QStringLiteral("This entry is faulty"));
        return false;
    }

    entered.setButtonCaption(EntrantColumn::StFin, row, finishCaption);
    event.startPending = true;
    signal.play(StartSignalSteps(event.details.startSignal), [&event, &prompter, started = std::move(started)] {
        CompleteStart(event, prompter);
        if (started)
            started();
    });
    return true;
}

void SstCheckBoxChange(EventData &event, int row, bool checked)
{
    Grid &entered = event.EntList;
    if (!checked || entered.isBlankRow(row))
        return;
    entered.removeControl(EntrantColumn::Extra, row);
    entered.setCell(EntrantColumn::Extra, row, QStringLiteral("SST"));
}
