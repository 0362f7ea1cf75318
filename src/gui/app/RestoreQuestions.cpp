#include "RestoreQuestions.h"

#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"

namespace {

void showError(core::Prompter &prompter, const QString &message)
{
    prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), message, QStringLiteral("OK"));
}

// Only "Proceed" goes on: a box closed without an answer takes nothing from an old file.
bool proceedWithOldVersion(core::Prompter &prompter)
{
    return prompter.msgDialog(QStringLiteral("Old Version"), QStringLiteral("!"),
                              QStringLiteral("Backup version too old"), QStringLiteral("Cancel Proceed")) == u'P';
}

void showBackupDetails(core::Prompter &prompter, const backup::EventDetailsRecord &details)
{
    prompter.msgDialog(QStringLiteral("Backup Details"), QStringLiteral("I"),
                       QStringLiteral("Timer Started: ") + details.SWstarted + QStringLiteral(";Timer at Backup: ") +
                           details.clockAtBackup + QStringLiteral(";Backup Time: ") + details.backupTime,
                       QStringLiteral("OK"));
}

void confirmRestored(core::Prompter &prompter, backup::SetKind kind)
{
    if (kind == backup::SetKind::Backup)
        prompter.notice(QStringLiteral("Backup Restored"));
    else
        prompter.msgDialog(QStringLiteral("Setup details Loaded"), QStringLiteral("I"),
                           QStringLiteral("Do NOT forget to Start the Timer;before any entrant is started!!"),
                           QStringLiteral("OK"));
}

} // namespace

backup::RestoreResult askAndRestoreSet(core::RunData &run, backup::SetKind kind, core::Prompter &prompter,
                                       const QDateTime &now)
{
    core::Event &event = run.event;
    const QString chosen = prompter.openFile(backup::restoreFileRequest(run.screen.openDialog, run.paths, kind));
    if (chosen.isEmpty())
        return {};
    backup::FoundSet set;
    if (!backup::identifySet(chosen, kind, set)) {
        showError(prompter, QStringLiteral("The selected file is not a backup or setup;created by this program;Please "
                                           "try again"));
        return {};
    }
    QStringList lines;
    QString problem = backup::readDetailsLines(set, lines);
    if (!problem.isEmpty()) {
        showError(prompter, problem);
        return {};
    }
    if (!backup::hasVersionMark(lines)) {
        // The event remembers that an old file was chosen, whether or not it is taken.
        event.writtenByThisVersion = false;
        if (!proceedWithOldVersion(prompter))
            return {};
    }
    backup::ReadSet read;
    problem = backup::readSet(set, lines, kind, event, read);
    if (!problem.isEmpty()) {
        showError(prompter, problem);
        return {};
    }

    showBackupDetails(prompter, read.details);
    const backup::RestoreResult result = backup::takeSet(run, std::move(read), backup::setTimeText(now));
    if (result.complete)
        confirmRestored(prompter, kind);
    return result;
}
