// The main window's side of registration: adding entrants through the Add Entrant dialog,
// groups formed in the Entered table, and pre-entries.

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/Groups.h"
#include "engine/registration/PreEntries.h"
#include "gui/registration/CheckedDropDown.h"
#include "gui/registration/GroupPanel.h"
#include "gui/registration/TEntryv5Frm.h"
#include "gui/ui/GridView.h"

#include <QTabWidget>

void TDezi5Frm::AddBtnClick()
{
    TEntryv5Frm *dialog = m_windows->entry();
    registration::EntryForm &form = dialog->form();
    form.groupSize = 1;
    registration::ClearEntryDialog(form);
    dialog->setChoices(m_run.screen.entrantCourses, m_run.screen.entrantClubs);
    dialog->exec();
    if (form.result == registration::EntryForm::Result::Ok)
        runCommand(QStringLiteral("Add Entrant"), [&]() -> CommandText {
            registration::AppendEntrants(m_run.event, m_run.screen.captions, form);
            core::sortParticipants(m_run.event.EntList, core::EntrantColumn::Surname);
            if (form.groupEntry && form.groupSize > 1)
                return {{}, QStringLiteral("a group of %1").arg(form.groupSize)};
            return {form.surname + QStringLiteral(", ") + form.firstName, u'(' + form.course + u')'};
        });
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
    runCommand(QStringLiteral("Set as Group"), [&]() -> CommandText {
        m_groupPanel->list()->readTicks(m_run.screen.groupChoices);
        registration::groupTickedRows(m_run.event, m_run.screen);
        m_groupPanel->setVisible(m_run.screen.groupPanelShown);
        m_entered->refresh();
        return {{}, QStringLiteral("group %1").arg(m_run.event.counters.groups)};
    });
}

void TDezi5Frm::AddSelectedtoGroup1Click()
{
    correctRow(QStringLiteral("Add Selected to Group"), m_entered,
               [this](int row) { registration::addToGroup(m_run.event, row, *m_prompter); });
}

void TDezi5Frm::EntListComboObjectChange(int column, int row)
{
    if (registration::pickGroupCourse(m_run.event, column, row, m_run.event.EntList.cell(column, row)))
        m_entered->refresh();
    recordTypedCell(m_entered, column, row);
}

void TDezi5Frm::PreBtnClick()
{
    runCommand(QStringLiteral("Read Pre-Entries"), [&]() -> CommandText {
        if (registration::readPreEntries(m_run.event, m_run.screen.openDialog, *m_prompter)) {
            m_preEntries->refresh();
            m_pages->setCurrentIndex(PreEntryPage);
        }
        return {{}, QStringLiteral("%1 rows").arg(m_run.event.PrentTbl.rowCount() - 1)};
    });
}

void TDezi5Frm::InitBtnClick()
{
    runCommand(QStringLiteral("Club Initials"), [&]() -> CommandText {
        registration::showClubInitials(m_run.event, m_run.paths);
        m_preEntries->refresh();
        return {};
    });
}

void TDezi5Frm::LoadBtnClick()
{
    runCommand(QStringLiteral("Load Names to Start List"), [&]() -> CommandText {
        registration::loadNamesToStartList(m_run.event, m_run.screen, *m_prompter);
        showDetails();
        showEventState();
        m_pages->setCurrentIndex(EventDetailsPage);
        return {{}, QStringLiteral("%1 entrants").arg(m_run.event.counters.enteredRows)};
    });
}
