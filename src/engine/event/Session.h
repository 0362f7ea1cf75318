#pragma once

#include "engine/command/History.h"
#include "engine/core/Command.h"
#include "engine/core/RunData.h"
#include "engine/core/SleepWatch.h"
#include "engine/journal/Inbox.h"
#include "engine/share/LogEntry.h"
#include "engine/share/Place.h"
#include "engine/share/Sharing.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace core {
class Prompter;
}
namespace journal {
class EventJournal;
struct KeptBeside;
} // namespace journal
namespace share {
class Link;
}
namespace timing {
class ToneOutput;
}

struct SessionFixture;

namespace event {

// What one change of the event touched, for each view to show only what it must: the tables
// whose rows changed, with the first row of each run, and the fields by their journal names.
// After a recovery, a restart or a file taken in whole, everything counts as changed.
struct Changes
{
    struct Rows
    {
        const core::Grid *table = nullptr;
        int first = 0;
        int before = 0; // rows the run had
        int after = 0;  // rows it has now
    };
    std::vector<Rows> rows;
    std::vector<QByteArray> fields;
    bool whole = false;
    bool history = false; // a line of the event history was added or changed

    bool touches(const core::Grid &table) const;
    bool touchesFields() const { return whole || !fields.empty(); }
    // Whether the field of that journal name changed; a name ending in "." names a group of
    // fields ("pickLists." for every pick list).
    bool touchesField(QByteArrayView name) const;
};

// The one running event: its data, its history, its journal and its inbox. Every change goes
// through here. A command runs whole, one at a time; its record goes into the history and the
// journal at its end, and `changed` tells the views what it touched. An input that carries a moment
// (a START's signal ending, FINISH, a time for the scratch pad, a phone's finish button) takes
// the race clock's time when it arrives and is in the journal's inbox before anything
// acknowledges it; it is applied as its own command, in the order inputs came, as soon as no
// command runs and no question is open.
class Session : public QObject
{
    Q_OBJECT

public:
    explicit Session(core::Prompter &prompter, QObject *parent = nullptr);
    ~Session() override;

    // The views read the event; only commands change it. The window's own state (pages shown,
    // panels open, dialogs' places) is the window's to change.
    const core::RunData &run() const { return m_run; }
    const core::Event &event() const { return m_run.event; }
    core::ScreenState &screen() { return m_run.screen; }
    const core::ScreenState &screen() const { return m_run.screen; }
    const core::RunPaths &paths() const { return m_run.paths; }
    core::Prompter &prompter() { return m_prompter; }
    const command::History *history() const { return m_history.get(); }
    const journal::EventJournal *journal() const { return m_journal.get(); }

    // Where the start signal and the finish beep sound (tests give their own).
    void setToneOutputs(std::unique_ptr<timing::ToneOutput> startSignal,
                        std::unique_ptr<timing::ToneOutput> finishBeep);
    // How the session tells that the computer slept (tests give their own clocks).
    void setSleepWatch(const core::SleepWatch &watch) { m_sleepWatch = watch; }

    // The start-up on the program directory: the configuration and the member list read into the
    // run; false when the program cannot go on. Then the offer to recover an event a journal left.
    bool startUp(const QString &programDir);
    bool offerRecovery(journal::KeptBeside &kept);
    // Quit's questions; true when the operator confirmed, and the race clock is stopped. While they
    // are open, phones' presses are refused ("the timing laptop is closing"), so that none is told
    // "Recorded" and then lost with the program; a Quit cancelled takes them again.
    bool askToQuit(const QStringList &staleResultFiles);

    // The run's history and journal begin once the start-up (and any recovery) went through;
    // inputs a recovered journal had not applied are applied then, with their own times, and
    // that journal is put aside once this run's journal holds the event and those inputs. A
    // session may also run without a journal, to measure or check what it does by itself.
    enum class Journal { Kept, NotKept };
    void begin(bool recovered, const journal::KeptBeside &kept, Journal journal = Journal::Kept);
    // Quit: every input received is applied, the journal records what is left and is marked
    // ended (left open, to be offered at the next start, while an input still waits, or a command
    // of a shared event waits for its log). Without a
    // Quit (the window went another way), it is closed as it stands, to be offered at the next
    // start.
    void end();
    void close();

    using Undoable = command::History::Undoable;
    // The one way the operator changes the event: a command, its questions asked already, applied
    // whole and recorded with its value. While another command runs or a question is open it is
    // not applied. One that no longer fits the event (its participant went, or finished
    // meanwhile) changes nothing, and the operator is told why.
    core::Applied perform(const core::Command &command, Undoable undoable = Undoable::Yes);
    // A keystroke into a field of the event details, as its command (EventDetails with the field and
    // its whole new text): the keystrokes into one field make one line of the history.
    void typeInto(const core::Command &keystroke);
    // Undo or Redo of the last command, once the operator said so.
    void stepThroughHistory(command::Record::Kind kind);
    // Whether a command runs (or its question is open): no other command starts meanwhile.
    bool busy() const;
    // A question the window puts outside any command (a dialog of its own) holds the inputs too:
    // they are applied once it is closed.
    void holdInputsWhile(std::function<bool()> questionOpen) { m_questionOpen = std::move(questionOpen); }

    // START on an Entered row: checked and marked, and its start signal sounds. The row is
    // started when its signal has ended, as an input of its own.
    bool start(int enteredRow);
    // FINISH on a Started row, "Finish Time to ScratchPad" and a phone's finish button: the race
    // clock is read now and the input is in the journal before this returns. A phone is told
    // of a press only when this gives no error. A time for the scratch pad (F9 from any window) is
    // taken even while a command or its question is open, and a short beep says so. FINISH's
    // question ("Replace Finish Time?") is asked before its input is received, and the answer goes
    // into its command: inputs wait while it is open, and the input is applied before them.
    void finish(int startedRow);
    void finishToScratchPad();
    bool phoneFinish(const QString &phone, QString &time, QString &error);
    // Tells of a sleep of the computer while the race clock ran, once for each.
    void lookForSleep();

    // Shares the event through a database: publishes this one, or joins the one there (its
    // identity) in place of this one. False, with the reason, when the database cannot take it.
    // From then on every command goes into the event's log, and every station's commands are
    // applied in the log's order; a dropped link leaves the station working alone until it is back.
    bool shareEvent(const share::Settings &settings, share::Role role, const QString &event, QString &error);
    // At start-up: the shared event the journal recovered, linked again when the configuration
    // names the same database and station. False when the journal holds no such event.
    bool shareAgain(const share::Settings &settings);
    const share::LinkState &linkState() const { return m_linkState; }
    // The commands of this station the shared event refused once the log's order was known.
    const std::vector<share::Refusal> &refusals() const { return m_refusals; }
    const std::optional<share::Place> &place() const { return m_place; }
    // This computer's time of day, which the offset to the server's clock is measured against
    // (tests give a clock that runs ahead).
    void setLocalClock(std::function<QDateTime()> clock) { m_localClock = std::move(clock); }

signals:
    void changed(const event::Changes &what);
    void linkChanged();
    void refused(const share::Refusal &refusal);
    // A START's signal began or ended: the view shows which row is being started.
    void startSignalChanged();

private:
    // Tests and benchmarks set their fixtures up in the run itself.
    friend struct ::SessionFixture;
    // While the program asks whether to quit, phones' presses are refused; the operator's own
    // inputs are taken as ever, and applied before the journal ends.
    void setClosing(bool closing) { m_closing = closing; }
    struct Arrived
    {
        journal::Input input;
        qint64 inboxEntry = 0;
        quint64 order = 0;     // when it came, among the inputs of this run
        bool recovered = true; // from a journal, rather than pressed in this run
    };
    bool receive(const core::Command &command, const QString &source, QString &error);
    // Applies a command and records it, or tells the operator why it changed nothing.
    core::Applied applyAndRecord(const core::Command &command, Undoable undoable);
    bool inputsHeld() const;
    // Applies the inputs that came before a press on that row, and finds the row again after them.
    std::optional<int> afterWaitingInputs(const core::Grid &table, int row);
    void applyWaitingInputs();
    void apply(const Arrived &input);
    void tellOfDamagedInputs(int damaged);
    void putRecoveredJournalAside();
    void startHistory(const journal::KeptBeside &recovered);
    // Undo or Redo once the operator said so: its record, or none.
    const command::Record *askAndStep(command::Record::Kind kind);
    void keepUnnamedChanges();
    void recordCommand(const QString &name, const core::Applied &applied, Undoable undoable,
                       const core::Command &command);
    void tellRefusal(const QString &name, const core::Applied &applied);
    void tell(const command::Record *record, bool whole = false);
    void recordInJournal();

    // A shared event (SessionSharing.cpp).
    struct Pending
    {
        qint64 number = 0;
        core::Command command;
        QString name;
        QString participants;
        QDateTime made;
        bool handed = false; // to the link, in this run
    };
    void linkTo(const share::Place &place);
    void takeArrived(const share::LogEntries &entries);
    void applyLog();
    bool applyLogEntry(const share::LogEntry &entry);
    // Applies a command of the log (or this station's own again) and records it with its origin:
    // its record, or none, with why when it no longer fits.
    const command::Record *recordFromLog(const core::Command &command, const QString &station, qint64 number,
                                         const QDateTime &when, QString &refusal);
    const command::Record *stepByOrigin(const core::Command &step, const QString &station, qint64 number,
                                        const QDateTime &when, QString &refusal);
    const command::Record *stepShared(command::Record::Kind kind, const command::Record &target);
    void rebuildPending();
    // Readies this station's command for the log before it is applied: its number, and the
    // identities it gives from this station's own range.
    void readyForLog(core::Command &command);
    // This station's command as it was applied and recorded (none when it changed nothing): it
    // waits for the log with its number, in the same journal record as its change.
    void keepForLog(const core::Command *command, const core::Applied &applied, const QString &name);
    void sendWaiting();
    void listRefusal(const Pending &pending, const QString &station, const QString &reason);
    void keepPlace();
    void setLink(bool up, const QStringList &stations);

    core::RunData m_run;
    core::Prompter &m_prompter;
    std::unique_ptr<timing::ToneOutput> m_startSignal;
    std::unique_ptr<timing::ToneOutput> m_finishBeep;
    std::unique_ptr<command::History> m_history;
    std::unique_ptr<journal::EventJournal> m_journal;
    core::SleepWatch m_sleepWatch;
    int m_commandDepth = 0;
    int m_questionDepth = 0; // a question of an input is open: inputs wait, commands may run
    quint64 m_arrivals = 0;
    bool m_recording = false;
    bool m_journalFailing = false;
    bool m_closing = false;
    std::deque<Arrived> m_waiting;       // inputs in the inbox, in the order they came
    std::vector<qint64> m_appliedInputs; // inbox entries applied since the journal last recorded
    std::function<bool()> m_questionOpen;
    QString m_recoveredJournal; // the journal recovered from, until this run's journal holds the event
    QTimer m_inputWait;         // looks again while a question of the window's holds inputs
    QTimer m_sleepTimer;

    std::optional<share::Place> m_place;
    std::unique_ptr<share::Link> m_link;
    std::function<QDateTime()> m_localClock = [] { return QDateTime::currentDateTime(); };
    std::shared_ptr<std::atomic<qint64>> m_serverOffsetMs; // the reference clock against this computer's
    bool m_offsetKnown = false;
    std::deque<Pending> m_pending; // this station's commands the log has not brought back yet
    size_t m_confirmedRecords = 0; // the history's length when the event stood as the log's entries made it
    share::LogEntries m_logWaiting;
    share::LinkState m_linkState;
    std::vector<share::Refusal> m_refusals;
};

} // namespace event
