/*
 * Builds the Started page, which shows the session's start list with the scratch pad beside it and
 * the page's buttons below. Every menu entry, button and cell signal is wired to a handler of the
 * main window, so the page itself holds no logic of its own. Once the widgets are laid out, the
 * page subscribes both grids to the session's changes and fills them once.
 */
#include "StartedPage.h"

#include "PageParts.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/TableMenu.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StartedPage::StartedPage(event::Session &session, TDezi5Frm *window)
{
    // The object name "StartList" matches the FinTble name given to the scratch pad, so each grid
    // can be found under its table's name.
    m_table = participantView(session.event().StartList, QStringLiteral("StartList"), Qt::AlignLeft);
    auto *menu = new TableMenu(m_table, QStringLiteral("Started Table Menu"));
    addMenuEntry(menu, window, "ResettoEntrylevel1", "Reset to Entry level", &TDezi5Frm::ResettoEntrylevel1Click);
    addMenuEntry(menu, window, "ResettoStartedlevel1", "Reset to Started Status",
                 &TDezi5Frm::ResettoStartedlevel1Click);
    addMenuEntry(menu, window, "RecalculateTimetaken1", "Recalculate Time", &TDezi5Frm::RecalculateStartedTime);
    menu->addDivider();
    addMenuEntry(menu, window, "TimerStatus1", "Timer Status", &TDezi5Frm::TimerStatus1Click);
    menu->addDivider();
    addMenuEntry(menu, window, "CalculateOTimefromTime1", "Convert Time to O-Time",
                 &TDezi5Frm::CalculateOTimefromTime1Click);
    addMenuEntry(menu, window, "PasteTimefromClipboard1", "Paste Calculated O-Time", &TDezi5Frm::PasteStartedTime);
    // The window's StartListButtonClick only acts on the StFin column, where a press finishes that
    // row's runner.
    connect(m_table, &GridView::buttonClicked, window, &TDezi5Frm::StartListButtonClick);
    connect(m_table, &GridView::checkBoxToggled, window, &TDezi5Frm::StartListCheckBoxChange);
    takeTypedCells(session, m_table, core::TableSlot::Started);

    // All edits to the scratch pad go to FinTbleComboChange. A non-empty choice in column 1 asks
    // which runner to name; any other edit is typed straight into the ScratchPad table.
    m_scratchPad = new GridView(session.event().FinTble);
    m_scratchPad->setToolTip(QStringLiteral("Select the Finisher - Click the 2nd cell"));
    connect(m_scratchPad, &GridView::cellEdited, window, &TDezi5Frm::FinTbleComboChange);
    m_scratchPad->setObjectName(QStringLiteral("FinTble"));
    // Capped at 320 pixels, with the first column fixed at 90, so the last column, which holds the
    // names, takes what is left.
    m_scratchPad->setMaximumWidth(320);
    m_scratchPad->setColumnWidth(0, 90);
    m_scratchPad->horizontalHeader()->setStretchLastSection(true);

    auto *pad = new QWidget;
    auto *padLayout = new QVBoxLayout(pad);
    padLayout->setContentsMargins(0, 0, 0, 0);
    padLayout->addWidget(new QLabel(QStringLiteral("Scratch Pad - Select name from last column")));
    padLayout->addWidget(m_scratchPad, 1);
    auto *tables = new QWidget;
    auto *tablesLayout = new QHBoxLayout(tables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->addWidget(m_table, 1);
    tablesLayout->addWidget(pad);

    auto *panel = new QHBoxLayout;
    panel->addWidget(systemClock(QStringLiteral("StartedClock")));
    panel->addStretch(1);
    QPushButton *toPad = pageButton(QStringLiteral("FnshrBtn"), QStringLiteral("Finish Time to ScratchPad (F9)"));
    toPad->setToolTip(QStringLiteral("Click this if the person is not recognisable"));
    // F9 calls the same handler from anywhere in the window, so this button and the key always do
    // the same thing.
    connect(toPad, &QPushButton::clicked, window, &TDezi5Frm::FnshrBtnClick);
    panel->addWidget(toPad);
    QPushButton *confirm = pageButton(QStringLiteral("UpFinBtn"), QStringLiteral("Confirm Finishers"));
    confirm->setToolTip(QStringLiteral("Move Finishers to Finish Table"));
    connect(confirm, &QPushButton::clicked, window, &TDezi5Frm::UpFinBtnClick);
    panel->addWidget(confirm);
    addButton(panel, window, "BUT02Btn", "Backup Tables", &TDezi5Frm::BackUpBtnClick);
    layOutPage(this, tables, panel, surnameFinder(QStringLiteral("StartFind"), m_table));
    followChanges(session, this, {m_table, m_scratchPad});
    // Both grids are filled now rather than waiting for the first change.
    m_table->refresh();
    m_scratchPad->refresh();
}
