/*
 * Asks the operator for a backup or setup set and turns the answers into a single restore command.
 * askForSet has a file chosen, identifies its set, reads the details lines, checks for a version
 * mark, reads the whole set against the event and shows its details, stopping with an error box at
 * the first problem. tellSetTaken runs after the command has been performed, to tell the operator
 * what was taken.
 */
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
    // Proceed is recognised by the letter 'P' that msgDialog returns; any other answer, Cancel
    // included, gives false.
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

} // namespace

void tellSetTaken(core::Prompter &prompter, const core::Command &command)
{
    // A command that does not take a whole set is passed over without a word.
    if (!backup::takesWholeSet(command))
        return;
    if (command.kind == core::CommandKind::Restore)
        prompter.notice(QStringLiteral("Backup Restored"));
    else
        prompter.msgDialog(QStringLiteral("Setup details Loaded"), QStringLiteral("I"),
                           QStringLiteral("Do NOT forget to Start the Timer;before any entrant is started!!"),
                           QStringLiteral("OK"));
}

std::optional<core::Command> askForSet(const core::Event &event, core::ScreenState &screen, const core::RunPaths &paths,
                                       backup::SetKind kind, core::Prompter &prompter, const core::Moment &moment)
{
    const QString chosen = prompter.openFile(backup::restoreFileRequest(screen.openDialog, paths, kind));
    // An empty file name ends the question at once, with no error box.
    if (chosen.isEmpty())
        return std::nullopt;
    backup::FoundSet set;
    if (!backup::identifySet(chosen, kind, set)) {
        showError(prompter, QStringLiteral("The selected file is not a backup or setup;created by this program;Please "
                                           "try again"));
        return std::nullopt;
    }
    QStringList lines;
    QString problem = backup::readDetailsLines(set, lines);
    if (!problem.isEmpty()) {
        showError(prompter, problem);
        return std::nullopt;
    }
    QString answers;
    // With no version mark, the operator's "P" goes into the command's answers; for a marked file
    // the answers stay empty.
    if (!backup::hasVersionMark(lines)) {
        if (!proceedWithOldVersion(prompter))
            return std::nullopt;
        answers = QStringLiteral("P");
    }
    backup::ReadSet read;
    problem = backup::readSet(set, lines, kind, event, read);
    if (!problem.isEmpty()) {
        showError(prompter, problem);
        return std::nullopt;
    }
    // The details are shown only after the whole set has been read without a problem, and before
    // the command is built.
    showBackupDetails(prompter, read.details);
    return backup::restoreCommand(event, std::move(read), kind, paths, moment, answers);
}
