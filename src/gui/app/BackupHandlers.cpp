// The main window's side of backups: writing the backup and setup sets, restoring them.

#include "TDezi5Frm.h"
#include "backup/BackupSets.h"

void TDezi5Frm::BackUpBtnClick()
{
    ::writeSet(m_event, SetKind::Backup, *m_prompter);
}

void TDezi5Frm::SaveSupBtnClick()
{
    ::writeSet(m_event, SetKind::Setup, *m_prompter);
}

void TDezi5Frm::RestoreBtnClick()
{
    showRestored(::restoreSet(m_event, SetKind::Backup, *m_prompter).changed);
}

void TDezi5Frm::LoadSupBtnClick()
{
    showRestored(::restoreSet(m_event, SetKind::Setup, *m_prompter).changed);
}

void TDezi5Frm::showRestored(bool changed)
{
    if (!changed)
        return;
    showDetails();
    showPickLists();
    showEventState();
}
