#include "TDezi5Frm.h"

#include "AnywhereKey.h"
#include "CommandBar.h"
#include "EnteredPage.h"
#include "EventDetailsPage.h"
#include "FinishedPage.h"
#include "HelpWindow.h"
#include "PreEntryPage.h"
#include "SecondaryWindows.h"
#include "SoundWatch.h"
#include "SplashPanel.h"
#include "StartedPage.h"
#include "engine/event/ProgramFolderLock.h"
#include "engine/event/Quit.h"
#include "engine/event/Session.h"
#include "engine/event/Startup.h"
#include "engine/journal/Recovery.h"
#include "engine/setup/DetailsCommands.h"
#include "engine/setup/EventSetup.h"
#include "engine/timing/Starting.h"
#include "engine/timing/TimerSwitch.h"
#include "gui/live/LivePanel.h"
#include "gui/ui/DialogLook.h"
#include "gui/ui/GridView.h"
#include "gui/ui/QtPrompter.h"
#include "gui/ui/TonePlayer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLockFile>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The size the pages were laid out for, on a screen that has room for it; on a laptop's screen,
// whatever its desktop panel and the window's title bar leave of it.
QSize firstSize(const QWidget *window)
{
    const QSize designed(1200, 760);
    const QScreen *screen = window->screen();
    if (!screen)
        return designed;
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize room = screen->availableGeometry().size() - QSize(0, titleBar);
    return designed.boundedTo(room).expandedTo(window->minimumSizeHint());
}

} // namespace

TDezi5Frm::TDezi5Frm(const QString &programDir, core::Prompter *prompter, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TDezi5Frm"));
    setWindowTitle(core::ScreenState::programCaption);
    if (!prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    m_session = std::make_unique<event::Session>(*m_prompter);
    auto startSignal = std::make_unique<TonePlayer>();
    auto finishBeep = std::make_unique<TonePlayer>();
    auto *sound = new SoundWatch(this);
    sound->watch(startSignal.get(), QStringLiteral("start signal"));
    sound->watch(finishBeep.get(), QStringLiteral("finish beep"));
    m_session->setToneOutputs(std::move(startSignal), std::move(finishBeep));
    m_session->holdInputsWhile([this] { return m_questionOpen || QApplication::activeModalWidget() != nullptr; });
    new AnywhereKey(
        Qt::Key_F1, [this](QWidget *where) { showHelpFor(where); }, this);
    // Finish Time to ScratchPad from the keyboard, wherever the operator is: on any page, in a
    // cell being typed into, in a dialog or the help.
    new AnywhereKey(
        Qt::Key_F9, [this](QWidget *) { FnshrBtnClick(); }, this);
    m_windows = std::make_unique<SecondaryWindows>(this, programDir, *m_prompter);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl"));
    m_details = new ::EventDetailsPage(*m_session, this);
    connect(sound, &SoundWatch::warningChanged, m_details, &::EventDetailsPage::showSoundWarning);
    m_pages->addTab(m_details, QStringLiteral("Event Details"));
    // The participant pages are hidden until the event starts: they are built when first needed.
    const core::PageCaptions &captions = m_session->screen().captions;
    for (const QString &caption :
         {captions.entered, QStringLiteral("Pre-Entry List"), captions.started, captions.finished})
        m_pages->addTab(new QWidget, caption);
    connect(m_pages, &QTabWidget::currentChanged, this, &TDezi5Frm::buildParticipantPages);
    setCentralWidget(m_pages);
    m_commandBar = new CommandBar(*m_session, this);
    addShareStatus();
    resize(firstSize(this));
    connect(m_session.get(), &event::Session::changed, this, &TDezi5Frm::showEventState);
    connect(m_session.get(), &event::Session::startSignalChanged, this, &TDezi5Frm::showStartSignalState);

    // Nothing of the folder is touched before it is this run's own.
    m_folderLock = event::lockProgramFolder(programDir, *m_prompter);
    m_startedUp = m_folderLock && m_session->startUp(programDir);
    if (!m_startedUp)
        return;

    DialogLook::StyleMessageDialog();
    for (Page page : {EnteredPage, PreEntryPage, StartedPage, FinishedPage})
        m_pages->setTabVisible(page, false);
    m_details->splash()->setVersion(QStringLiteral(QUILLFEN_VERSION));

    journal::KeptBeside kept;
    const bool recovered = m_session->offerRecovery(kept);
    m_session->begin(recovered, kept);
    shareAgain();
    if (recovered && m_session->screen().participantPagesShown)
        m_pages->setCurrentIndex(StartedPage);
    if (recovered)
        findChild<LivePanel *>()->switchOnAgain();
}

TDezi5Frm::~TDezi5Frm()
{
    // Only a Quit that went through ends the journal (in closeEvent): a window that goes without
    // one, as when the start-up could not go on, leaves its event to be offered at the next start.
    m_session->close();
    // The pages and windows show the event's data, so they go before it does.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

void TDezi5Frm::buildParticipantPages()
{
    if (m_entered)
        return;
    m_entered = new ::EnteredPage(*m_session, this);
    m_preEntries = new ::PreEntryPage(*m_session, this);
    m_started = new ::StartedPage(*m_session, this);
    m_finished = new ::FinishedPage(*m_session, this);
    const std::pair<Page, QWidget *> pages[] = {
        {EnteredPage, m_entered}, {PreEntryPage, m_preEntries}, {StartedPage, m_started}, {FinishedPage, m_finished}};
    for (const auto &[page, content] : pages) {
        auto *layout = new QVBoxLayout(m_pages->widget(page));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
}

void TDezi5Frm::showEventState(const event::Changes &changes)
{
    // A command may show what it did on any of the pages (a restore arms the timer switch).
    const core::ScreenState &screen = m_session->screen();
    if (changes.history || screen.participantPagesShown)
        buildParticipantPages();
    setWindowTitle(screen.caption);
    m_pages->setTabText(EnteredPage, screen.captions.entered);
    m_pages->setTabText(StartedPage, screen.captions.started);
    m_pages->setTabText(FinishedPage, screen.captions.finished);
    for (Page page : {EnteredPage, StartedPage, FinishedPage})
        m_pages->setTabVisible(page, screen.participantPagesShown);
}

void TDezi5Frm::StartBtnClick()
{
    const core::Event &event = m_session->event();
    if (!m_session->perform(setup::startEventCommand(m_session->paths(), core::momentNow(event.clock))).applied())
        return;
    const setup::StartEventReport report = setup::startEventReport(event);
    for (const QString &missing : report.missing)
        m_prompter->msgDialog(QStringLiteral("Incomplete Entry"), QStringLiteral("!"), missing, QStringLiteral("OK"));
    if (report.remindOfTimer)
        m_prompter->msgDialog(QStringLiteral("IMPORTANT"), QStringLiteral("I"),
                              QStringLiteral("Do NOT forget to start the TIMER;The switch is bottom left of window"),
                              QStringLiteral("OK"));
    if (report.pagesOpened)
        m_pages->setCurrentIndex(EnteredPage);
}

void TDezi5Frm::EvTypSelExit()
{
    core::Command chosen;
    chosen.kind = core::CommandKind::EventType;
    chosen.row = m_details->chosenEventType();
    chosen.texts = setup::courseNamesOf(m_session->paths(), chosen.row);
    m_session->perform(chosen);
}

void TDezi5Frm::NumCsChange(int courses)
{
    core::Command count;
    count.kind = core::CommandKind::NumberOfCourses;
    count.row = courses;
    m_session->perform(count);
}

void TDezi5Frm::OrgNExit()
{
    // The Organiser is offered as the Setter too.
    m_session->typeInto(setup::fieldTyped(QStringLiteral("Setter"), m_session->event().details.organiser));
}

void TDezi5Frm::AddP1BtnClick()
{
    m_session->perform(setup::nameAdded(QStringLiteral("Organiser"), m_session->event().details.organiser));
}

void TDezi5Frm::AddP2BtnClick()
{
    m_session->perform(setup::nameAdded(QStringLiteral("Setter"), m_session->event().details.setter));
}

void TDezi5Frm::CommentChange()
{
    m_session->typeInto(setup::fieldTyped(QStringLiteral("Comments"), m_details->commentText()));
}

// The timer is never taken back: the race clock runs on whatever is undone.
void TDezi5Frm::TimerONClick()
{
    const core::RaceClock &clock = m_session->event().clock;
    const bool restart = clock.isRunning();
    if (restart && m_prompter->msgDialog(QStringLiteral("Timer is already running"), QStringLiteral("?"),
                                         QStringLiteral("Do you wish to Restart the Timer"),
                                         QStringLiteral("Restart Cancle")) != u'R')
        return;
    m_session->perform(timing::timerOnCommand(clock, restart), event::Session::Undoable::No);
}

void TDezi5Frm::TimerStatus1Click()
{
    timing::showTimerStatus(m_session->event(), *m_prompter);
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

void TDezi5Frm::showHelpFor(QWidget *where)
{
    if (!m_help)
        m_help = new HelpWindow(this);
    if (where && where->window() == m_help) {
        m_help->raise();
        return;
    }
    // A dialog or secondary window has its own section; the main window, and a message over
    // it, the section of the page in front.
    static const QString pageSections[] = {QStringLiteral("context-1"), QStringLiteral("entering"),
                                           QStringLiteral("pre-entries"), QStringLiteral("timing"),
                                           QStringLiteral("results")};
    m_help->showSection(HelpWindow::sectionOfWindow(where).value_or(pageSections[m_pages->currentIndex()]));
}

void TDezi5Frm::DismissBtnClick()
{
    m_details->splash()->hide();
}

// From the first question of Quit on, phones' presses are refused, so that none is told
// "Recorded" and then lost with the program; a Quit cancelled takes them again.
bool TDezi5Frm::askToQuit()
{
    return m_session->askToQuit(m_windows->staleResultFiles(m_session->event()));
}

void TDezi5Frm::closeEvent(QCloseEvent *event)
{
    if (m_startedUp && !m_quitConfirmed && !askToQuit()) {
        event->ignore();
        return;
    }
    // A window closed before its start-up went through has run no event to its end.
    if (m_startedUp) {
        m_quitConfirmed = true;
        m_session->end();
    }
    event->accept();
    QApplication::quit();
}
