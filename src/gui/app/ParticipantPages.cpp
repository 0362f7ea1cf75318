// The participant pages of the main window: Entered, Pre-Entry List, Started and Finished,
// each a table over the event's data with its bottom panel of buttons.

#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"
#include "engine/timing/Finishing.h"
#include "gui/registration/CheckedDropDown.h"
#include "gui/registration/GroupPanel.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"
#include "gui/ui/TableMenu.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Participant tables show their columns aligned by what they hold.
void alignParticipantColumns(GridView *view, Qt::Alignment extraColumn)
{
    GridModel *model = view->gridModel();
    for (int column : {core::EntrantColumn::Start, core::EntrantColumn::Finish, core::EntrantColumn::Time,
                       core::EntrantColumn::DobYr, core::EntrantColumn::PCode, core::EntrantColumn::GrpNo})
        model->setColumnAlignment(column, Qt::AlignRight);
    for (int column : {core::EntrantColumn::Dnf, core::EntrantColumn::Course, core::EntrantColumn::Gender,
                       core::EntrantColumn::Club})
        model->setColumnAlignment(column, Qt::AlignHCenter);
    model->setColumnAlignment(core::EntrantColumn::Extra, extraColumn);
}

GridView *participantView(core::Grid &grid, const QString &objectName, Qt::Alignment extraColumn)
{
    auto *view = new GridView(grid);
    view->setObjectName(objectName);
    alignParticipantColumns(view, extraColumn);
    return view;
}

QWidget *pageOf(QWidget *table, QLayout *bottomPanel, QWidget *belowTable = nullptr)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(table, 1);
    if (belowTable)
        layout->addWidget(belowTable);
    layout->addLayout(bottomPanel);
    return page;
}

} // namespace

void TDezi5Frm::buildParticipantPages()
{
    if (m_entered)
        return;
    const std::pair<Page, QWidget *> pages[] = {{EnteredPage, buildEnteredPage()},
                                                {PreEntryPage, buildPreEntryPage()},
                                                {StartedPage, buildStartedPage()},
                                                {FinishedPage, buildFinishedPage()}};
    for (const auto &[page, content] : pages) {
        auto *layout = new QVBoxLayout(m_pages->widget(page));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    for (int column = core::EntrantColumn::Start; column <= core::EntrantColumn::Dnf; ++column)
        m_entered->setColumnHidden(column, true);
    m_groupPanel->list()->setChoices(m_run.screen.groupChoices);
    m_groupPanel->setVisible(m_run.screen.groupPanelShown);
    m_preEntries->refresh();
    showEventState();
}

QWidget *TDezi5Frm::systemClock()
{
    auto *clock = new QLabel;
    const auto tick = [clock] {
        clock->setText(QStringLiteral("System Time: ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    };
    tick();
    auto *timer = new QTimer(clock);
    connect(timer, &QTimer::timeout, clock, tick);
    timer->start(1000);
    return clock;
}

QWidget *TDezi5Frm::surnameFinder(const QString &objectName, GridView *view)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Find a Surname")));
    auto *find = new QLineEdit;
    find->setObjectName(objectName);
    find->setMaximumWidth(240);
    layout->addWidget(find);
    layout->addStretch(1);
    connect(find, &QLineEdit::textChanged, view, [view](const QString &text) {
        const int row = text.isEmpty() ? -1 : timing::findSurname(view->gridModel()->grid(), text);
        if (row >= 0) {
            view->setCurrentCell(core::EntrantColumn::Surname, row);
            view->scrollTo(view->currentIndex());
        }
    });
    return box;
}

QAction *TDezi5Frm::menuEntry(TableMenu *menu, const QString &objectName, const QString &caption)
{
    auto *action = new QAction(caption, menu);
    action->setObjectName(objectName);
    menu->addEntry(action);
    return action;
}

void TDezi5Frm::addTimerStatusEntry(TableMenu *menu)
{
    connect(menuEntry(menu, QStringLiteral("TimerStatus1"), QStringLiteral("Timer Status")), &QAction::triggered, this,
            &TDezi5Frm::TimerStatus1Click);
}

QWidget *TDezi5Frm::buildEnteredPage()
{
    m_entered = participantView(m_run.event.EntList, QStringLiteral("EntList"), Qt::AlignHCenter);
    auto *enteredMenu = new TableMenu(m_entered, QStringLiteral("Entered Table Menu"));
    connect(menuEntry(enteredMenu, QStringLiteral("ResetSSIstatus1"), QStringLiteral("Reset SST status")),
            &QAction::triggered, this, &TDezi5Frm::ResetSSIstatus1Click);
    enteredMenu->addDivider();
    connect(menuEntry(enteredMenu, QStringLiteral("SetasGroup1"), QStringLiteral("Set as Group")), &QAction::triggered,
            this, &TDezi5Frm::SetasGroup1Click);
    connect(menuEntry(enteredMenu, QStringLiteral("AddSelectedtoGroup1"), QStringLiteral("Add Selected to Group")),
            &QAction::triggered, this, &TDezi5Frm::AddSelectedtoGroup1Click);
    enteredMenu->addDivider();
    addTimerStatusEntry(enteredMenu);
    enteredMenu->addDivider();
    connect(menuEntry(enteredMenu, QStringLiteral("DeleteEntrant1"), QStringLiteral("Delete Entered Entry")),
            &QAction::triggered, this, &TDezi5Frm::DeleteEntrant1Click);
    connect(m_entered, &GridView::cellEdited, this, &TDezi5Frm::EntListComboObjectChange);
    connect(m_entered, &GridView::buttonClicked, this, &TDezi5Frm::EntListButtonClick);
    connect(m_entered, &GridView::checkBoxToggled, this, &TDezi5Frm::EntListCheckBoxChange);

    m_groupPanel = new GroupPanel;
    m_groupPanel->hide();
    connect(m_groupPanel, &GroupPanel::okClicked, this, &TDezi5Frm::GOKBtnClick);
    connect(m_entered->gridModel(), &QAbstractItemModel::dataChanged, this, &TDezi5Frm::refreshGroupPanel);
    connect(m_entered->gridModel(), &QAbstractItemModel::dataChanged, this, &TDezi5Frm::refreshGroupPanel);

    m_timerSwitch = new QPushButton(QStringLiteral("Timer OFF"));
    m_timerSwitch->setObjectName(QStringLiteral("TimerON"));
    m_timerSwitch->setToolTip(QStringLiteral("This will start the timer"));
    m_timerSwitch->setCheckable(true);
    m_timerSwitch->setEnabled(false);
    m_timerSwitch->setMinimumWidth(110);
    connect(m_timerSwitch, &QPushButton::clicked, this, &TDezi5Frm::TimerONClick);

    QWidget *clock = systemClock();
    clock->setObjectName(QStringLiteral("EnteredClock"));
    auto *panel = new QHBoxLayout;
    panel->addWidget(m_timerSwitch);
    panel->addWidget(clock);
    panel->addWidget(m_groupPanel, 1);
    panel->addStretch(1);
    QPushButton *add = pageButton(QStringLiteral("AddBtn"), QStringLiteral("Add Entrant"));
    connect(add, &QPushButton::clicked, this, &TDezi5Frm::AddBtnClick);
    panel->addWidget(add);
    QPushButton *remove = pageButton(QStringLiteral("DelEntryBtn"), QStringLiteral("Delete Entrant"));
    connect(remove, &QPushButton::clicked, this, &TDezi5Frm::DeleteEntrant1Click);
    panel->addWidget(remove);
    QPushButton *backup = pageButton(QStringLiteral("BackUpBtn"), QStringLiteral("Backup Tables"));
    connect(backup, &QPushButton::clicked, this, &TDezi5Frm::BackUpBtnClick);
    panel->addWidget(backup);
    QPushButton *quit = pageButton(QStringLiteral("ExitBtn"), QStringLiteral("Quit"));
    connect(quit, &QPushButton::clicked, this, &TDezi5Frm::ExitBtnClick);
    panel->addWidget(quit);
    return pageOf(m_entered, panel);
}

QWidget *TDezi5Frm::buildPreEntryPage()
{
    m_preEntries = new GridView(m_run.event.PrentTbl);
    m_preEntries->setObjectName(QStringLiteral("PrentTbl"));
    auto *panel = new QHBoxLayout;
    panel->addStretch(1);
    QPushButton *initials = pageButton(QStringLiteral("InitBtn"), QStringLiteral("Show Club Initials"));
    connect(initials, &QPushButton::clicked, this, &TDezi5Frm::InitBtnClick);
    panel->addWidget(initials);
    QPushButton *load = pageButton(QStringLiteral("LoadBtn"), QStringLiteral("Load Names to Start List"));
    connect(load, &QPushButton::clicked, this, &TDezi5Frm::LoadBtnClick);
    panel->addWidget(load);
    return pageOf(m_preEntries, panel);
}

QWidget *TDezi5Frm::buildStartedPage()
{
    m_started = participantView(m_run.event.StartList, QStringLiteral("StartList"), Qt::AlignLeft);
    buildStartedMenu();
    connect(m_started, &GridView::buttonClicked, this, &TDezi5Frm::StartListButtonClick);
    connect(m_started, &GridView::checkBoxToggled, this, &TDezi5Frm::StartListCheckBoxChange);
    connect(m_started, &GridView::cellEdited, this,
            [this](int column, int row) { recordTypedCell(m_started, column, row); });
    m_scratchPad = new GridView(m_run.event.FinTble);
    m_scratchPad->setToolTip(QStringLiteral("Select the Finisher - Click the 2nd cell"));
    connect(m_scratchPad, &GridView::cellEdited, this, &TDezi5Frm::FinTbleComboChange);
    m_scratchPad->setObjectName(QStringLiteral("FinTble"));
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
    tablesLayout->addWidget(m_started, 1);
    tablesLayout->addWidget(pad);

    QWidget *clock = systemClock();
    clock->setObjectName(QStringLiteral("StartedClock"));
    auto *panel = new QHBoxLayout;
    panel->addWidget(clock);
    panel->addStretch(1);
    QPushButton *toPad = pageButton(QStringLiteral("FnshrBtn"), QStringLiteral("Finish Time to ScratchPad (F9)"));
    toPad->setToolTip(QStringLiteral("Click this if the person is not recognisable"));
    connect(toPad, &QPushButton::clicked, this, &TDezi5Frm::FnshrBtnClick);
    panel->addWidget(toPad);
    QPushButton *confirm = pageButton(QStringLiteral("UpFinBtn"), QStringLiteral("Confirm Finishers"));
    confirm->setToolTip(QStringLiteral("Move Finishers to Finish Table"));
    connect(confirm, &QPushButton::clicked, this, &TDezi5Frm::UpFinBtnClick);
    panel->addWidget(confirm);
    QPushButton *backup = pageButton(QStringLiteral("BUT02Btn"), QStringLiteral("Backup Tables"));
    connect(backup, &QPushButton::clicked, this, &TDezi5Frm::BackUpBtnClick);
    panel->addWidget(backup);
    return pageOf(tables, panel, surnameFinder(QStringLiteral("StartFind"), m_started));
}

QWidget *TDezi5Frm::buildFinishedPage()
{
    m_finished = participantView(m_run.event.FinList, QStringLiteral("FinList"), Qt::AlignLeft);
    buildFinishedMenu();
    connect(m_finished, &GridView::cellEdited, this,
            [this](int column, int row) { recordTypedCell(m_finished, column, row); });
    auto *panel = new QHBoxLayout;
    panel->addStretch(1);
    QPushButton *results = pageButton(QStringLiteral("ResBtn"), QStringLiteral("Produce Results"));
    connect(results, &QPushButton::clicked, this, &TDezi5Frm::ResBtnClick);
    panel->addWidget(results);
    QPushButton *stillOut = pageButton(QStringLiteral("NomadsBtn"), QStringLiteral("Who is OUT"));
    connect(stillOut, &QPushButton::clicked, this, &TDezi5Frm::NomadsBtnClick);
    panel->addWidget(stillOut);
    QPushButton *backup = pageButton(QStringLiteral("AdvGlowButton3"), QStringLiteral("Backup Tables"));
    connect(backup, &QPushButton::clicked, this, &TDezi5Frm::BackUpBtnClick);
    panel->addWidget(backup);
    QPushButton *quit = pageButton(QStringLiteral("AdvGlowButton2"), QStringLiteral("Quit"));
    connect(quit, &QPushButton::clicked, this, &TDezi5Frm::ExitBtnClick);
    panel->addWidget(quit);
    return pageOf(m_finished, panel, surnameFinder(QStringLiteral("FinFind"), m_finished));
}

void TDezi5Frm::buildStartedMenu()
{
    auto *menu = new TableMenu(m_started, QStringLiteral("Started Table Menu"));
    connect(menuEntry(menu, QStringLiteral("ResettoEntrylevel1"), QStringLiteral("Reset to Entry level")),
            &QAction::triggered, this, &TDezi5Frm::ResettoEntrylevel1Click);
    connect(menuEntry(menu, QStringLiteral("ResettoStartedlevel1"), QStringLiteral("Reset to Started Status")),
            &QAction::triggered, this, &TDezi5Frm::ResettoStartedlevel1Click);
    connect(menuEntry(menu, QStringLiteral("RecalculateTimetaken1"), QStringLiteral("Recalculate Time")),
            &QAction::triggered, this, &TDezi5Frm::RecalculateStartedTime);
    menu->addDivider();
    addTimerStatusEntry(menu);
    menu->addDivider();
    connect(menuEntry(menu, QStringLiteral("CalculateOTimefromTime1"), QStringLiteral("Convert Time to O-Time")),
            &QAction::triggered, this, &TDezi5Frm::CalculateOTimefromTime1Click);
    connect(menuEntry(menu, QStringLiteral("PasteTimefromClipboard1"), QStringLiteral("Paste Calculated O-Time")),
            &QAction::triggered, this, &TDezi5Frm::PasteStartedTime);
}

void TDezi5Frm::buildFinishedMenu()
{
    auto *menu = new TableMenu(m_finished, QString());
    connect(menuEntry(menu, QStringLiteral("ResetFin"), QStringLiteral("Reset to Started Level")), &QAction::triggered,
            this, &TDezi5Frm::ResetFinClick);
    connect(menuEntry(menu, QStringLiteral("RecalculateTimetaken2"), QStringLiteral("Recalculate Time taken")),
            &QAction::triggered, this, &TDezi5Frm::RecalculateFinishedTime);
    menu->addDivider();
    connect(menuEntry(menu, QStringLiteral("DeleteFinisherEntry1"), QStringLiteral("Delete Finisher Entry")),
            &QAction::triggered, this, &TDezi5Frm::DeleteFinisherEntry1Click);
    menu->startColumn();
    connect(menuEntry(menu, QStringLiteral("HowFastarethey1"), QStringLiteral("How Fast are they")),
            &QAction::triggered, this, &TDezi5Frm::HowFastarethey1Click);
    connect(menuEntry(menu, QStringLiteral("CalculateOTimefromTime2"), QStringLiteral("Calculate O-Time from Time")),
            &QAction::triggered, this, &TDezi5Frm::CalculateOTimefromTime1Click);
    connect(menuEntry(menu, QStringLiteral("PasteTimefromClipboard2"), QStringLiteral("Paste Time from Clipboard")),
            &QAction::triggered, this, &TDezi5Frm::PasteFinishedTime);
}
