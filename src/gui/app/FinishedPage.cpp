/*
 * Builds the Finished page: a participant view over the event's FinList, a context menu and a
 * bottom row of buttons, each entry and button calling a handler of the main window. Cells typed
 * into the table go through takeTypedCells as edits of the Finished slot. A surname finder sits
 * between the table and the buttons. followChanges then refreshes the view whenever a session
 * change touches FinList.
 */
#include "FinishedPage.h"

#include "PageParts.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/TableMenu.h"

#include <QHBoxLayout>

FinishedPage::FinishedPage(event::Session &session, TDezi5Frm *window)
{
    m_table = participantView(session.event().FinList, QStringLiteral("FinList"), Qt::AlignLeft);
    auto *menu = new TableMenu(m_table, QString());
    addMenuEntry(menu, window, "ResetFin", "Reset to Started Level", &TDezi5Frm::ResetFinClick);
    addMenuEntry(menu, window, "RecalculateTimetaken2", "Recalculate Time taken", &TDezi5Frm::RecalculateFinishedTime);
    menu->addDivider();
    addMenuEntry(menu, window, "DeleteFinisherEntry1", "Delete Finisher Entry", &TDezi5Frm::DeleteFinisherEntry1Click);
    menu->startColumn();
    addMenuEntry(menu, window, "HowFastarethey1", "How Fast are they", &TDezi5Frm::HowFastarethey1Click);
    addMenuEntry(menu, window, "CalculateOTimefromTime2", "Calculate O-Time from Time",
                 &TDezi5Frm::CalculateOTimefromTime1Click);
    addMenuEntry(menu, window, "PasteTimefromClipboard2", "Paste Time from Clipboard", &TDezi5Frm::PasteFinishedTime);
    // Finished is one of the participant slots in typeIntoCell, so a typed Start or Finish is
    // checked as a time of day before it becomes a command.
    takeTypedCells(session, m_table, core::TableSlot::Finished);
    auto *panel = new QHBoxLayout;
    panel->addStretch(1);
    addButton(panel, window, "ResBtn", "Produce Results", &TDezi5Frm::ResBtnClick);
    addButton(panel, window, "NomadsBtn", "Who is OUT", &TDezi5Frm::NomadsBtnClick);
    addButton(panel, window, "AdvGlowButton3", "Backup Tables", &TDezi5Frm::BackUpBtnClick);
    addButton(panel, window, "AdvGlowButton2", "Quit", &TDezi5Frm::ExitBtnClick);
    layOutPage(this, m_table, panel, surnameFinder(QStringLiteral("FinFind"), m_table));
    followChanges(session, this, {m_table});
    // The view is filled once here; from now on only session changes that touch FinList refresh
    // it.
    m_table->refresh();
}
