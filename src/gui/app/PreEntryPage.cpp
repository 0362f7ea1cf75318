/*
 * Builds the Pre-Entry List page: the event's PrentTbl shown in a table whose typed cells go to
 * the session, a bottom panel with two buttons that call the main window, and a hook that keeps
 * the table following the session's changes.
 */
#include "PreEntryPage.h"

#include "PageParts.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/TableMenu.h"

#include <QHBoxLayout>

PreEntryPage::PreEntryPage(event::Session &session, TDezi5Frm *window)
{
    m_table = new GridView(session.event().PrentTbl);
    m_table->setObjectName(QStringLiteral("PrentTbl"));
    takeTypedCells(session, m_table, core::TableSlot::PreEntries);
    auto *panel = new QHBoxLayout;
    // The stretch ahead of the buttons pushes them to the right end of the panel.
    panel->addStretch(1);
    addButton(panel, window, "InitBtn", "Show Club Initials", &TDezi5Frm::InitBtnClick);
    addButton(panel, window, "LoadBtn", "Load Names to Start List", &TDezi5Frm::LoadBtnClick);
    layOutPage(this, m_table, panel);
    followChanges(session, this, {m_table});
    m_table->refresh();
}
