#pragma once

#include "SetFiles.h"

#include <QDateTime>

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
// holds the digest of every table file written with it. Sets clockAtBackup, backupTime and fn when
// the set was written; nothing else of the event changes. Returns true when the set was written.
bool writeSet(core::Event &event, const core::RunPaths &paths, SetKind kind, core::Prompter &prompter,
              const QDateTime &now = QDateTime::currentDateTime());

} // namespace backup
