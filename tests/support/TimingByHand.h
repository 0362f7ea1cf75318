#pragma once

#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"

#include <QDateTime>

#include <functional>
#include <optional>
#include <utility>

// START, FINISH and "Finish Time to ScratchPad" done on an event held by hand, without a session:
// the questions asked through the given prompter, then the command applied at once, as the
// window and its session do them one after the other.
namespace byHand {

// START on an Entered row: checked and its signal sounded; when the signal has ended, the entrant
// (found again by identity) is started and `started` runs. False when the START was refused.
inline bool recordStart(core::Event &event, core::ScreenState &screen, int row, core::Prompter &prompter,
                        timing::ToneOutput &signal, std::function<void()> started)
{
    core::giveIdentities(event);
    const core::Identity entrant = event.EntList.identity(row);
    return timing::beginStart(
        event, screen, row, prompter, signal,
        [&event, &screen, entrant, started = std::move(started)](const std::optional<QString> &start) {
            screen.startPending = false;
            screen.startPendingRow = 0;
            core::Command command;
            command.kind = core::CommandKind::Start;
            command.participants = {entrant};
            command.moment = core::Moment{start.value_or(QString()), QDateTime::currentDateTime()};
            timing::applyStart(event, screen, command);
            core::giveIdentities(event);
            if (started)
                started();
        });
}

// FINISH on a Started row, its questions asked; the beep sounds when the runner took the finish.
inline void recordFinish(core::Event &event, int row, core::Prompter &prompter, timing::ToneOutput &beep)
{
    core::giveIdentities(event);
    if (const std::optional<core::Command> finish = timing::askFinish(event, row, prompter)) {
        if (timing::applyFinish(event, *finish).name.isEmpty())
            timing::soundFinishBeep(event, beep);
    }
}

// "Finish Time to ScratchPad": the clock's time onto the pad, or the operator told why not.
inline void finishTimeToScratchPad(core::Event &event, core::Prompter &prompter)
{
    if (const std::optional<QString> time = timing::clockTimeOrReport(event, prompter))
        timing::putTimeOnScratchPad(event, *time);
}

} // namespace byHand
