#pragma once

#include "SetFiles.h"
#include "engine/core/Command.h"

#include <QDateTime>

#include <optional>

namespace core {
struct Event;
struct RunPaths;
class Prompter;
} // namespace core

namespace backup {

// "Backup Tables" (Entered, Started and Finished pages) and "Save this Setup" (Event Details
// page). Writes the set into backupFolder, replacing the files of the same names as a whole: every
// file goes to a temporary first, and only when all are written are they renamed into place, so
// that a failure leaves the previous set as it was, never a mixture. A failure names the file
// and the reason and shows no confirmation. The event-details file, renamed into place last,
// holds the digest of every table file written with it. Writing files changes nothing of the
// event: what the event keeps of the set written (clockAtBackup, backupTime and fn) comes back as
// the BackupWritten command to apply; nothing when no set was written.
std::optional<core::Command> writeSet(const core::Event &event, const core::RunPaths &paths, SetKind kind,
                                      core::Prompter &prompter, const QDateTime &now = QDateTime::currentDateTime());

// A set written (BackupWritten): the event keeps its backup time, the clock's reading and the file
// name. Listed in the history as "Backup Tables" or "Save this Setup".
core::Applied applyBackupWritten(core::Event &event, const core::Command &command);

} // namespace backup
