// The main window's side of the race timing: START, FINISH, the scratch pad and Confirm
// Finishers.

#include "PageParts.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/event/Session.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QStatusBar>

namespace {

// The status bar's word that a START was not taken, shown until the signal it waited for ends.
const QString StartNotTaken = QStringLiteral("START not taken: the start signal for %1 is still sounding. "
                                             "Press START again when it has ended.");

} // namespace

void TDezi5Frm::EntListButtonClick(int column, int row)
{
    // The START is made when its signal ends, as an input of its own; FINISH and the other
    // commands go on while it sounds.
    if (column != core::EntrantColumn::StFin)
        return;
    // One start signal sounds at a time: a START pressed meanwhile is not taken, and the operator
    // sees why.
    const core::ScreenState &screen = m_session->screen();
    const core::Grid &entered = m_session->event().EntList;
    const std::optional<int> sounding =
        timing::startSignalSounding(screen) ? entered.rowOfId(screen.startPendingRow) : std::nullopt;
    if (!m_session->start(row) && sounding && *sounding != row)
        statusBar()->showMessage(StartNotTaken.arg(core::rowName(entered, *sounding)));
}

void TDezi5Frm::showStartSignalState()
{
    // The word of a START not taken goes when the signal it waited for has ended; any other
    // message stays.
    const QString notTaken = StartNotTaken.section(QStringLiteral("%1"), 0, 0);
    if (!timing::startSignalSounding(m_session->screen()) && statusBar()->currentMessage().startsWith(notTaken))
        statusBar()->clearMessage();
}

void TDezi5Frm::EntListCheckBoxChange(int column, int row, bool checked)
{
    if (column != core::EntrantColumn::Extra)
        return;
    core::Command tick{core::CommandKind::SstTick};
    tick.participants = {m_session->event().EntList.identity(row)};
    tick.state = checked;
    m_session->perform(tick);
}

void TDezi5Frm::StartListButtonClick(int column, int row)
{
    if (column == core::EntrantColumn::StFin)
        m_session->finish(row);
}

void TDezi5Frm::StartListCheckBoxChange(int column, int row, bool checked)
{
    if (column != core::EntrantColumn::Dnf)
        return;
    const core::Event &event = m_session->event();
    core::Command tick{core::CommandKind::DnfTick};
    tick.participants = {event.StartList.identity(row)};
    tick.state = checked;
    // A runner still out finishes at the moment the box is ticked.
    if (checked && event.StartList.cell(core::EntrantColumn::Finish, row).isEmpty())
        tick.moment = core::momentNow(event.clock);
    if (m_session->perform(tick).applied() && !checked)
        m_prompter->msgDialog(QStringLiteral("DNF status changed"), QStringLiteral("I"),
                              QStringLiteral("If the DNF status is cancelled you will need to;1: Enter a correct "
                                             "finish time;2 Recalculate the time"),
                              QStringLiteral("OK"));
}

void TDezi5Frm::FnshrBtnClick()
{
    m_session->finishToScratchPad();
}

void TDezi5Frm::FinTbleComboChange(int column, int row, const QString &text)
{
    if (column != 1 || text.isEmpty()) {
        typeIntoCell(*m_session, core::TableSlot::ScratchPad, column, row, text);
        return;
    }
    if (const std::optional<core::Command> naming = timing::askPadNaming(m_session->event(), row, text, *m_prompter))
        m_session->perform(*naming);
}

void TDezi5Frm::UpFinBtnClick()
{
    m_session->perform(core::Command{core::CommandKind::ConfirmFinishers});
}
