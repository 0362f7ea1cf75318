// The main window's side of backups: writing the backup and setup sets, restoring them.

#include "RestoreQuestions.h"
#include "TDezi5Frm.h"
#include "backup/BackupSets.h"

void TDezi5Frm::BackUpBtnClick()
{
    backup::writeSet(m_run.event, m_run.paths, backup::SetKind::Backup, *m_prompter);
}

void TDezi5Frm::SaveSupBtnClick()
{
    backup::writeSet(m_run.event, m_run.paths, backup::SetKind::Setup, *m_prompter);
}

void TDezi5Frm::RestoreBtnClick()
{
    showRestored(askAndRestoreSet(m_run, backup::SetKind::Backup, *m_prompter).changed);
}

void TDezi5Frm::LoadSupBtnClick()
{
    showRestored(askAndRestoreSet(m_run, backup::SetKind::Setup, *m_prompter).changed);
}

void TDezi5Frm::showRestored(bool changed)
{
    if (!changed)
        return;
    showDetails();
    showPickLists();
    showEventState();
}
