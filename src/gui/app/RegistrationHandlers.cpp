// The main window's side of registration: adding entrants through the Add Entrant dialog,
// groups formed in the Entered table, and pre-entries.

#include "PageParts.h"
#include "ParticipantPages.h"
#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/Groups.h"
#include "engine/registration/PreEntries.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/ui/GridView.h"

#include <QTabWidget>

using Said = event::Session::Said;

void TDezi5Frm::AddBtnClick()
{
    TEntryv5Frm *dialog = m_windows->entry();
    registration::EntryForm &form = dialog->form();
    form.groupSize = 1;
    registration::ClearEntryDialog(form);
    core::RunData &run = m_session->run();
    dialog->setChoices(run.screen.entrantCourses, run.screen.entrantClubs);
    dialog->exec();
    if (form.result == registration::EntryForm::Result::Ok)
        m_session->perform(QStringLiteral("Add Entrant"), [&]() -> Said {
            registration::AppendEntrants(run.event, run.screen.captions, form);
            core::sortParticipants(run.event.EntList, core::EntrantColumn::Surname);
            if (form.groupEntry && form.groupSize > 1)
                return {{}, QStringLiteral("a group of %1").arg(form.groupSize)};
            return {form.surname + QStringLiteral(", ") + form.firstName, u'(' + form.course + u')'};
        });
    form.surname.clear();
    form.firstName.clear();
    form.yob.clear();
    form.postCode.clear();
}

void TDezi5Frm::SetasGroup1Click()
{
    buildParticipantPages();
    m_entered->openGroupPanel();
}

void TDezi5Frm::GOKBtnClick()
{
    m_session->perform(QStringLiteral("Set as Group"), [&]() -> Said {
        m_entered->readGroupTicks();
        registration::groupTickedRows(m_session->event(), m_session->screen());
        return {{}, QStringLiteral("group %1").arg(m_session->event().counters.groups)};
    });
}

void TDezi5Frm::EntListComboObjectChange(int column, int row, const QString &text)
{
    core::Event &event = m_session->event();
    if (!registration::picksGroupCourse(event, column, row)) {
        typeIntoCell(*m_session, core::TableSlot::Entered, column, row, text);
        return;
    }
    core::Command pick{core::CommandKind::PickGroupCourse};
    pick.participants = {event.EntList.identity(row)};
    pick.texts = {text};
    m_session->perform(pick);
}

void TDezi5Frm::PreBtnClick()
{
    bool read = false;
    m_session->perform(QStringLiteral("Read Pre-Entries"), [&]() -> Said {
        read = registration::readPreEntries(m_session->event(), m_session->screen().openDialog, *m_prompter);
        return {{}, QStringLiteral("%1 rows").arg(m_session->event().PrentTbl.rowCount() - 1)};
    });
    if (read) {
        buildParticipantPages();
        m_pages->setCurrentIndex(PreEntryPage);
    }
}

void TDezi5Frm::InitBtnClick()
{
    m_session->perform(QStringLiteral("Club Initials"), [&]() -> Said {
        registration::showClubInitials(m_session->event(), m_session->paths());
        return {};
    });
}

void TDezi5Frm::LoadBtnClick()
{
    m_session->perform(QStringLiteral("Load Names to Start List"), [&]() -> Said {
        registration::loadNamesToStartList(m_session->event(), m_session->screen(), *m_prompter);
        return {{}, QStringLiteral("%1 entrants").arg(m_session->event().counters.enteredRows)};
    });
    m_pages->setCurrentIndex(EventDetailsPage);
}
