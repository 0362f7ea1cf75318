// The main window's side of backups: writing the backup and setup sets, restoring them.

#include "RestoreQuestions.h"
#include "TDezi5Frm.h"
#include "engine/backup/BackupSets.h"

void TDezi5Frm::BackUpBtnClick()
{
    writeSetCommand(QStringLiteral("Backup Tables"), backup::SetKind::Backup);
}

void TDezi5Frm::SaveSupBtnClick()
{
    writeSetCommand(QStringLiteral("Save this Setup"), backup::SetKind::Setup);
}

// A set written is a file on the disk, which no Undo takes back: its command is listed only.
void TDezi5Frm::writeSetCommand(const QString &name, backup::SetKind kind)
{
    runCommand(
        name,
        [&]() -> CommandText {
            backup::writeSet(m_run.event, m_run.paths, kind, *m_prompter);
            return {};
        },
        command::History::Undoable::No);
}

void TDezi5Frm::RestoreBtnClick()
{
    runCommand(QStringLiteral("Restore Backup"), [&]() -> CommandText {
        showRestored(askAndRestoreSet(m_run, backup::SetKind::Backup, *m_prompter).changed);
        return {{}, m_run.event.fileRoot};
    });
}

void TDezi5Frm::LoadSupBtnClick()
{
    runCommand(QStringLiteral("Load a Setup"), [&]() -> CommandText {
        showRestored(askAndRestoreSet(m_run, backup::SetKind::Setup, *m_prompter).changed);
        return {{}, m_run.event.fileRoot};
    });
}

void TDezi5Frm::showRestored(bool changed)
{
    if (!changed)
        return;
    showDetails();
    showPickLists();
    showEventState();
}
