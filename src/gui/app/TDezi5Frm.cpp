#include "TDezi5Frm.h"
#include "engine/core/ParticipantTables.h"

#include "HelpKey.h"
#include "HelpWindow.h"
#include "SecondaryWindows.h"
#include "SplashPanel.h"
#include "engine/event/EventSetup.h"
#include "engine/event/ProgramFolderLock.h"
#include "engine/event/Quit.h"
#include "engine/event/Startup.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/Recovery.h"
#include "engine/timing/TimerSwitch.h"
#include "gui/ui/DialogLook.h"
#include "gui/ui/GridView.h"
#include "gui/ui/QtPrompter.h"
#include "gui/ui/TonePlayer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>

TDezi5Frm::TDezi5Frm(const QString &programDir, core::Prompter *prompter, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TDezi5Frm"));
    setWindowTitle(core::ScreenState::programCaption);
    if (!prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    new HelpKey([this] { HelpBtnClick(); }, this);
    // Finish Time to ScratchPad from the keyboard, on whichever page is in front.
    auto *padKey = new QShortcut(QKeySequence(Qt::Key_F9), this);
    padKey->setObjectName(QStringLiteral("FnshrKey"));
    connect(padKey, &QShortcut::activated, this, &TDezi5Frm::FnshrKeyPress);
    m_windows = std::make_unique<SecondaryWindows>(this, programDir, *m_prompter);
    m_startSignal = std::make_unique<TonePlayer>();
    m_finishBeep = std::make_unique<TonePlayer>();

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_pages->addTab(buildEventDetailsPage(), QStringLiteral("Event Details"));
    // The participant pages are hidden until the event starts: they are built when first needed.
    for (const QString &caption : {m_run.screen.captions.entered, QStringLiteral("Pre-Entry List"),
                                   m_run.screen.captions.started, m_run.screen.captions.finished})
        m_pages->addTab(new QWidget, caption);
    connect(m_pages, &QTabWidget::currentChanged, this, &TDezi5Frm::buildParticipantPages);
    setCentralWidget(m_pages);
    createCommandBar();
    resize(firstSize());

    // Nothing of the folder is touched before it is this run's own.
    m_folderLock = event::lockProgramFolder(programDir, *m_prompter);
    m_startedUp = m_folderLock && event::startUp(m_run, programDir, *m_prompter);
    if (!m_startedUp)
        return;

    DialogLook::StyleMessageDialog();
    for (Page page : {EnteredPage, PreEntryPage, StartedPage, FinishedPage})
        m_pages->setTabVisible(page, false);
    connectDetailsEditing();
    showDetails();
    showPickLists();
    showEventState();
    m_splash->setVersion(QStringLiteral(QUILLFEN_VERSION));
    m_run.event.writtenByThisVersion = false;

    journal::KeptBeside kept;
    const bool recovered = journal::offerRecovery(m_run, *m_prompter, QDateTime::currentDateTime(), &kept);
    if (recovered)
        showRecovered();
    startHistory(kept);
    startJournal(recovered);
    applyRecoveredInputs(kept);
}

QSize TDezi5Frm::firstSize() const
{
    // The size the pages were laid out for, on a screen that has room for it; on a laptop's
    // screen, whatever its desktop panel and the window's title bar leave of it.
    const QSize designed(1200, 760);
    const QScreen *screen = this->screen();
    if (!screen)
        return designed;
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize room = screen->availableGeometry().size() - QSize(0, titleBar);
    return designed.boundedTo(room).expandedTo(minimumSizeHint());
}

TDezi5Frm::~TDezi5Frm()
{
    // Only a Quit that went through ends the journal (in closeEvent): a window that goes without
    // one, as when the start-up could not go on, leaves its event to be offered at the next start.
    closeJournal();
    // The pages and windows show the event's data, so they go before it does.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void TDezi5Frm::showEventState()
{
    setWindowTitle(m_run.screen.caption);
    m_pages->setTabText(EnteredPage, m_run.screen.captions.entered);
    m_pages->setTabText(StartedPage, m_run.screen.captions.started);
    m_pages->setTabText(FinishedPage, m_run.screen.captions.finished);
    m_courseTable->refresh();
    if (!m_entered) // the participant pages are not built yet, and show it all once they are
        return;
    m_timerSwitch->setEnabled(m_run.screen.timerSwitchEnabled);
    const bool running = m_run.event.clock.isRunning();
    m_timerSwitch->setChecked(running);
    m_timerSwitch->setText(running ? QStringLiteral("Timer ON") : QStringLiteral("Timer OFF"));
    m_timerSwitch->setStyleSheet(running ? QStringLiteral("background-color: rgb(0, 255, 0);") : QString());
    for (GridView *view : {m_entered, m_started, m_finished, m_scratchPad})
        view->refresh();
}

void TDezi5Frm::StartBtnClick()
{
    runCommand(QStringLiteral("Start Event"), [&]() -> CommandText {
        const bool opened = event::startEvent(m_run, *m_prompter);
        for (core::Grid *table : {&m_run.event.EntList, &m_run.event.StartList, &m_run.event.FinList})
            table->setColumnItems(core::EntrantColumn::Course, m_run.screen.entrantCourses);
        if (opened) {
            for (Page page : {EnteredPage, StartedPage, FinishedPage})
                m_pages->setTabVisible(page, true);
            m_pages->setCurrentIndex(EnteredPage);
        }
        showEventState();
        return {{}, m_run.event.fileRoot};
    });
}

void TDezi5Frm::EvTypSelExit()
{
    runCommand(QStringLiteral("Event Details"), [&]() -> CommandText {
        event::takeEventType(m_run.event, m_run.paths, m_eventType->currentIndex());
        showDetails();
        return {QStringLiteral("Event Type"), core::EventDetails::eventTypes.value(m_run.event.details.eventType)};
    });
}

void TDezi5Frm::NumCsChange(int courses)
{
    runCommand(QStringLiteral("Event Details"), [&]() -> CommandText {
        event::setCourseCount(m_run.event, courses);
        m_courseTable->refresh();
        return {QStringLiteral("No. of Courses"), QString::number(m_run.event.details.numberOfCourses)};
    });
}

void TDezi5Frm::OrgNExit()
{
    event::offerOrganiserAsSetter(m_run.event);
    showDetails();
    detailTyped(QStringLiteral("Setter"), m_run.event.details.setter);
}

void TDezi5Frm::AddP1BtnClick()
{
    runCommand(QStringLiteral("Add Organiser"), [&]() -> CommandText {
        event::addOrganiser(m_run.event, m_run.screen.pickLists);
        showPickLists();
        return {{}, m_run.event.details.organiser};
    });
}

void TDezi5Frm::AddP2BtnClick()
{
    runCommand(QStringLiteral("Add Setter"), [&]() -> CommandText {
        event::addSetter(m_run.event, m_run.screen.pickLists);
        showPickLists();
        return {{}, m_run.event.details.setter};
    });
}

// The timer is never taken back: the race clock runs on whatever is undone.
void TDezi5Frm::TimerONClick()
{
    runCommand(
        QStringLiteral("Timer ON"),
        [&]() -> CommandText {
            timing::switchTimerOn(m_run.event, m_run.screen, *m_prompter);
            showEventState();
            return {{}, m_run.event.clock.SWstarted()};
        },
        command::History::Undoable::No);
}

void TDezi5Frm::TimerStatus1Click()
{
    timing::showTimerStatus(m_run.event, *m_prompter);
}

void TDezi5Frm::ExitBtnClick()
{
    close();
}

void TDezi5Frm::HelpBtnClick()
{
    if (!m_help)
        m_help = new HelpWindow(this);
    m_help->showIntroduction();
}

void TDezi5Frm::DismissBtnClick()
{
    m_splash->hide();
}

void TDezi5Frm::closeEvent(QCloseEvent *event)
{
    if (m_startedUp && !m_quitConfirmed && !event::quitProgram(m_run, *m_prompter)) {
        event->ignore();
        return;
    }
    // A window closed before its start-up went through has run no event to its end.
    if (m_startedUp) {
        m_quitConfirmed = true;
        endJournal();
    }
    event->accept();
    QApplication::quit();
}
