// The main window's side of the race timing: START, FINISH, the scratch pad, Confirm Finishers
// and the corrections of the three participant tables.

#include "TDezi5Frm.h"
#include "core/ParticipantTables.h"
#include "timing/Corrections.h"
#include "timing/Finishing.h"
#include "timing/StartSignal.h"
#include "timing/Starting.h"
#include "ui/GridView.h"

void TDezi5Frm::setToneOutputs(std::unique_ptr<timing::ToneOutput> startSignal,
                               std::unique_ptr<timing::ToneOutput> finishBeep)
{
    m_startSignal = std::move(startSignal);
    m_finishBeep = std::move(finishBeep);
}

void TDezi5Frm::EntListButtonClick(int column, int row)
{
    if (column != core::EntrantColumn::StFin)
        return;
    if (timing::recordStart(m_run.event, m_run.screen, row, *m_prompter, *m_startSignal, [this] { showEventState(); }))
        m_entered->refresh();
}

void TDezi5Frm::EntListCheckBoxChange(int column, int row, bool checked)
{
    if (column == core::EntrantColumn::Extra)
        timing::markSst(m_run.event, row, checked);
    m_entered->refresh();
}

void TDezi5Frm::StartListButtonClick(int column, int row)
{
    if (column != core::EntrantColumn::StFin)
        return;
    timing::recordFinish(m_run.event, row, *m_prompter, *m_finishBeep);
    showEventState();
}

void TDezi5Frm::StartListCheckBoxChange(int column, int row, bool checked)
{
    if (column == core::EntrantColumn::Dnf)
        timing::setDidNotFinish(m_run.event, row, checked, *m_prompter);
    showEventState();
}

void TDezi5Frm::FnshrBtnClick()
{
    timing::finishTimeToScratchPad(m_run.event, *m_prompter);
    m_scratchPad->refresh();
}

void TDezi5Frm::FnshrKeyPress()
{
    // A key meant for a cell being typed into records no time.
    for (const GridView *view : {m_courseTable, m_entered, m_started, m_finished, m_scratchPad, m_preEntries})
        if (view->isEditing())
            return;
    FnshrBtnClick();
}

void TDezi5Frm::FinTbleComboChange(int column, int row)
{
    if (column != 1 || m_run.event.FinTble.cell(column, row).isEmpty())
        return;
    timing::assignPadTime(m_run.event, row, m_run.event.FinTble.cell(column, row), *m_prompter);
    showEventState();
}

void TDezi5Frm::UpFinBtnClick()
{
    timing::MoveFinishers(m_run.event, m_run.screen.captions);
    showEventState();
}

void TDezi5Frm::ResettoEntrylevel1Click()
{
    timing::resetToEntered(m_run.event, m_started->currentGridRow(), *m_prompter);
    showEventState();
}

void TDezi5Frm::ResettoStartedlevel1Click()
{
    timing::resetToRunning(m_run.event, m_started->currentGridRow(), *m_prompter);
    showEventState();
}

void TDezi5Frm::ResetFinClick()
{
    timing::resetToStarted(m_run.event, m_finished->currentGridRow(), *m_prompter);
    showEventState();
}

void TDezi5Frm::RecalculateStartedTime()
{
    timing::recalculateTimeTaken(m_run.event.StartList, m_started->currentGridRow(), *m_prompter);
    m_started->refresh();
}

void TDezi5Frm::RecalculateFinishedTime()
{
    timing::recalculateTimeTaken(m_run.event.FinList, m_finished->currentGridRow(), *m_prompter);
    m_finished->refresh();
}

void TDezi5Frm::ResetSSIstatus1Click()
{
    timing::resetSstStatus(m_run.event, m_entered->currentGridRow(), *m_prompter);
    m_entered->refresh();
}

void TDezi5Frm::DeleteEntrant1Click()
{
    timing::deleteEntrant(m_run.event, m_entered->currentGridRow(), *m_prompter);
    m_entered->refresh();
}

void TDezi5Frm::DeleteFinisherEntry1Click()
{
    timing::deleteFinisher(m_run.event, m_finished->currentGridRow(), *m_prompter);
    m_finished->refresh();
}

void TDezi5Frm::PasteStartedTime()
{
    const QModelIndex cell = m_started->currentIndex();
    timing::pasteTimeFromClipboard(m_run.event.StartList, cell.column(), m_started->currentGridRow(), *m_prompter);
    m_started->refresh();
}

void TDezi5Frm::PasteFinishedTime()
{
    const QModelIndex cell = m_finished->currentIndex();
    timing::pasteTimeFromClipboard(m_run.event.FinList, cell.column(), m_finished->currentGridRow(), *m_prompter);
    m_finished->refresh();
}
