#pragma once

#include "engine/backup/SetRestore.h"

#include <optional>

namespace core {
struct RunData;
class Prompter;
} // namespace core

// "Restore Backup" and "Load a Setup" (Event Details page) as the operator sees them: asks for any
// one file of a set, tells what is wrong with a set that cannot be taken, asks whether a file of an
// old version is to be taken all the same, and shows the details of the backup to be taken. Every
// question is asked before the event changes: the answer is the command that takes the set, read
// whole, at that moment, or nothing when the operator went no further or the set cannot be taken.
// Only the open dialog changes: it keeps the folder and file type of the set, as the window's own
// state.
std::optional<core::Command> askForSet(const core::Event &event, core::ScreenState &screen, const core::RunPaths &paths,
                                       backup::SetKind kind, core::Prompter &prompter, const core::Moment &moment);

// Once the command has taken the set: "Backup Restored", or the reminder of the timer after a
// setup; nothing after the setup part of a set of an old version.
void tellSetTaken(core::Prompter &prompter, const core::Command &command);
