#pragma once

#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "gui/app/RestoreQuestions.h"

#include <QDateTime>

// What "Restore Backup" or "Load a Setup" did, as the window does it: the questions, then the
// command applied to the event, then what the operator is told.
struct SetTaken
{
    bool changed = false;  // the command took the set: every page is shown anew
    bool complete = false; // the whole set, not only the setup part of one of an old version
};

inline SetTaken askAndTakeSet(core::RunData &run, backup::SetKind kind, core::Prompter &prompter,
                              const QDateTime &now = QDateTime::currentDateTime())
{
    const std::optional<core::Command> command =
        askForSet(run.event, run.screen, run.paths, kind, prompter, {core::momentNow(run.event.clock).race, now});
    if (!command || !event::applyCommand(run.event, run.screen, *command).applied())
        return {};
    tellSetTaken(prompter, *command);
    return {true, backup::takesWholeSet(*command)};
}
