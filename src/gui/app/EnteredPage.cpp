/*
 * Builds the Entered page and keeps it in step with the session. The page holds a grid over the
 * event's EntList, with its context menu, the group panel and the timer switch; every control is
 * wired to a handler of the main window. The session's changed signal drives show, and
 * startSignalChanged drives the FINISH caption. The group panel follows the table's model through
 * dataChanged, and the table's stamp lets it skip rebuilds when the table is unchanged. The timer
 * switch is set again from the clock and the screen state after each change.
 */
#include "EnteredPage.h"

#include "PageParts.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Starting.h"
#include "gui/registration/CheckedDropDown.h"
#include "gui/registration/GroupPanel.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/TableMenu.h"

#include <QHBoxLayout>
#include <QPushButton>

EnteredPage::EnteredPage(event::Session &session, TDezi5Frm *window) : m_session(session)
{
    m_table = participantView(session.event().EntList, QStringLiteral("EntList"), Qt::AlignHCenter);
    auto *menu = new TableMenu(m_table, QStringLiteral("Entered Table Menu"));
    addMenuEntry(menu, window, "ResetSSIstatus1", "Reset SST status", &TDezi5Frm::ResetSSIstatus1Click);
    menu->addDivider();
    addMenuEntry(menu, window, "SetasGroup1", "Set as Group", &TDezi5Frm::SetasGroup1Click);
    addMenuEntry(menu, window, "AddSelectedtoGroup1", "Add Selected to Group", &TDezi5Frm::AddSelectedtoGroup1Click);
    menu->addDivider();
    addMenuEntry(menu, window, "TimerStatus1", "Timer Status", &TDezi5Frm::TimerStatus1Click);
    menu->addDivider();
    addMenuEntry(menu, window, "DeleteEntrant1", "Delete Entered Entry", &TDezi5Frm::DeleteEntrant1Click);
    connect(m_table, &GridView::cellEdited, window, &TDezi5Frm::EntListComboObjectChange);
    connect(m_table, &GridView::buttonClicked, window, &TDezi5Frm::EntListButtonClick);
    connect(m_table, &GridView::checkBoxToggled, window, &TDezi5Frm::EntListCheckBoxChange);
    // The loop relies on the EntrantColumn values from Start to Dnf being consecutive; every
    // column between them, both ends included, is hidden on this page.
    for (int column = core::EntrantColumn::Start; column <= core::EntrantColumn::Dnf; ++column)
        m_table->setColumnHidden(column, true);

    // The panel starts hidden; its visibility is set from the screen state's groupPanelShown at
    // the end of the constructor, in show and in refreshGroupPanel.
    m_groupPanel = new GroupPanel;
    m_groupPanel->hide();
    connect(m_groupPanel, &GroupPanel::okClicked, window, &TDezi5Frm::GOKBtnClick);
    // Any change of the model's data reaches refreshGroupPanel, not only a session change, so that
    // method filters by the table's stamp.
    connect(m_table->gridModel(), &QAbstractItemModel::dataChanged, this, &EnteredPage::refreshGroupPanel);

    // The switch starts disabled, unchecked and reading "Timer OFF"; showTimerSwitch at the end of
    // the constructor sets it from the clock and the screen state.
    m_timerSwitch = new QPushButton(QStringLiteral("Timer OFF"));
    m_timerSwitch->setObjectName(QStringLiteral("TimerON"));
    m_timerSwitch->setToolTip(QStringLiteral("This will start the timer"));
    m_timerSwitch->setCheckable(true);
    m_timerSwitch->setEnabled(false);
    m_timerSwitch->setMinimumWidth(110);
    // A checkable button toggles itself before clicked reaches the handler; the next
    // showTimerSwitch sets its checked state from the clock again.
    connect(m_timerSwitch, &QPushButton::clicked, window, &TDezi5Frm::TimerONClick);

    auto *panel = new QHBoxLayout;
    panel->addWidget(m_timerSwitch);
    panel->addWidget(systemClock(QStringLiteral("EnteredClock")));
    // The group panel takes the spare width with a stretch of 1, sharing it with the stretch added
    // after it.
    panel->addWidget(m_groupPanel, 1);
    panel->addStretch(1);
    addButton(panel, window, "AddBtn", "Add Entrant", &TDezi5Frm::AddBtnClick);
    // This button runs the same handler as the menu's "Delete Entered Entry".
    addButton(panel, window, "DelEntryBtn", "Delete Entrant", &TDezi5Frm::DeleteEntrant1Click);
    addButton(panel, window, "BackUpBtn", "Backup Tables", &TDezi5Frm::BackUpBtnClick);
    addButton(panel, window, "ExitBtn", "Quit", &TDezi5Frm::ExitBtnClick);
    layOutPage(this, m_table, panel);

    connect(&session, &event::Session::changed, this, &EnteredPage::show);
    connect(&session, &event::Session::startSignalChanged, this, &EnteredPage::showStartBeingMade);
    // The panel starts from the screen state as it stands, since show runs only on later changes.
    m_groupPanel->list()->setChoices(session.screen().groupChoices);
    m_groupPanel->setVisible(session.screen().groupPanelShown);
    m_table->refresh();
    showTimerSwitch();
}

void EnteredPage::show(const event::Changes &changes)
{
    // The grid is refreshed only when the change touches EntList, not on every change of the
    // event.
    if (changes.touches(m_session.event().EntList))
        m_table->refresh();
    // Only a whole change resets the panel's choices and visibility; otherwise the panel's
    // visibility is left to refreshGroupPanel.
    if (changes.whole) {
        m_groupPanel->list()->setChoices(m_session.screen().groupChoices);
        m_groupPanel->setVisible(m_session.screen().groupPanelShown);
    }
    showTimerSwitch();
}

// The row whose START's signal sounds shows FINISH until its START is made; the table itself is
// left alone, so that a command made meanwhile takes nothing of that START into its record.
void EnteredPage::showStartBeingMade()
{
    const core::ScreenState &screen = m_session.screen();
    // Whether the signal sounds is decided from the screen state alone; when it does not, an empty
    // caption at row 0, column 0 is passed to the model.
    if (timing::startSignalSounding(screen))
        m_table->gridModel()->showButtonCaption(screen.startPendingRow, core::EntrantColumn::StFin,
                                                QStringLiteral("FINISH"));
    else
        m_table->gridModel()->showButtonCaption(0, 0, {});
}

void EnteredPage::showTimerSwitch()
{
    // Enabled comes from the screen state, while checked and caption come from the clock itself,
    // so a running clock can show a switch that is disabled.
    const bool running = m_session.event().clock.isRunning();
    m_timerSwitch->setEnabled(m_session.screen().timerSwitchEnabled);
    m_timerSwitch->setChecked(running);
    m_timerSwitch->setText(running ? QStringLiteral("Timer ON") : QStringLiteral("Timer OFF"));
    // Switched on, it is green and no longer pressable: its text stays black and bold, so that it
    // reads at a glance rather than greyed out.
    // Every change of the event passes here: a style sheet set again polishes the switch again.
    const QString style = running ? QStringLiteral("QPushButton { background-color: rgb(0, 255, 0); "
                                                   "color: black; font-weight: bold; }")
                                  : QString();
    // Comparing first sets the sheet only when it differs, for example once when the clock starts
    // and once when it stops.
    if (m_timerSwitch->styleSheet() != style)
        m_timerSwitch->setStyleSheet(style);
}

// Order matters: the selection is updated before the list takes its choices, and the stamp is
// taken so that refreshGroupPanel does not rebuild at once. The panel is shown before
// registration::openGroupPanel, and that call's groupPanelShown then decides whether it stays
// visible.
void EnteredPage::openGroupPanel()
{
    const core::Event &event = m_session.event();
    core::ScreenState &screen = m_session.screen();
    registration::UpdateGroupSelection(event, screen);
    m_groupPanel->list()->setChoices(screen.groupChoices);
    m_groupPanelStamp = event.EntList.stamp();
    m_groupPanel->show();
    registration::openGroupPanel(event, screen, m_session.prompter());
    m_groupPanel->setVisible(screen.groupPanelShown);
}

void EnteredPage::readGroupTicks()
{
    // The list writes the operator's ticks into the screen state's groupChoices.
    m_groupPanel->list()->readTicks(m_session.screen().groupChoices);
}

void EnteredPage::refreshGroupPanel()
{
    // Every refresh of the Entered view comes here; the list is made again only when the table
    // changed since it was last made.
    const core::Event &event = m_session.event();
    core::ScreenState &screen = m_session.screen();
    // Visibility follows the screen state on every call, even when the list is not rebuilt.
    m_groupPanel->setVisible(screen.groupPanelShown);
    // Hidden, or the stamp is unchanged since the list was last made: there is nothing to rebuild.
    if (!screen.groupPanelShown || event.EntList.stamp() == m_groupPanelStamp)
        return;
    m_groupPanelStamp = event.EntList.stamp();
    // Ticks are read back before the selection is refreshed, so the refreshed choices start from
    // what the operator ticked; the list then shows them.
    m_groupPanel->list()->readTicks(screen.groupChoices);
    registration::refreshGroupSelection(event, screen);
    m_groupPanel->list()->setChoices(screen.groupChoices);
}
