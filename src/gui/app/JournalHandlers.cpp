// The main window's side of the journal: recording after every piece of work, showing a
// recovered event, and telling the operator that the computer slept.

#include "TDezi5Frm.h"
#include "engine/core/Prompter.h"
#include "engine/journal/EventJournal.h"
#include "gui/live/LivePanel.h"
#include "gui/registration/CheckedDropDown.h"
#include "gui/registration/GroupPanel.h"
#include "gui/ui/GridView.h"

#include <QAbstractEventDispatcher>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

namespace {

// Rounds to the nearest second, then drops the seconds once an hour is reached: 3,725,400 ms gives
// 3725 s, shown as "1 h 2 min"; 125,499 ms gives 125 s, shown as "2 min 5 s".
QString sleepLength(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    if (hours > 0)
        return QStringLiteral("%1 h %2 min").arg(hours).arg(minutes);
    return QStringLiteral("%1 min %2 s").arg(minutes).arg(seconds % 60);
}

} // namespace

void TDezi5Frm::startJournal(bool recovered)
{
    // The journal lives in the backup folder and is tagged as recovered or fresh; a first record
    // is written at once so it holds the event as it stands.
    m_journal =
        std::make_unique<journal::EventJournal>(m_run.paths.backupFolder, QDateTime::currentDateTime(),
                                                recovered ? QStringLiteral("recovered") : QStringLiteral("fresh"));
    recordInJournal();
    // Every handler, dialog and tone's end returns to the event loop before it waits again: the
    // journal is brought up to date there, whatever the work changed.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &TDezi5Frm::recordInJournal);
    // The window owns this one-second timer, which polls m_sleepWatch for a gap in time.
    auto *sleepTimer = new QTimer(this);
    connect(sleepTimer, &QTimer::timeout, this, &TDezi5Frm::lookForSleep);
    sleepTimer->start(1000);
}

// Writes a last record, then ends the journal with end() before releasing it; closeJournal below
// releases it without end(). Both do nothing when no journal is open.
void TDezi5Frm::endJournal()
{
    if (!m_journal)
        return;
    recordInJournal();
    m_journal->end();
    m_journal.reset();
}

void TDezi5Frm::closeJournal()
{
    if (!m_journal)
        return;
    recordInJournal();
    m_journal.reset();
}

void TDezi5Frm::recordInJournal()
{
    // m_recording stops the method from running inside itself, for instance through the
    // aboutToBlock connection while a message waits. While a command is still running
    // (m_commandDepth above zero) nothing is written, so a half-made command never reaches the
    // journal.
    if (!m_journal || m_recording || m_commandDepth > 0)
        return;
    m_recording = true;
    QString error;
    // The journal may ask for the whole history rather than only the lines not yet written; with
    // no history an empty set is passed.
    const journal::EventJournal::HistoryLines lines =
        m_history ? m_history->unwrittenRecords(m_journal->needsWholeHistory()) : journal::EventJournal::HistoryLines();
    const bool recorded =
        m_journal->record(m_run.event, m_run.screen, QDateTime::currentDateTime(), error, lines, m_appliedInputs);
    // Only after a successful record are history lines marked written and applied inputs cleared;
    // after a failure both are kept, so the next try writes them again.
    if (recorded && m_history)
        m_history->markWritten();
    if (recorded)
        m_appliedInputs.clear();
    // The operator hears once that the event is unprotected, and once that it is protected again.
    if (recorded != m_journalFailing) {
        m_recording = false;
        return;
    }
    // Reached only when the state flips: a success while the journal was failing, or a failure
    // while it was working.
    m_journalFailing = !recorded;
    const QString folder = QDir::toNativeSeparators(m_run.paths.backupFolder);
    if (recorded)
        m_prompter->msgDialog(QStringLiteral("Journal"), QStringLiteral("I"),
                              QStringLiteral("The journal is written again in;") + folder +
                                  QStringLiteral(";The event is protected against a crash again"),
                              QStringLiteral("OK"));
    else
        m_prompter->msgDialog(QStringLiteral("Journal"), QStringLiteral("!"),
                              QStringLiteral("The journal cannot be written in;") + folder + u';' + error +
                                  QStringLiteral(";Until it can, the event is not protected against a crash: "
                                                 "the program tries again after every change"),
                              QStringLiteral("OK"));
    m_recording = false;
}

void TDezi5Frm::lookForSleep()
{
    const std::optional<qint64> slept = m_sleepWatch.look();
    // Nothing is said when the race clock is stopped, even if the computer did sleep.
    if (!slept || !m_run.event.clock.isRunning())
        return;
    m_prompter->msgDialog(QStringLiteral("Race Clock"), QStringLiteral("I"),
                          QStringLiteral("The computer slept for %1 while the race clock ran;"
                                         "The race clock counted the time: times taken stay right")
                              .arg(sleepLength(*slept)),
                          QStringLiteral("OK"));
}

// Rebuilds the participant pages and shows every part of m_run.screen. The Entered, Started and
// Finished tabs are shown or hidden together.
void TDezi5Frm::showWholeEvent()
{
    buildParticipantPages();
    showDetails();
    showPickLists();
    for (Page page : {EnteredPage, StartedPage, FinishedPage})
        m_pages->setTabVisible(page, m_run.screen.participantPagesShown);
    m_groupPanel->list()->setChoices(m_run.screen.groupChoices);
    m_groupPanel->setVisible(m_run.screen.groupPanelShown);
    m_preEntries->refresh();
    showEventState();
}

void TDezi5Frm::showRecovered()
{
    // After everything is shown, the Started page is brought forward if the participant pages are
    // visible, and the live panel is switched on again.
    showWholeEvent();
    if (m_run.screen.participantPagesShown)
        m_pages->setCurrentIndex(StartedPage);
    m_livePanel->switchOnAgain();
}
