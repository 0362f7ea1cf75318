// The main window's side of registration: adding entrants through the Add Entrant dialog,
// groups formed in the Entered table, and pre-entries.

#include "EnteredPage.h"
#include "PageParts.h"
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

void TDezi5Frm::AddBtnClick()
{
    // The dialog and its form are kept between openings, so the form is reset before each one: a
    // single entrant, with its fields cleared.
    TEntryv5Frm *dialog = m_windows->entry();
    registration::EntryForm &form = dialog->form();
    form.groupSize = 1;
    registration::ClearEntryDialog(form);
    const core::ScreenState &screen = m_session->screen();
    dialog->setChoices(screen.entrantCourses, screen.entrantClubs);
    dialog->exec();
    // Only an Ok result changes the event; any other way of closing the dialog adds nothing.
    if (form.result == registration::EntryForm::Result::Ok)
        m_session->perform(registration::addEntrant(form));
    // Surname, first name, year of birth and post code are emptied whether or not the entrant was
    // added, so the next opening starts without them.
    form.surname.clear();
    form.firstName.clear();
    form.yob.clear();
    form.postCode.clear();
}

void TDezi5Frm::SetasGroup1Click()
{
    // The pages are built first because m_entered is used at once to open its group panel.
    buildParticipantPages();
    m_entered->openGroupPanel();
}

void TDezi5Frm::GOKBtnClick()
{
    // The order matters: setAsGroup reads the session's screen state, which holds the panel's
    // ticks only once readGroupTicks has run.
    m_entered->readGroupTicks();
    m_session->perform(registration::setAsGroup(m_session->event(), m_session->screen()));
}

void TDezi5Frm::EntListComboObjectChange(int column, int row, const QString &text)
{
    const core::Event &event = m_session->event();
    // A cell that does not pick a group's course is typed like any other Entered cell; a group's
    // course pick goes instead as its own command, naming the row's participant by identity and
    // carrying the chosen text.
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
    const std::optional<registration::PreEntryFile> file =
        registration::askReadPreEntries(m_session->event(), m_session->screen().openDialog, *m_prompter);
    // Nothing is told or shown when no file was chosen or the session did not apply the read.
    if (!file || !m_session->perform(file->read).applied())
        return;
    registration::tellPreEntriesRead(*file, *m_prompter);
    buildParticipantPages();
    m_pages->setCurrentIndex(PreEntryPage);
}

void TDezi5Frm::InitBtnClick()
{
    m_session->perform(registration::clubInitials(m_session->paths()));
}

void TDezi5Frm::LoadBtnClick()
{
    if (m_session->perform(core::Command{core::CommandKind::LoadNamesToStartList}).applied())
        registration::tellNamesLoaded(*m_prompter);
    // The Event Details page is shown whether or not the names were loaded.
    m_pages->setCurrentIndex(EventDetailsPage);
}
