// The participant pages of the main window: Entered, Pre-Entry List, Started and Finished,
// each a table over the event's data with its bottom panel of buttons.

#include "TDezi5Frm.h"
#include "core/ParticipantTables.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"

#include <QAction>
#include <QDateTime>
#include <QHBoxLayout>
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
    for (int column : {EntrantColumn::Start, EntrantColumn::Finish, EntrantColumn::Time, EntrantColumn::DobYr,
                       EntrantColumn::PCode, EntrantColumn::GrpNo})
        model->setColumnAlignment(column, Qt::AlignRight);
    for (int column : {EntrantColumn::Dnf, EntrantColumn::Course, EntrantColumn::Gender, EntrantColumn::Club})
        model->setColumnAlignment(column, Qt::AlignHCenter);
    model->setColumnAlignment(EntrantColumn::Extra, extraColumn);
}

GridView *participantView(Grid &grid, const QString &objectName, Qt::Alignment extraColumn)
{
    auto *view = new GridView(grid);
    view->setObjectName(objectName);
    alignParticipantColumns(view, extraColumn);
    return view;
}

QLineEdit *surnameFinder(const QString &objectName)
{
    auto *find = new QLineEdit;
    find->setObjectName(objectName);
    find->setPlaceholderText(QStringLiteral("Find a Surname"));
    find->setMaximumWidth(240);
    return find;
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

void TDezi5Frm::addTimerStatusMenu(GridView *view)
{
    auto *status = new QAction(QStringLiteral("Timer Status"), view);
    status->setObjectName(QStringLiteral("TimerStatus1"));
    connect(status, &QAction::triggered, this, &TDezi5Frm::TimerStatus1Click);
    view->addAction(status);
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QWidget *TDezi5Frm::buildEnteredPage()
{
    m_entered = participantView(m_event.EntList, QStringLiteral("EntList"), Qt::AlignHCenter);
    addTimerStatusMenu(m_entered);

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
    panel->addStretch(1);
    panel->addWidget(pageButton(QStringLiteral("AddBtn"), QStringLiteral("Add Entrant")));
    panel->addWidget(pageButton(QStringLiteral("DelEntryBtn"), QStringLiteral("Delete Entrant")));
    panel->addWidget(pageButton(QStringLiteral("BackUpBtn"), QStringLiteral("Backup Tables")));
    QPushButton *quit = pageButton(QStringLiteral("ExitBtn"), QStringLiteral("Quit"));
    connect(quit, &QPushButton::clicked, this, &TDezi5Frm::ExitBtnClick);
    panel->addWidget(quit);
    return pageOf(m_entered, panel);
}

QWidget *TDezi5Frm::buildPreEntryPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PreEntryPage"));
    return page;
}

QWidget *TDezi5Frm::buildStartedPage()
{
    m_started = participantView(m_event.StartList, QStringLiteral("StartList"), Qt::AlignLeft);
    addTimerStatusMenu(m_started);
    m_scratchPad = new GridView(m_event.FinTble);
    m_scratchPad->setObjectName(QStringLiteral("FinTble"));
    m_scratchPad->setMaximumWidth(320);
    m_scratchPad->setColumnWidth(0, 90);
    m_scratchPad->setColumnWidth(1, 200);

    auto *tables = new QWidget;
    auto *tablesLayout = new QHBoxLayout(tables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->addWidget(m_started, 1);
    tablesLayout->addWidget(m_scratchPad);

    QWidget *clock = systemClock();
    clock->setObjectName(QStringLiteral("StartedClock"));
    auto *panel = new QHBoxLayout;
    panel->addWidget(clock);
    panel->addStretch(1);
    panel->addWidget(pageButton(QStringLiteral("FnshrBtn"), QStringLiteral("Finish Time to ScratchPad")));
    panel->addWidget(pageButton(QStringLiteral("UpFinBtn"), QStringLiteral("Confirm Finishers")));
    panel->addWidget(pageButton(QStringLiteral("BUT02Btn"), QStringLiteral("Backup Tables")));
    return pageOf(tables, panel, surnameFinder(QStringLiteral("StartFind")));
}

QWidget *TDezi5Frm::buildFinishedPage()
{
    m_finished = participantView(m_event.FinList, QStringLiteral("FinList"), Qt::AlignLeft);
    auto *panel = new QHBoxLayout;
    panel->addStretch(1);
    panel->addWidget(pageButton(QStringLiteral("ResBtn"), QStringLiteral("Produce Results")));
    panel->addWidget(pageButton(QStringLiteral("NomadsBtn"), QStringLiteral("Who is OUT")));
    panel->addWidget(pageButton(QStringLiteral("AdvGlowButton3"), QStringLiteral("Backup Tables")));
    QPushButton *quit = pageButton(QStringLiteral("AdvGlowButton2"), QStringLiteral("Quit"));
    connect(quit, &QPushButton::clicked, this, &TDezi5Frm::ExitBtnClick);
    panel->addWidget(quit);
    return pageOf(m_finished, panel, surnameFinder(QStringLiteral("FinFind")));
}
