#pragma once

#include "engine/backup/SetRestore.h"

#include <QDateTime>

namespace core {
struct RunData;
class Prompter;
} // namespace core

// "Restore Backup" and "Load a Setup" (Event Details page) as the operator sees them: asks for any
// one file of a set, tells what is wrong with a set that cannot be taken, asks whether a file of an
// old version is to be taken all the same, and shows the details of the backup taken. Every
// question is asked before the event changes; the event takes the set only when all of it was read
// and is sound.
backup::RestoreResult askAndRestoreSet(core::RunData &run, backup::SetKind kind, core::Prompter &prompter,
                                       const QDateTime &now = QDateTime::currentDateTime());
