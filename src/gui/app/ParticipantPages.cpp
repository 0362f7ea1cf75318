/*
 * Builds the main window's table pages: Entered, PreEntry, Started with its scratch pad, and
 * Finished. Each constructor makes views over one of the event's tables, gives them a menu and a
 * bottom row of buttons that call the window's handlers, and sends typed cells either to the
 * window or to typeIntoCell. Each page follows the session's change notices and refreshes the
 * views whose tables changed. EnteredPage also keeps the group panel and the timer switch in step
 * with the screen state, and rebuilds the group list only when the Entered table's stamp has moved
 * since it was last built. The helpers in the unnamed namespace fix the window type as TDezi5Frm.
 */
#include "ParticipantPages.h"

#include "PageParts.h"
#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Starting.h"
#include "gui/registration/CheckedDropDown.h"
#include "gui/registration/GroupPanel.h"
#include "gui/ui/ColumnFitter.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/TableMenu.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Participant tables show their columns aligned by what they hold.
GridView *participantView(const core::Grid &grid, const QString &objectName, Qt::Alignment extraColumn)
{
    // Time, year, code and number columns are right-aligned and short code-like columns centred;
    // only the Extra column's alignment differs between pages (Entered centres it, Started and
    // Finished align it left).
    auto *view = new GridView(grid);
    view->setObjectName(objectName);
    GridModel *model = view->gridModel();
    for (int column : {core::EntrantColumn::Start, core::EntrantColumn::Finish, core::EntrantColumn::Time,
                       core::EntrantColumn::DobYr, core::EntrantColumn::PCode, core::EntrantColumn::GrpNo})
        model->setColumnAlignment(column, Qt::AlignRight);
    for (int column : {core::EntrantColumn::Dnf, core::EntrantColumn::Course, core::EntrantColumn::Gender,
                       core::EntrantColumn::Club})
        model->setColumnAlignment(column, Qt::AlignHCenter);
    model->setColumnAlignment(core::EntrantColumn::Extra, extraColumn);
    // Surname and FirstName are the columns handed to the ColumnFitter.
    new ColumnFitter(view, {core::EntrantColumn::Surname, core::EntrantColumn::FirstName});
    return view;
}

// The table gets stretch 1 and so takes all spare height; the widget below it is optional, and the
// button row goes last.
void layOutPage(QWidget *page, QWidget *table, QLayout *bottomPanel, QWidget *belowTable = nullptr)
{
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(table, 1);
    if (belowTable)
        layout->addWidget(belowTable);
    layout->addLayout(bottomPanel);
}

// The window is the connection's context, so a click stops reaching the handler once the window is
// deleted.
template<typename Handler>
void addButton(QBoxLayout *panel, TDezi5Frm *window, const char *name, const char *caption, Handler handler)
{
    QPushButton *button = pageButton(QLatin1String(name), QLatin1String(caption));
    QObject::connect(button, &QPushButton::clicked, window, handler);
    panel->addWidget(button);
}

template<typename Handler>
void addMenuEntry(TableMenu *menu, TDezi5Frm *window, const char *name, const char *caption, Handler handler)
{
    // Same as addButton, but for a menu entry's triggered signal.
    QObject::connect(menuEntry(menu, QLatin1String(name), QLatin1String(caption)), &QAction::triggered, window,
                     handler);
}

} // namespace

// The session is kept by reference because show, the group panel methods and showTimerSwitch read
// it long after construction.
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
    // Unlike the other pages, the Entered table's typed cells, buttons and check boxes all go to
    // the window's own handlers, not to typeIntoCell.
    connect(m_table, &GridView::cellEdited, window, &TDezi5Frm::EntListComboObjectChange);
    connect(m_table, &GridView::buttonClicked, window, &TDezi5Frm::EntListButtonClick);
    connect(m_table, &GridView::checkBoxToggled, window, &TDezi5Frm::EntListCheckBoxChange);
    // Every column from Start through Dnf is hidden; the loop relies on those columns being
    // numbered one after another in EntrantColumn.
    for (int column = core::EntrantColumn::Start; column <= core::EntrantColumn::Dnf; ++column)
        m_table->setColumnHidden(column, true);

    // The group panel starts hidden; the screen state decides below whether it shows.
    m_groupPanel = new GroupPanel;
    m_groupPanel->hide();
    connect(m_groupPanel, &GroupPanel::okClicked, window, &TDezi5Frm::GOKBtnClick);
    // Each dataChanged of the Entered model, that is each refresh of the table, calls
    // refreshGroupPanel, which decides from the stamp whether the list must be rebuilt.
    connect(m_table->gridModel(), &QAbstractItemModel::dataChanged, this, &EnteredPage::refreshGroupPanel);

    m_timerSwitch = new QPushButton(QStringLiteral("Timer OFF"));
    m_timerSwitch->setObjectName(QStringLiteral("TimerON"));
    m_timerSwitch->setToolTip(QStringLiteral("This will start the timer"));
    // The switch starts disabled and unchecked; showTimerSwitch sets it from the screen state and
    // the race clock.
    m_timerSwitch->setCheckable(true);
    m_timerSwitch->setEnabled(false);
    m_timerSwitch->setMinimumWidth(110);
    connect(m_timerSwitch, &QPushButton::clicked, window, &TDezi5Frm::TimerONClick);

    auto *panel = new QHBoxLayout;
    panel->addWidget(m_timerSwitch);
    panel->addWidget(systemClock(QStringLiteral("EnteredClock")));
    panel->addWidget(m_groupPanel, 1);
    panel->addStretch(1);
    addButton(panel, window, "AddBtn", "Add Entrant", &TDezi5Frm::AddBtnClick);
    addButton(panel, window, "DelEntryBtn", "Delete Entrant", &TDezi5Frm::DeleteEntrant1Click);
    addButton(panel, window, "BackUpBtn", "Backup Tables", &TDezi5Frm::BackUpBtnClick);
    addButton(panel, window, "ExitBtn", "Quit", &TDezi5Frm::ExitBtnClick);
    layOutPage(this, m_table, panel);

    // Every session change calls show; a change of the start signal only retitles a button,
    // through showStartBeingMade.
    connect(&session, &event::Session::changed, this, &EnteredPage::show);
    connect(&session, &event::Session::startSignalChanged, this, &EnteredPage::showStartBeingMade);
    // Choices and visibility are read once from the screen state here; afterwards only a whole
    // change in show reads them again.
    m_groupPanel->list()->setChoices(session.screen().groupChoices);
    m_groupPanel->setVisible(session.screen().groupPanelShown);
    m_table->refresh();
    showTimerSwitch();
}

void EnteredPage::show(const event::Changes &changes)
{
    // The table is refreshed only when the change touched EntList; the timer switch is set on
    // every change, since the clock can start or stop without EntList changing.
    if (changes.touches(m_session.event().EntList))
        m_table->refresh();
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
    // The row comes from screen.startPendingRow, and FINISH is shown on its StFin button while the
    // signal sounds.
    if (timing::startSignalSounding(screen))
        m_table->gridModel()->showButtonCaption(screen.startPendingRow, core::EntrantColumn::StFin,
                                                QStringLiteral("FINISH"));
    else
        m_table->gridModel()->showButtonCaption(0, 0, {});
}

void EnteredPage::showTimerSwitch()
{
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
    // Comparing first means an unchanged style is never set again, so the switch is not polished
    // on every change of the event.
    if (m_timerSwitch->styleSheet() != style)
        m_timerSwitch->setStyleSheet(style);
}

// The order matters: the selection is brought up to date and shown, the stamp is noted so
// refreshGroupPanel does not rebuild the list at once, the panel is shown, and then
// registration::openGroupPanel sets screen.groupPanelShown, which the panel's visibility follows.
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

// Copies the ticks the operator set in the list back into screen.groupChoices.
void EnteredPage::readGroupTicks()
{
    m_groupPanel->list()->readTicks(m_session.screen().groupChoices);
}

void EnteredPage::refreshGroupPanel()
{
    // Every refresh of the Entered view comes here; the list is made again only when the table
    // changed since it was last made.
    const core::Event &event = m_session.event();
    core::ScreenState &screen = m_session.screen();
    m_groupPanel->setVisible(screen.groupPanelShown);
    // Example: when EntList's stamp still equals the one noted at the last build, only visibility
    // is set; after an edit of EntList the stamps differ, so the list's ticks are read first and
    // survive the rebuild by refreshGroupSelection.
    if (!screen.groupPanelShown || event.EntList.stamp() == m_groupPanelStamp)
        return;
    m_groupPanelStamp = event.EntList.stamp();
    m_groupPanel->list()->readTicks(screen.groupChoices);
    registration::refreshGroupSelection(event, screen);
    m_groupPanel->list()->setChoices(screen.groupChoices);
}

// The pre-entries table uses a plain GridView with no column alignments or menu.
PreEntryPage::PreEntryPage(event::Session &session, TDezi5Frm *window)
{
    m_table = new GridView(session.event().PrentTbl);
    m_table->setObjectName(QStringLiteral("PrentTbl"));
    // For the PreEntries slot typeIntoCell runs neither the course nor the participant check, so
    // typed text goes straight to a command.
    takeTypedCells(session, m_table, core::TableSlot::PreEntries);
    auto *panel = new QHBoxLayout;
    panel->addStretch(1);
    addButton(panel, window, "InitBtn", "Show Club Initials", &TDezi5Frm::InitBtnClick);
    addButton(panel, window, "LoadBtn", "Load Names to Start List", &TDezi5Frm::LoadBtnClick);
    layOutPage(this, m_table, panel);
    followChanges(session, this, {m_table});
    m_table->refresh();
}

StartedPage::StartedPage(event::Session &session, TDezi5Frm *window)
{
    // The Started page shows the StartList view and the scratch pad (FinTble) side by side.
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
    // Buttons and check boxes of StartList go to the window; typed cells go to typeIntoCell as the
    // Started slot.
    connect(m_table, &GridView::buttonClicked, window, &TDezi5Frm::StartListButtonClick);
    connect(m_table, &GridView::checkBoxToggled, window, &TDezi5Frm::StartListCheckBoxChange);
    takeTypedCells(session, m_table, core::TableSlot::Started);

    m_scratchPad = new GridView(session.event().FinTble);
    m_scratchPad->setToolTip(QStringLiteral("Select the Finisher - Click the 2nd cell"));
    // Typed cells of the scratch pad go to the window's FinTbleComboChange, not to typeIntoCell.
    connect(m_scratchPad, &GridView::cellEdited, window, &TDezi5Frm::FinTbleComboChange);
    m_scratchPad->setObjectName(QStringLiteral("FinTble"));
    // The pad is at most 320 pixels wide: its first column is fixed at 90 and the last stretches
    // over what is left.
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
    // These two buttons are built with pageButton rather than addButton so that they can carry
    // tooltips.
    QPushButton *toPad = pageButton(QStringLiteral("FnshrBtn"), QStringLiteral("Finish Time to ScratchPad (F9)"));
    toPad->setToolTip(QStringLiteral("Click this if the person is not recognisable"));
    connect(toPad, &QPushButton::clicked, window, &TDezi5Frm::FnshrBtnClick);
    panel->addWidget(toPad);
    QPushButton *confirm = pageButton(QStringLiteral("UpFinBtn"), QStringLiteral("Confirm Finishers"));
    confirm->setToolTip(QStringLiteral("Move Finishers to Finish Table"));
    connect(confirm, &QPushButton::clicked, window, &TDezi5Frm::UpFinBtnClick);
    panel->addWidget(confirm);
    addButton(panel, window, "BUT02Btn", "Backup Tables", &TDezi5Frm::BackUpBtnClick);
    layOutPage(this, tables, panel, surnameFinder(QStringLiteral("StartFind"), m_table));
    // One subscription watches both tables; a change to either one refreshes only that view.
    followChanges(session, this, {m_table, m_scratchPad});
    m_table->refresh();
    m_scratchPad->refresh();
}

FinishedPage::FinishedPage(event::Session &session, TDezi5Frm *window)
{
    // The Finished page: FinList with its Extra column left-aligned, a menu in two columns, and
    // buttons for results, who is out, backup and quitting.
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
    // Finished is a participant slot, so typed times are checked before a command is made.
    takeTypedCells(session, m_table, core::TableSlot::Finished);
    auto *panel = new QHBoxLayout;
    panel->addStretch(1);
    addButton(panel, window, "ResBtn", "Produce Results", &TDezi5Frm::ResBtnClick);
    addButton(panel, window, "NomadsBtn", "Who is OUT", &TDezi5Frm::NomadsBtnClick);
    addButton(panel, window, "AdvGlowButton3", "Backup Tables", &TDezi5Frm::BackUpBtnClick);
    addButton(panel, window, "AdvGlowButton2", "Quit", &TDezi5Frm::ExitBtnClick);
    layOutPage(this, m_table, panel, surnameFinder(QStringLiteral("FinFind"), m_table));
    followChanges(session, this, {m_table});
    // The view is filled once here; afterwards only changes touching FinList refresh it.
    m_table->refresh();
}
