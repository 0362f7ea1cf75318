#include "Session.h"

#include "CommandApply.h"
#include "engine/command/HistoryTable.h"
#include "engine/command/RecordBytes.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/Recovery.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"

#include <QAbstractEventDispatcher>
#include <QDir>

#include <algorithm>
#include <iterator>
#include <utility>

namespace event {

namespace {

QString sleepLength(qint64 ms)
{
    const qint64 seconds = (ms + 500) / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    if (hours > 0)
        return QStringLiteral("%1 h %2 min").arg(hours).arg(minutes);
    return QStringLiteral("%1 min %2 s").arg(minutes).arg(seconds % 60);
}

// A finish as the history tells it: "10:34:12 → 34:12".
QString finishText(const core::Grid &table, int row)
{
    const QString finish = table.cell(core::EntrantColumn::Finish, row);
    return finish.isEmpty() ? QString()
                            : finish + QStringLiteral(" \u2192 ") + table.cell(core::EntrantColumn::Time, row);
}

// The row an input names: by its identity while the run lasts; after a recovery, which gives rows
// new identities, the one data row the history's name for the participant fits.
std::optional<int> namedRow(const core::Grid &table, quint64 rowId, const QString &participant)
{
    if (rowId != 0)
        return table.rowOfId(rowId);
    std::optional<int> found;
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row) {
        if (table.isBlankRow(row) || core::participantOf(table, row) != participant)
            continue;
        if (found)
            return std::nullopt; // two of that name: neither is taken for the other
        found = row;
    }
    return found;
}

// Holds inputs back while the session does something of its own that may ask the operator.
class Holding
{
public:
    explicit Holding(int &depth) : m_depth(depth) { ++m_depth; }
    ~Holding() { --m_depth; }
    Holding(const Holding &) = delete;
    Holding &operator=(const Holding &) = delete;

private:
    int &m_depth;
};

} // namespace

bool Changes::touchesField(QByteArrayView name) const
{
    const bool group = name.endsWith('.');
    return whole || std::any_of(fields.begin(), fields.end(), [name, group](const QByteArray &field) {
               return group ? field.startsWith(name) : field == name;
           });
}

bool Changes::touches(const core::Grid &table) const
{
    if (whole)
        return true;
    for (const Rows &run : rows)
        if (run.table == &table)
            return true;
    return false;
}

// How often inputs held by a question outside any command look whether it has closed.
constexpr int HeldInputRetryMs = 200;

Session::Session(core::Prompter &prompter, QObject *parent) : QObject(parent), m_prompter(prompter)
{
    m_inputWait.setInterval(HeldInputRetryMs);
    m_inputWait.setSingleShot(true);
    connect(&m_inputWait, &QTimer::timeout, this, &Session::applyWaitingInputs);
    m_sleepTimer.setInterval(1000);
    connect(&m_sleepTimer, &QTimer::timeout, this, &Session::lookForSleep);
}

Session::~Session()
{
    close();
}

void Session::setToneOutputs(std::unique_ptr<timing::ToneOutput> startSignal,
                             std::unique_ptr<timing::ToneOutput> finishBeep)
{
    m_startSignal = std::move(startSignal);
    m_finishBeep = std::move(finishBeep);
}

void Session::begin(bool recovered, const journal::KeptBeside &kept, Journal journal)
{
    // What the recovery has to tell is told while the journal it came from is still where it
    // was: a kill meanwhile finds that journal at the next start, which offers the event again
    // and tells the same.
    // Participants of an event recorded before identities were kept get theirs before the history
    // begins.
    core::giveIdentities(m_run.event);
    startHistory(kept);
    tellOfDamagedInputs(kept.damagedInputs);
    for (const journal::Input &input : kept.inputs)
        m_waiting.push_back({input, 0, 0});
    m_recoveredJournal = kept.journal;
    if (journal == Journal::Kept)
        m_journal =
            std::make_unique<journal::EventJournal>(m_run.paths.backupFolder, QDateTime::currentDateTime(),
                                                    recovered ? QStringLiteral("recovered") : QStringLiteral("fresh"));
    recordInJournal();
    // The inputs a recovered journal had not applied are in the new journal's inbox too, until
    // each is applied.
    for (Arrived &waiting : m_waiting) {
        QString error;
        if (m_journal)
            waiting.inboxEntry = m_journal->receive(waiting.input, error).value_or(0);
    }
    putRecoveredJournalAside();
    // Every change goes through a command and is recorded at its end. What a view changes beside
    // them (the window's state: a page shown, a panel opened) is recorded whenever the program
    // has done its work and waits, so that a crash never loses it.
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &Session::recordInJournal);
    m_sleepTimer.start();
    applyWaitingInputs();
    tell(nullptr, true);
}

void Session::end()
{
    if (!m_journal)
        return;
    // Every input received is applied and in the journal before it is marked ended; one that
    // cannot be applied now leaves it open, so that the next start offers the event with it.
    applyWaitingInputs();
    recordInJournal();
    if (m_waiting.empty())
        m_journal->end();
    m_journal.reset();
}

void Session::close()
{
    if (!m_journal)
        return;
    recordInJournal();
    m_journal.reset();
}

// A recovered history is kept as far as it reads whole. Where part of it was lost, the tables
// hold changes its records do not tell, so Undo reaches only what is done from now.
void Session::startHistory(const journal::KeptBeside &recovered)
{
    m_history = std::make_unique<command::History>(m_run);
    std::vector<command::Record> records;
    for (const QByteArray &line : recovered.historyLines) {
        std::optional<command::Record> record = command::recordFromBytes(line);
        if (!record)
            break;
        records.push_back(std::move(*record));
    }
    QString problem = recovered.historyProblem;
    if (problem.isEmpty() && records.size() != recovered.historyLines.size())
        problem = QStringLiteral("The event history cannot be read to its end");
    if (!m_history->takeRecords(std::move(records), problem.isEmpty() ? command::History::Reach::AsBefore
                                                                      : command::History::Reach::FromNow))
        problem = QStringLiteral("The event history cannot be read");
    if (!problem.isEmpty())
        m_prompter.msgDialog(QStringLiteral("Recover Event"), QStringLiteral("!"),
                             problem + QStringLiteral(";The event is recovered whole; ") +
                                 (m_history->records().empty()
                                      ? QStringLiteral("its history starts afresh")
                                      : QStringLiteral("its history keeps what was read before that")) +
                                 QStringLiteral(", and Undo reaches only what is done from now"),
                             QStringLiteral("OK"));
}

bool Session::busy() const
{
    return m_commandDepth > 0 || m_recording;
}

bool Session::inputsHeld() const
{
    return busy() || (m_questionOpen && m_questionOpen());
}

void Session::keepUnnamedChanges()
{
    // What changed since the last command and is no part of this one stays apart from it, and is
    // in the journal before the command begins, so that a kill inside the command recovers the
    // event as it stood just before it.
    if (m_history && m_history->keepUnnamedChanges(QDateTime::currentDateTime()))
        recordInJournal();
}

bool Session::perform(const QString &name, const Work &work, Undoable undoable, Edit edit)
{
    if (busy())
        return false;
    // A view's edit already made belongs to this command, so nothing may come before it. Inputs
    // still waiting follow the command: the rows it names were taken as they stand now.
    if (edit == Edit::NotYetMade)
        keepUnnamedChanges();
    Said said;
    {
        const Holding holding(m_commandDepth);
        said = work();
        core::giveIdentities(m_run.event);
    }
    recordCommand(name, said, undoable);
    applyWaitingInputs();
    return true;
}

core::Applied Session::perform(const core::Command &command, Undoable undoable)
{
    if (busy())
        return core::Applied::refused(QStringLiteral("another command is under way"));
    keepUnnamedChanges();
    core::Applied applied;
    {
        const Holding holding(m_commandDepth);
        applied = applyCommand(m_run.event, m_run.screen, command);
    }
    const QString name = applied.name.isEmpty() ? core::commandName(command.kind) : applied.name;
    if (applied.applied())
        recordCommand(name, {applied.participants, applied.description}, undoable, command);
    else
        tellRefusal(name, applied);
    applyWaitingInputs();
    return applied;
}

void Session::tellRefusal(const QString &name, const core::Applied &applied)
{
    const Holding holding(m_commandDepth);
    m_prompter.msgDialog(name, QStringLiteral("!"), applied.refusal + QStringLiteral(";Nothing was changed"),
                         QStringLiteral("OK"));
}

void Session::recordCommand(const QString &name, const Said &said, Undoable undoable,
                            std::optional<core::Command> command)
{
    const command::Record *record = m_history
                                        ? m_history->record(name, said.participants, said.description,
                                                            QDateTime::currentDateTime(), undoable, std::move(command))
                                        : nullptr;
    recordInJournal();
    tell(record);
}

void Session::typeInto(const core::Command &keystroke)
{
    if (busy())
        return;
    core::Applied applied;
    {
        const Holding holding(m_commandDepth);
        applied = applyCommand(m_run.event, m_run.screen, keystroke);
    }
    const QString name = core::commandName(keystroke.kind);
    if (!applied.applied()) {
        tellRefusal(name, applied);
        return;
    }
    const command::Record *record = m_history ? m_history->recordTyping(name, applied.participants, applied.description,
                                                                        QDateTime::currentDateTime(), keystroke)
                                              : nullptr;
    tell(record);
}

// Undo and Redo name the command and its time, and go ahead only when the operator says so.
void Session::stepThroughHistory(command::Record::Kind kind)
{
    if (!m_history || busy())
        return;
    applyWaitingInputs();
    const command::Record *record = nullptr;
    {
        const Holding holding(m_commandDepth);
        record = askAndStep(kind);
    }
    recordInJournal();
    tell(record, record != nullptr);
    applyWaitingInputs();
}

const command::Record *Session::askAndStep(command::Record::Kind kind)
{
    const bool undo = kind == command::Record::Kind::Undo;
    if (timing::startSignalSounding(m_run.screen)) {
        m_prompter.notice(QStringLiteral("Wait until the start signal has ended"));
        return nullptr;
    }
    m_history->keepUnnamedChanges(QDateTime::currentDateTime());
    const command::Record *target = undo ? m_history->toUndo() : m_history->toRedo();
    if (!target)
        return nullptr;
    const QString step = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
    const QString what = target->participants.isEmpty() ? target->name : target->name + u' ' + target->participants;
    if (m_prompter.msgDialog(step, QStringLiteral("?"),
                             step + u' ' + what + QStringLiteral(" at ") +
                                 target->timeOfDay.toString(QStringLiteral("HH:mm:ss")) + u'?',
                             step + QStringLiteral(" Cancel")) != step.front())
        return nullptr;
    const QDateTime now = QDateTime::currentDateTime();
    const command::Record *record = undo ? m_history->undo(now) : m_history->redo(now);
    if (!record) {
        m_prompter.msgDialog(
            step, QStringLiteral("!"),
            what + (undo ? QStringLiteral(" cannot be taken back") : QStringLiteral(" cannot be made again")) +
                QStringLiteral(": its record no longer fits the event;The event is kept as it is, "
                               "and %1 reaches no further")
                    .arg(step),
            QStringLiteral("OK"));
        return nullptr;
    }
    // The group panel's lines are tied to their rows again, as after a recovery.
    registration::tieGroupSelectionToRows(m_run.event, m_run.screen);
    return record;
}

bool Session::start(int enteredRow)
{
    if (busy())
        return false;
    const core::Grid &entered = m_run.event.EntList;
    const std::optional<int> row = afterWaitingInputs(entered, enteredRow);
    if (!row)
        return false;
    keepUnnamedChanges();
    const QString participant = core::participantOf(entered, *row);
    bool begun = false;
    {
        const Holding holding(m_commandDepth);
        begun = timing::beginStart(
            m_run.event, m_run.screen, *row, m_prompter, *m_startSignal,
            [this, participant, rowId = entered.rowId(*row)](const std::optional<QString> &start) {
                QString error;
                receive({journal::InputKind::startSignalEnded, start.value_or(QString()), participant}, rowId, error);
                applyWaitingInputs();
            });
    }
    if (begun)
        emit startSignalChanged();
    applyWaitingInputs();
    return begun;
}

void Session::finish(int startedRow)
{
    if (busy())
        return;
    // Inputs that came before the press go first; those that come while the operator is asked
    // came after it.
    const core::Grid &started = m_run.event.StartList;
    const std::optional<int> row = afterWaitingInputs(started, startedRow);
    if (!row)
        return;
    const auto cameBefore = qsizetype(m_waiting.size());
    std::optional<QString> time;
    {
        const Holding holding(m_commandDepth);
        time = timing::askFinish(m_run.event, *row, m_prompter);
    }
    QString error;
    if (time &&
        receive({journal::InputKind::finish, *time, core::participantOf(started, *row)}, started.rowId(*row), error))
        std::rotate(m_waiting.begin() + cameBefore, std::prev(m_waiting.end()), m_waiting.end());
    applyWaitingInputs();
}

void Session::finishToScratchPad()
{
    // The clock is read at the key, before anything that waits is applied: a question that input
    // asks must not make the time late. Pressed inside a question, the time waits in the inbox
    // like a phone's press.
    std::optional<QString> time;
    {
        const Holding holding(m_commandDepth);
        time = timing::clockTimeOrReport(m_run.event, m_prompter);
    }
    QString error;
    if (time && receive({journal::InputKind::padFinish, *time, {}}, 0, error) && !m_finishBeep->isPlaying())
        m_finishBeep->play(timing::timeTakenSteps(), {});
    applyWaitingInputs();
}

std::optional<int> Session::afterWaitingInputs(const core::Grid &table, int row)
{
    const quint64 pressed = table.rowId(row);
    applyWaitingInputs();
    return table.rowOfId(pressed);
}

bool Session::phoneFinish(const QString &phone, QString &time, QString &error)
{
    if (m_closing) {
        error = QStringLiteral("the timing laptop is closing");
        return false;
    }
    if (!m_run.event.clock.isRunning()) {
        error = QStringLiteral("the race clock is not running");
        return false;
    }
    const std::optional<QString> now = m_run.event.clock.ReadClockTime();
    if (!now) {
        error = QStringLiteral("the race clock has run for 24 hours or more");
        return false;
    }
    // The phone hears "Recorded" only once the press is in the journal: a kill a moment later,
    // even while a question keeps it off the pad, recovers it.
    QString problem;
    if (!receive({journal::InputKind::phoneFinish, *now, phone}, 0, problem)) {
        error = QStringLiteral("the laptop cannot keep it safe (%1)").arg(problem);
        return false;
    }
    time = *now;
    applyWaitingInputs();
    return true;
}

// An input is in the journal's inbox before it is applied. The operator's own input is applied
// even where the journal cannot be written (the operator has been told the event is unprotected);
// a phone's is refused, so that its official notes the time by hand.
bool Session::receive(journal::Input input, quint64 rowId, QString &error)
{
    const std::optional<qint64> entry = m_journal ? m_journal->receive(input, error) : std::nullopt;
    if (!entry && input.kind == journal::InputKind::phoneFinish)
        return false;
    m_waiting.push_back({std::move(input), entry.value_or(0), rowId});
    return true;
}

void Session::applyWaitingInputs()
{
    // One input at a time, each a command of its own; one that comes while they are applied
    // joins the end of the line.
    while (!m_waiting.empty() && !busy()) {
        if (inputsHeld()) {
            m_inputWait.start();
            return;
        }
        const Arrived input = std::move(m_waiting.front());
        m_waiting.pop_front();
        apply(input);
    }
}

void Session::apply(const Arrived &arrived)
{
    keepUnnamedChanges();
    const journal::Input &input = arrived.input;
    QString name;
    Said said;
    {
        const Holding holding(m_commandDepth);
        if (arrived.inboxEntry != 0)
            m_appliedInputs.push_back(arrived.inboxEntry);
        core::Event &event = m_run.event;
        if (input.kind == journal::InputKind::startSignalEnded) {
            name = QStringLiteral("START");
            const std::optional<int> row = namedRow(event.EntList, arrived.rowId, input.source);
            m_run.screen.startPending = false;
            m_run.screen.startPendingRow = 0;
            emit startSignalChanged();
            if (!row) {
                m_prompter.msgDialog(QStringLiteral("START"), QStringLiteral("!"),
                                     QStringLiteral("%1 is not started: no one entry of that name is left to "
                                                    "start (it was deleted or changed while the start signal "
                                                    "sounded, or two share the name);Nothing was changed")
                                         .arg(input.source),
                                     QStringLiteral("OK"));
            } else {
                said = {input.source, core::withCourse(event.EntList, *row, input.time)};
                m_run.screen.startPendingRow = event.EntList.rowId(*row);
                timing::completeStart(event, m_run.screen, m_prompter,
                                      input.time.isEmpty() ? std::nullopt : std::optional<QString>(input.time));
            }
        } else if (input.kind == journal::InputKind::finish) {
            name = QStringLiteral("FINISH");
            const std::optional<int> row = namedRow(event.StartList, arrived.rowId, input.source);
            if (!row) {
                m_prompter.msgDialog(QStringLiteral("FINISH"), QStringLiteral("!"),
                                     QStringLiteral("The finish %1 of %2 is not recorded: no one entry of that "
                                                    "name is in the %3 table;Put the time on the scratch pad by hand")
                                         .arg(input.time, input.source, m_run.screen.captions.started),
                                     QStringLiteral("OK"));
            } else if (timing::finishOrKeepOnPad(event, *row, input.time, m_prompter)) {
                if (arrived.rowId != 0) // a finish recovered from the journal beeped when it was pressed
                    timing::soundFinishBeep(event, *m_finishBeep);
                said = {input.source, core::withCourse(event.StartList, *row, finishText(event.StartList, *row))};
            } else {
                // The row could not take it: the time went onto the pad, and the history says so.
                name = QStringLiteral("Finish Time to ScratchPad");
                said = {input.source, input.time + QStringLiteral(", the Start being no time of day")};
            }
        } else {
            name = QStringLiteral("Finish Time to ScratchPad");
            timing::putTimeOnScratchPad(event, input.time);
            said = {{},
                    input.kind == journal::InputKind::phoneFinish
                        ? input.time + QStringLiteral(" from a phone at ") + input.source
                        : input.time};
        }
    }
    recordCommand(name, said, Undoable::Yes);
}

void Session::tellOfDamagedInputs(int damaged)
{
    if (damaged > 0)
        m_prompter.msgDialog(QStringLiteral("Recover Event"), QStringLiteral("!"),
                             QStringLiteral("%1 times pressed before the program stopped are damaged in the "
                                            "journal and cannot be applied;Put them on the scratch pad by hand")
                                 .arg(damaged),
                             QStringLiteral("OK"));
}

// The journal a recovery came from goes aside only once this run's journal holds the event and
// every input that journal had not applied: until then a kill leaves it to be offered again.
void Session::putRecoveredJournalAside()
{
    if (m_recoveredJournal.isEmpty() || !m_journal || m_journalFailing ||
        std::any_of(m_waiting.begin(), m_waiting.end(), [](const Arrived &input) { return input.inboxEntry == 0; }))
        return;
    journal::putAsideRecovered(std::exchange(m_recoveredJournal, QString()), m_prompter, QDateTime::currentDateTime());
}

void Session::tell(const command::Record *record, bool whole)
{
    Changes changes;
    changes.whole = whole;
    changes.history = record != nullptr;
    if (record && !whole) {
        const auto tables = core::eventTables(m_run.event);
        for (const command::TableEdit &edit : record->change.tables)
            changes.rows.push_back(
                {tables[size_t(edit.slot)], edit.first, int(edit.before.size()), int(edit.after.size())});
        for (const command::FieldEdit &field : record->change.fields)
            changes.fields.push_back(field.name);
    }
    emit changed(changes);
}

void Session::recordInJournal()
{
    if (!m_journal || busy())
        return;
    m_recording = true;
    QString error;
    const journal::EventJournal::HistoryLines lines =
        m_history ? m_history->unwrittenRecords(m_journal->needsWholeHistory()) : journal::EventJournal::HistoryLines();
    const bool recorded =
        m_journal->record(m_run.event, m_run.screen, QDateTime::currentDateTime(), error, lines, m_appliedInputs);
    if (recorded && m_history)
        m_history->markWritten();
    if (recorded)
        m_appliedInputs.clear();
    // The operator hears once that the event is unprotected, and once that it is protected again.
    if (recorded == m_journalFailing) {
        m_journalFailing = !recorded;
        const QString folder = QDir::toNativeSeparators(m_run.paths.backupFolder);
        if (recorded)
            m_prompter.msgDialog(QStringLiteral("Journal"), QStringLiteral("I"),
                                 QStringLiteral("The journal is written again in;") + folder +
                                     QStringLiteral(";The event is protected against a crash again"),
                                 QStringLiteral("OK"));
        else
            m_prompter.msgDialog(QStringLiteral("Journal"), QStringLiteral("!"),
                                 QStringLiteral("The journal cannot be written in;") + folder + u';' + error +
                                     QStringLiteral(";Until it can, the event is not protected against a crash: "
                                                    "the program tries again after every change"),
                                 QStringLiteral("OK"));
        // Inputs that came while the operator read this are applied once the program is back.
        QTimer::singleShot(0, this, &Session::applyWaitingInputs);
    }
    if (recorded)
        putRecoveredJournalAside();
    m_recording = false;
}

void Session::lookForSleep()
{
    if (busy())
        return;
    const std::optional<qint64> slept = m_sleepWatch.look();
    if (!slept || !m_run.event.clock.isRunning())
        return;
    {
        const Holding holding(m_commandDepth);
        m_prompter.msgDialog(QStringLiteral("Race Clock"), QStringLiteral("I"),
                             QStringLiteral("The computer slept for %1 while the race clock ran;"
                                            "The race clock counted the time: times taken stay right")
                                 .arg(sleepLength(*slept)),
                             QStringLiteral("OK"));
    }
    applyWaitingInputs();
}

} // namespace event
