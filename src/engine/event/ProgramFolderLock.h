#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace core {
class Prompter;
}

namespace event {

// One program per program folder. Two copies on one folder would share its journal and backups:
// the second would put the first's live journal aside, or offer to recover an event that is
// still being timed. The folder is held by a lock file for the whole run; a lock left by a
// program that is no longer running is taken over.
//
// Returns the held lock, or nothing when another running program holds the folder: the operator
// has been told, and the program must end without touching the folder. Where no lock file can be
// made at all the operator is told that a second copy would not be noticed, and the run goes on.
std::unique_ptr<QLockFile> lockProgramFolder(const QString &programDir, core::Prompter &prompter);

} // namespace event
