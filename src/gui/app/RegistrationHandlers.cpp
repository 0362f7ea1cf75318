// The main window's side of registration: adding entrants through the Add Entrant dialog,
// groups formed in the Entered table, and pre-entries.

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "core/ParticipantTables.h"
#include "registration/CheckedDropDown.h"
#include "registration/EntryForm.h"
#include "registration/GroupPanel.h"
#include "registration/Groups.h"
#include "registration/PreEntries.h"
#include "registration/TEntryv5Frm.h"
#include "ui/GridView.h"

#include <QTabWidget>

void TDezi5Frm::AddBtnClick()
{
    TEntryv5Frm *dialog = m_windows->entry();
    registration::EntryForm &form = dialog->form();
    form.groupSize = 1;
    registration::ClearEntryDialog(form);
    dialog->setChoices(m_run.screen.entrantCourses, m_run.screen.entrantClubs);
    dialog->exec();
    if (form.result == registration::EntryForm::Result::Ok) {
        registration::AppendEntrants(m_run.event, m_run.screen.captions, form);
        core::sortParticipants(m_run.event.EntList, core::EntrantColumn::Surname);
    }
    form.surname.clear();
    form.firstName.clear();
    form.yob.clear();
    form.postCode.clear();
    showEventState();
}

void TDezi5Frm::SetasGroup1Click()
{
    registration::UpdateGroupSelection(m_run.event, m_run.screen);
    m_groupPanel->list()->setChoices(m_run.screen.groupChoices);
    m_groupPanelStamp = m_run.event.EntList.stamp();
    m_groupPanel->show();
    registration::openGroupPanel(m_run.event, m_run.screen, *m_prompter);
    m_groupPanel->setVisible(m_run.screen.groupPanelShown);
}

void TDezi5Frm::refreshGroupPanel()
{
    // Every refresh of the Entered view comes here; the list is made again only when the table
    // changed since it was last made.
    if (!m_run.screen.groupPanelShown || m_run.event.EntList.stamp() == m_groupPanelStamp)
        return;
    m_groupPanelStamp = m_run.event.EntList.stamp();
    m_groupPanel->list()->readTicks(m_run.screen.groupChoices);
    registration::refreshGroupSelection(m_run.event, m_run.screen);
    m_groupPanel->list()->setChoices(m_run.screen.groupChoices);
}

void TDezi5Frm::GOKBtnClick()
{
    m_groupPanel->list()->readTicks(m_run.screen.groupChoices);
    registration::groupTickedRows(m_run.event, m_run.screen);
    m_groupPanel->setVisible(m_run.screen.groupPanelShown);
    m_entered->refresh();
}

void TDezi5Frm::AddSelectedtoGroup1Click()
{
    registration::addToGroup(m_run.event, m_entered->currentGridRow(), *m_prompter);
    m_entered->refresh();
}

void TDezi5Frm::EntListComboObjectChange(int column, int row)
{
    if (registration::pickGroupCourse(m_run.event, column, row, m_run.event.EntList.cell(column, row)))
        m_entered->refresh();
}

void TDezi5Frm::PreBtnClick()
{
    if (registration::readPreEntries(m_run.event, m_run.screen.openDialog, *m_prompter)) {
        m_preEntries->refresh();
        m_pages->setCurrentIndex(PreEntryPage);
    }
}

void TDezi5Frm::InitBtnClick()
{
    registration::showClubInitials(m_run.event);
    m_preEntries->refresh();
}

void TDezi5Frm::LoadBtnClick()
{
    registration::loadNamesToStartList(m_run.event, m_run.screen, *m_prompter);
    showDetails();
    showEventState();
    m_pages->setCurrentIndex(EventDetailsPage);
}
