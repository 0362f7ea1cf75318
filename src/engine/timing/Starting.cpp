/*
 * Starts entrants in two steps. beginStart checks an Entered row, keeps its id in the window state
 * as pending and plays the chosen signal; when the signal ends, it hands the clock reading to the
 * caller. applyStart later finds the entrant again by identity and gives it, its group and any SST
 * entrants one start time. It then moves every Started row to the Started table, adding each to
 * the scratch pad's list. beginStart leaves the table untouched, and abandonPendingStart undoes
 * only the pending state.
 */
#include "Starting.h"

#include "ScratchPad.h"
#include "StartSignal.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"

#include <optional>
#include <utility>

namespace timing {

namespace {

const QString finishCaption = QStringLiteral("FINISH");

// Journals of earlier versions kept the row whose START was pressed with the caption FINISH while
// its signal sounded, before it had any status. The START now leaves the table alone until its
// signal has ended, so that a command made meanwhile records no part of it; the window shows the
// mark.
std::optional<int> markedRow(const core::Grid &entered)
{
    for (int row = 1; row < entered.rowCount(); ++row) {
        const core::CellButton *button = entered.button(core::EntrantColumn::StFin, row);
        // A row marked by markBeingStarted also has Started in its status cell, so only a FINISH
        // caption over an empty status matches, as the older journals left it; the first such row
        // from the top is returned.
        if (button && button->caption == finishCaption && entered.cell(core::EntrantColumn::StFin, row).isEmpty())
            return row;
    }
    return std::nullopt;
}

void markBeingStarted(core::Grid &entered, int row, const QString &start)
{
    entered.setCell(core::EntrantColumn::Start, row, start);
    entered.setButtonCaption(core::EntrantColumn::StFin, row, finishCaption);
    entered.setRowColour(row, core::StateColour::BeingStarted);
    // This Started status is what MoveStartedEntrants selects rows by.
    entered.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
}

void StartGroupMembers(core::Grid &entered, int row)
{
    const QString group = core::groupNumber(entered, row);
    if (group.isEmpty())
        return;
    // This runs after the pressed row is marked, so its Start cell already holds the time each
    // member receives; the pressed row matches its own group and is marked again with the same
    // values.
    const QString start = entered.cell(core::EntrantColumn::Start, row);
    for (int r = 1; r < entered.rowCount(); ++r)
        if (core::groupNumber(entered, r) == group)
            markBeingStarted(entered, r, start);
}

void StartSSTEntrants(core::Grid &entered, int row)
{
    const QString start = entered.cell(core::EntrantColumn::Start, row);
    for (int r = 1; r < entered.rowCount(); ++r) {
        if (entered.cell(core::EntrantColumn::Extra, r) == QLatin1String("SST")) {
            markBeingStarted(entered, r, start);
            // Clearing the text keeps a later START from picking this row up again. The pressed
            // row is among these rows, since this runs only when it is marked SST.
            entered.setCell(core::EntrantColumn::Extra, r, QString());
        }
    }
}

void MoveStartedEntrants(core::Event &event, core::PageCaptions &captions)
{
    core::Grid &entered = event.EntList;
    core::Grid &started = event.StartList;
    std::vector<int> leaving;
    // Every row whose status is Started is collected, from the bottom row upward, not only the
    // rows marked by this START.
    for (int row = entered.rowCount() - 1; row >= 1; --row)
        if (entered.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Started)
            leaving.push_back(row);
    core::moveRows(entered, started, leaving, core::allEntrantColumns, [&](int, int to) {
        // to is the row's index in the Started table, which addFinisherName and setRunningControls
        // work on; enteredRows is kept from going below 0.
        ++event.counters.started;
        addFinisherName(event, started, to);
        core::setRunningControls(started, to);
        event.counters.enteredRows = qMax(0, event.counters.enteredRows - 1);
    });
    captions.afterStart(event.counters);
}

} // namespace

core::Applied applyStart(core::Event &event, core::ScreenState &screen, const core::Command &start)
{
    core::Grid &entered = event.EntList;
    // Rows may move while the signal sounds (an entrant added and the table sorted): the pressed
    // entrant is found again by its identity.
    const std::optional<int> row = entered.rowOfIdentity(start.participant());
    if (!row)
        return core::Applied::refused(
            QStringLiteral("The entrant is no longer in the Entered table: it was deleted while the start signal "
                           "sounded, and no one was started"));
    // An absent moment or empty race text is refused before anything in the table changes.
    if (!start.moment || start.moment->race.isEmpty())
        return core::Applied::refused(core::RaceClock::dayOverrunMessage());
    // This is built while *row still indexes the entrant; after MoveStartedEntrants the row has
    // left the Entered table.
    const core::Applied said{
        {}, {}, core::participantOf(entered, *row), core::withCourse(entered, *row, start.moment->race)};
    markBeingStarted(entered, *row, start.moment->race);
    if (!entered.cell(core::EntrantColumn::GrpNo, *row).isEmpty())
        StartGroupMembers(entered, *row);
    if (entered.cell(core::EntrantColumn::Extra, *row) == QLatin1String("SST"))
        StartSSTEntrants(entered, *row);
    else
        entered.removeControl(core::EntrantColumn::Extra, *row);
    MoveStartedEntrants(event, screen.captions);
    return said;
}

bool refuseWithoutClock(const core::Event &event, core::Prompter &prompter)
{
    // A return of true means refused; a running clock passes without a dialog.
    if (event.clock.isRunning())
        return false;
    prompter.msgDialog(QStringLiteral("Sacre Bleu!"), QStringLiteral("!"),
                       QStringLiteral("You forgot to START the Timer!;Switch it on and try again!;"
                                      "The switch, Timer OFF, is at the bottom left of the Entered page"),
                       QStringLiteral("OK"));
    return true;
}

void abandonPendingStart(core::Event &event, core::ScreenState &screen)
{
    screen.startPending = false;
    screen.startPendingRow = 0;
    if (const std::optional<int> row = markedRow(event.EntList))
        event.EntList.setButtonCaption(core::EntrantColumn::StFin, *row, QStringLiteral("START"));
}

bool startSignalSounding(const core::ScreenState &screen)
{
    return screen.startPending;
}

bool beginStart(const core::Event &event, core::ScreenState &screen, int row, core::Prompter &prompter,
                ToneOutput &signal, std::function<void(const std::optional<QString> &start)> signalEnded)
{
    const core::Grid &entered = event.EntList;
    // The clock dialog appears only for a non-blank row while no signal sounds, since || stops at
    // the first true operand.
    if (screen.startPending || entered.isBlankRow(row) || refuseWithoutClock(event, prompter))
        return false;
    const QString status = entered.cell(core::EntrantColumn::StFin, row);
    if (status == core::RowStatus::Finished) {
        prompter.notice(core::rowName(entered, row) + QStringLiteral(" has finished"));
        return false;
    }
    // Only an empty status goes on, so Started or any other text counts as faulty.
    if (!status.isEmpty()) {
        prompter.notice(QStringLiteral("This entry is faulty"));
        return false;
    }

    screen.startPending = true;
    // The row's id, not its index, is kept, because the table may be sorted while the signal
    // sounds.
    screen.startPendingRow = entered.rowId(row);
    // The time is read when the last tone ends, not at the press: for Pre-Start Beeps (5) that is
    // 5 × (500 + 400) + 500 + 1000 = 6000 ms later. The callback holds event by reference, so the
    // event must outlive the signal.
    signal.play(startSignalSteps(event.details.startSignal),
                [&event, signalEnded = std::move(signalEnded)] { signalEnded(event.clock.ReadClockTime()); });
    return true;
}

void markSst(core::Event &event, int row, bool checked)
{
    core::Grid &entered = event.EntList;
    // Unticking and blank rows change nothing; ticking replaces the box with the text that
    // applyStart tests for.
    if (!checked || entered.isBlankRow(row))
        return;
    entered.removeControl(core::EntrantColumn::Extra, row);
    entered.setCell(core::EntrantColumn::Extra, row, QStringLiteral("SST"));
}

} // namespace timing
