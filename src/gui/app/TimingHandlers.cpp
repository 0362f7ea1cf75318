// The main window's side of the race timing: START, FINISH, the scratch pad, Confirm Finishers
// and the corrections of the three participant tables.

#include "TDezi5Frm.h"
#include "core/ParticipantTables.h"
#include "timing/Corrections.h"
#include "timing/Finishing.h"
#include "timing/StartSignal.h"
#include "timing/Starting.h"
#include "ui/GridView.h"

void TDezi5Frm::setToneOutputs(std::unique_ptr<ToneOutput> startSignal, std::unique_ptr<ToneOutput> finishBeep)
{
    m_startSignal = std::move(startSignal);
    m_finishBeep = std::move(finishBeep);
}

void TDezi5Frm::EntListButtonClick(int column, int row)
{
    if (column != EntrantColumn::StFin)
        return;
    if (::EntListButtonClick(m_event, row, *m_prompter, *m_startSignal, [this] { showEventState(); }))
        m_entered->refresh();
}

void TDezi5Frm::EntListCheckBoxChange(int column, int row, bool checked)
{
    if (column == EntrantColumn::Extra)
        SstCheckBoxChange(m_event, row, checked);
    m_entered->refresh();
}

void TDezi5Frm::StartListButtonClick(int column, int row)
{
    if (column != EntrantColumn::StFin)
        return;
    ::StartListButtonClick(m_event, row, *m_prompter, *m_finishBeep);
    showEventState();
}

void TDezi5Frm::StartListCheckBoxChange(int column, int row, bool checked)
{
    if (column == EntrantColumn::Dnf)
        DnfCheckBoxChange(m_event, row, checked, *m_prompter);
    showEventState();
}

void TDezi5Frm::FnshrBtnClick()
{
    ::FnshrBtnClick(m_event, *m_prompter);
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
    if (column != 1 || m_event.FinTble.cell(column, row).isEmpty())
        return;
    ::FinTbleComboChange(m_event, row, m_event.FinTble.cell(column, row), *m_prompter);
    showEventState();
}

void TDezi5Frm::UpFinBtnClick()
{
    MoveFinishers(m_event);
    showEventState();
}

void TDezi5Frm::ResettoEntrylevel1Click()
{
    ::ResettoEntrylevel1Click(m_event, m_started->currentGridRow(), *m_prompter);
    showEventState();
}

void TDezi5Frm::ResettoStartedlevel1Click()
{
    ::ResettoStartedlevel1Click(m_event, m_started->currentGridRow(), *m_prompter);
    showEventState();
}

void TDezi5Frm::ResetFinClick()
{
    ::ResetFinClick(m_event, m_finished->currentGridRow(), *m_prompter);
    showEventState();
}

void TDezi5Frm::RecalculateStartedTime()
{
    RecalculateTimetaken1Click(m_event.StartList, m_started->currentGridRow(), *m_prompter);
    m_started->refresh();
}

void TDezi5Frm::RecalculateFinishedTime()
{
    RecalculateTimetaken1Click(m_event.FinList, m_finished->currentGridRow(), *m_prompter);
    m_finished->refresh();
}

void TDezi5Frm::ResetSSIstatus1Click()
{
    ::ResetSSIstatus1Click(m_event, m_entered->currentGridRow(), *m_prompter);
    m_entered->refresh();
}

void TDezi5Frm::DeleteEntrant1Click()
{
    ::DeleteEntrant1Click(m_event, m_entered->currentGridRow(), *m_prompter);
    m_entered->refresh();
}

void TDezi5Frm::DeleteFinisherEntry1Click()
{
    ::DeleteFinisherEntry1Click(m_event, m_finished->currentGridRow(), *m_prompter);
    m_finished->refresh();
}

void TDezi5Frm::PasteStartedTime()
{
    const QModelIndex cell = m_started->currentIndex();
    PasteTimefromClipboard1Click(m_event.StartList, cell.column(), m_started->currentGridRow(), *m_prompter);
    m_started->refresh();
}

void TDezi5Frm::PasteFinishedTime()
{
    const QModelIndex cell = m_finished->currentIndex();
    PasteTimefromClipboard1Click(m_event.FinList, cell.column(), m_finished->currentGridRow(), *m_prompter);
    m_finished->refresh();
}
