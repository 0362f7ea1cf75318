#include "ProgramFolderLock.h"

#include "engine/core/Prompter.h"

#include <QDir>

namespace event {

std::unique_ptr<QLockFile> lockProgramFolder(const QString &programDir, core::Prompter &prompter)
{
    const QDir dir(programDir);
    auto lock = std::make_unique<QLockFile>(dir.absoluteFilePath(QStringLiteral("Quillfen.lock")));
    // An event runs for hours: a lock is never too old to be held. A lock whose program is no
    // longer running is stale whatever its age, and taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    const QString folder = QDir::toNativeSeparators(dir.absolutePath());
    if (lock->error() == QLockFile::LockFailedError) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("Quillfen Event Control is already running on the folder;") + folder +
                               QStringLiteral(";Use the program that is open, or Quit it first;"
                                              "This copy will end and changes nothing"),
                           QStringLiteral("OK"));
        return nullptr;
    }
    prompter.msgDialog(QStringLiteral("Warning!"), QStringLiteral("!"),
                       QStringLiteral("The folder;") + folder +
                           QStringLiteral(";cannot be locked for this run;A second copy of the program started on it "
                                          "would not be noticed: start only one"),
                       QStringLiteral("OK"));
    return lock;
}

} // namespace event
