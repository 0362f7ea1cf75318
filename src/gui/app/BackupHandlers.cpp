// The main window's side of backups: writing the backup and setup sets, restoring them.

#include "RestoreQuestions.h"
#include "TDezi5Frm.h"
#include "engine/backup/BackupSets.h"
#include "engine/event/Session.h"

namespace {

// A set written is a file on the disk, which no Undo takes back: its command is listed only.
void writeSet(event::Session &session, const QString &name, backup::SetKind kind)
{
    session.perform(
        name,
        [&]() -> event::Session::Said {
            backup::writeSet(session.event(), session.paths(), kind, session.prompter());
            return {};
        },
        event::Session::Undoable::No);
}

void restoreSet(event::Session &session, const QString &name, backup::SetKind kind)
{
    session.perform(name, [&]() -> event::Session::Said {
        askAndRestoreSet(session.run(), kind, session.prompter());
        return {{}, session.event().fileRoot};
    });
}

} // namespace

void TDezi5Frm::BackUpBtnClick()
{
    writeSet(*m_session, QStringLiteral("Backup Tables"), backup::SetKind::Backup);
}

void TDezi5Frm::SaveSupBtnClick()
{
    writeSet(*m_session, QStringLiteral("Save this Setup"), backup::SetKind::Setup);
}

void TDezi5Frm::RestoreBtnClick()
{
    restoreSet(*m_session, QStringLiteral("Restore Backup"), backup::SetKind::Backup);
}

void TDezi5Frm::LoadSupBtnClick()
{
    restoreSet(*m_session, QStringLiteral("Load a Setup"), backup::SetKind::Setup);
}
