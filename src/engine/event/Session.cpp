#include "Session.h"

#include "CommandApply.h"
#include "Holding.h"
#include "Quit.h"
#include "Startup.h"
#include "engine/command/HistoryTable.h"
#include "engine/command/RecordBytes.h"
#include "engine/core/FreedMemory.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/Recovery.h"
#include "engine/registration/Groups.h"
#include "engine/share/Link.h"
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

// The command an input an earlier version kept stands for: it named its participant by the
// history's name alone, so the one data row of that name is taken; none when two share it.
core::Command commandOfEarlierInput(const core::Event &event, const journal::Input &input)
{
    using K = core::CommandKind;
    const bool start = input.kind == journal::InputKind::startSignalEnded;
    core::Command command{start                                           ? K::Start
                          : input.kind == journal::InputKind::finish      ? K::Finish
                          : input.kind == journal::InputKind::phoneFinish ? K::PhoneFinish
                                                                          : K::PadTime};
    command.moment = core::Moment{input.time, {}};
    if (command.kind == K::PhoneFinish)
        command.texts = {input.source};
    if (command.kind != K::Start && command.kind != K::Finish)
        return command;
    const core::Grid &table = start ? event.EntList : event.StartList;
    std::optional<int> found;
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row) {
        if (table.isBlankRow(row) || core::participantOf(table, row) != input.source)
            continue;
        if (found) {
            found.reset(); // two of that name: neither is taken for the other
            break;
        }
        found = row;
    }
    command.participants = {found ? table.identity(*found) : 0};
    // A FINISH of an earlier version was asked its question already: the finish then recorded is
    // the one it replaces.
    if (!start && found && table.cell(core::EntrantColumn::StFin, *found) == core::RowStatus::Finished) {
        command.answers = QStringLiteral("Y");
        command.texts = {table.cell(core::EntrantColumn::Finish, *found)};
    }
    return command;
}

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

bool Session::startUp(const QString &programDir)
{
    if (!event::startUp(m_run, programDir, m_prompter))
        return false;
    m_run.event.writtenByThisVersion = false;
    return true;
}

bool Session::offerRecovery(journal::KeptBeside &kept)
{
    return journal::offerRecovery(m_run, m_prompter, QDateTime::currentDateTime(), &kept);
}

bool Session::askToQuit(const QStringList &staleResultFiles)
{
    setClosing(true);
    const bool quit = quitProgram(m_run, m_prompter, staleResultFiles);
    setClosing(quit);
    return quit;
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
    m_place = share::Place::fromBytes(kept.shared);
    rebuildPending();
    tellOfDamagedInputs(kept.damagedInputs);
    for (const journal::Input &input : kept.inputs)
        m_waiting.push_back({input, 0, ++m_arrivals, true});
    m_recoveredJournal = kept.journal;
    if (journal == Journal::Kept)
        m_journal =
            std::make_unique<journal::EventJournal>(m_run.paths.backupFolder, QDateTime::currentDateTime(),
                                                    recovered ? QStringLiteral("recovered") : QStringLiteral("fresh"));
    keepPlace();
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
    // Reading a recovered journal held every row and history line at once, freed by now.
    if (recovered)
        core::handBackFreedMemory();
}

void Session::end()
{
    if (!m_journal)
        return;
    // Every input received is applied and in the journal before it is marked ended; one that
    // cannot be applied now leaves it open, so that the next start offers the event with it. So
    // does a command of a shared event the log does not have yet: the next start sends it.
    applyWaitingInputs();
    recordInJournal();
    if (m_waiting.empty() && m_pending.empty())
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
    return busy() || m_questionDepth > 0 || (m_questionOpen && m_questionOpen());
}

void Session::keepUnnamedChanges()
{
    // What changed since the last command and is no part of this one stays apart from it, and is
    // in the journal before the command begins, so that a kill inside the command recovers the
    // event as it stood just before it.
    if (m_history && m_history->keepUnnamedChanges(QDateTime::currentDateTime()))
        recordInJournal();
}

core::Applied Session::perform(const core::Command &command, Undoable undoable)
{
    if (busy())
        return core::Applied::refused(QStringLiteral("another command is under way"));
    const core::Applied applied = applyAndRecord(command, undoable);
    applyWaitingInputs();
    return applied;
}

core::Applied Session::applyAndRecord(const core::Command &given, Undoable undoable)
{
    keepUnnamedChanges();
    core::Command command = given;
    readyForLog(command);
    core::Applied applied;
    {
        const Holding holding(m_commandDepth);
        applied = applyCommand(m_run.event, m_run.screen, command);
    }
    const QString name = applied.name.isEmpty() ? core::commandName(command.kind) : applied.name;
    if (applied.applied())
        recordCommand(name, applied, undoable, command);
    else
        tellRefusal(name, applied);
    return applied;
}

void Session::tellRefusal(const QString &name, const core::Applied &applied)
{
    const Holding holding(m_commandDepth);
    m_prompter.msgDialog(name, QStringLiteral("!"), applied.refusal + QStringLiteral(";Nothing was changed"),
                         QStringLiteral("OK"));
}

void Session::recordCommand(const QString &name, const core::Applied &applied, Undoable undoable,
                            const core::Command &command)
{
    if (m_place && m_history)
        m_history->setOrigin(m_place->station, m_place->nextNumber);
    const command::Record *record = m_history ? m_history->record(name, applied.participants, applied.description,
                                                                  QDateTime::currentDateTime(), undoable, command)
                                              : nullptr;
    keepForLog(record ? &command : nullptr, applied, name);
    recordInJournal();
    sendWaiting();
    tell(record);
}

void Session::typeInto(const core::Command &typed)
{
    if (busy())
        return;
    core::Command keystroke = typed;
    readyForLog(keystroke);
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
    if (m_place && m_history)
        m_history->setOrigin(m_place->station, m_place->nextNumber);
    const command::Record *record = m_history ? m_history->recordTyping(name, applied.participants, applied.description,
                                                                        QDateTime::currentDateTime(), keystroke)
                                              : nullptr;
    // Typed alone, the keystrokes are recorded once the program waits; shared, each goes to the
    // log at once, as every command does.
    if (m_place) {
        keepForLog(record ? &keystroke : nullptr, applied, name);
        recordInJournal();
        sendWaiting();
    }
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
    sendWaiting();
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
    // In a shared event the operator takes back this station's own commands.
    const command::Record *target = m_place ? m_history->lastToStep(kind, m_place->station)
                                    : undo  ? m_history->toUndo()
                                            : m_history->toRedo();
    if (!target)
        return nullptr;
    const QString step = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
    const QString what = target->participants.isEmpty() ? target->name : target->name + u' ' + target->participants;
    if (m_prompter.msgDialog(step, QStringLiteral("?"),
                             step + u' ' + what + QStringLiteral(" at ") +
                                 target->timeOfDay.toString(QStringLiteral("HH:mm:ss")) + u'?',
                             step + QStringLiteral(" Cancel")) != step.front())
        return nullptr;
    if (m_place)
        return stepShared(kind, *target);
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
    core::Command start{core::CommandKind::Start};
    start.participants = {entered.identity(*row)};
    const QString participant = core::participantOf(entered, *row);
    bool begun = false;
    {
        const Holding holding(m_commandDepth);
        begun = timing::beginStart(
            m_run.event, m_run.screen, *row, m_prompter, *m_startSignal,
            [this, start, participant](const std::optional<QString> &time) mutable {
                start.moment = core::Moment{time.value_or(QString()), m_run.event.clock.timeOfDayNow()};
                QString error;
                receive(start, participant, error);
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
    const quint64 pressed = m_arrivals;
    const QString participant = core::participantOf(started, *row);
    std::optional<core::Command> finish;
    {
        const Holding asking(m_questionDepth);
        finish = timing::askFinish(m_run.event, *row, m_prompter);
    }
    QString error;
    if (finish && receive(*finish, participant, error)) {
        const auto cameAfter = std::find_if(m_waiting.begin(), m_waiting.end(),
                                            [pressed](const Arrived &input) { return input.order > pressed; });
        std::rotate(cameAfter, std::prev(m_waiting.end()), m_waiting.end());
    }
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
    core::Command pad{core::CommandKind::PadTime};
    pad.moment = core::Moment{time.value_or(QString()), m_run.event.clock.timeOfDayNow()};
    QString error;
    if (time && receive(pad, {}, error) && !m_finishBeep->isPlaying())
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
    core::Command press{core::CommandKind::PhoneFinish};
    press.moment = core::Moment{*now, m_run.event.clock.timeOfDayNow()};
    press.texts = {phone};
    QString problem;
    if (!receive(press, phone, problem)) {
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
bool Session::receive(const core::Command &command, const QString &source, QString &error)
{
    using K = core::CommandKind;
    const QString kind = command.kind == K::Start         ? journal::InputKind::startSignalEnded
                         : command.kind == K::Finish      ? journal::InputKind::finish
                         : command.kind == K::PhoneFinish ? journal::InputKind::phoneFinish
                                                          : journal::InputKind::padFinish;
    journal::Input input{kind, command.moment ? command.moment->race : QString(), source, core::commandBytes(command)};
    const std::optional<qint64> entry = m_journal ? m_journal->receive(input, error) : std::nullopt;
    if (!entry && command.kind == K::PhoneFinish)
        return false;
    m_waiting.push_back({std::move(input), entry.value_or(0), ++m_arrivals, false});
    return true;
}

void Session::applyWaitingInputs()
{
    applyLog();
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
    const journal::Input &input = arrived.input;
    if (arrived.inboxEntry != 0)
        m_appliedInputs.push_back(arrived.inboxEntry);
    const core::Command command =
        core::commandFromBytes(input.command).value_or(commandOfEarlierInput(m_run.event, input));
    if (command.kind == core::CommandKind::Start) {
        m_run.screen.startPending = false;
        m_run.screen.startPendingRow = 0;
        emit startSignalChanged();
    }
    const core::Applied applied = applyAndRecord(command, Undoable::Yes);
    // A finish pressed in this run beeps once it is recorded; one recovered from the journal beeped
    // when it was pressed.
    if (command.kind == core::CommandKind::Finish && applied.applied() && applied.name.isEmpty() && !arrived.recovered)
        timing::soundFinishBeep(m_run.event, *m_finishBeep);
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
