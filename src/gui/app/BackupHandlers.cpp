// The main window's side of backups: writing the backup and setup sets, restoring them.

#include "RestoreQuestions.h"
#include "TDezi5Frm.h"
#include "engine/backup/BackupSets.h"
#include "engine/event/Session.h"

namespace {

// A set written is a file on the disk, which no Undo takes back: its command is listed only.
void writeSet(event::Session &session, backup::SetKind kind)
{
    if (const std::optional<core::Command> written =
            backup::writeSet(session.event(), session.paths(), kind, session.prompter()))
        session.perform(*written, event::Session::Undoable::No);
}

void restoreSet(event::Session &session, backup::SetKind kind)
{
    const std::optional<core::Command> restore = askForSet(session.event(), session.screen(), session.paths(), kind,
                                                           session.prompter(), core::momentNow(session.event().clock));
    if (restore && session.perform(*restore).applied())
        tellSetTaken(session.prompter(), *restore);
}

} // namespace

void TDezi5Frm::BackUpBtnClick()
{
    writeSet(*m_session, backup::SetKind::Backup);
}

void TDezi5Frm::SaveSupBtnClick()
{
    writeSet(*m_session, backup::SetKind::Setup);
}

void TDezi5Frm::RestoreBtnClick()
{
    restoreSet(*m_session, backup::SetKind::Backup);
}

void TDezi5Frm::LoadSupBtnClick()
{
    restoreSet(*m_session, backup::SetKind::Setup);
}
