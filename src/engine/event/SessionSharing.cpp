#include "Session.h"

#include "CommandApply.h"
#include "Holding.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/journal/EventJournal.h"
#include "engine/registration/Groups.h"
#include "engine/share/Link.h"
#include "engine/share/WholeEvent.h"

#include <QUuid>

#include <algorithm>

namespace event {

namespace {

// The identity the next participant this station brings in gets: past every one given from its
// range so far, whichever station's command gave it.
core::Identity nextIdentityIn(const core::Event &event, const share::Place &place)
{
    core::Identity next = place.firstIdentity();
    for (const core::Grid *table : {&event.EntList, &event.StartList, &event.FinList})
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row) {
            const core::Identity identity = table->identity(row);
            if (identity >= next && identity < place.endOfIdentities())
                next = identity + 1;
        }
    return next;
}

} // namespace

bool Session::shareEvent(const share::Settings &settings, share::Role role, const QString &event, QString &error)
{
    if (busy()) {
        error = QStringLiteral("Another command is under way");
        return false;
    }
    if (m_place) {
        error = QStringLiteral("This event is shared already, as station %1").arg(m_place->station);
        return false;
    }
    applyWaitingInputs();
    share::Place place;
    place.database = settings.database.trimmed();
    place.station = settings.station.trimmed();
    if (role == share::Role::Publish) {
        place.event = QUuid::createUuid().toString(QUuid::WithoutBraces);
        core::Command whole{core::CommandKind::WholeEvent};
        whole.moment = core::momentNow(m_run.event.clock);
        whole.payload = share::wholeEventBytes(m_run.event, m_run.screen);
        const share::SharedEvent listing{
            place.event, m_run.event.details.eventName, m_run.event.dateText, place.station, {}, 0};
        if (!share::Link::publish(place.database, place.station, listing, core::commandBytes(whole), error))
            return false;
        place.index = 1;
        place.confirmed = 1;
        place.nextNumber = 2;
    } else {
        const std::optional<int> index = share::Link::joinStation(place.database, event, place.station, error);
        if (!index)
            return false;
        place.event = event;
        place.index = *index;
    }
    m_place = place;
    m_pending.clear();
    m_confirmedRecords = m_history ? m_history->records().size() : 0;
    keepPlace();
    recordInJournal();
    linkTo(place);
    return true;
}

bool Session::shareAgain(const share::Settings &settings)
{
    if (!m_place || m_link || m_place->database != settings.database.trimmed() ||
        m_place->station != settings.station.trimmed())
        return false;
    linkTo(*m_place);
    return true;
}

// The commands of this station a killed run had recorded and the log had not brought back: sent
// again (the log keeps each once), and taken back if another station's came before them.
void Session::rebuildPending()
{
    m_pending.clear();
    const std::vector<command::Record> &records = m_history ? m_history->records() : std::vector<command::Record>();
    m_confirmedRecords = records.size();
    if (!m_place)
        return;
    for (size_t at = 0; at < records.size(); ++at) {
        const command::Record &record = records[at];
        if (record.station != m_place->station || record.number <= m_place->confirmed || !record.command)
            continue;
        m_confirmedRecords = std::min(m_confirmedRecords, at);
        m_pending.push_back({record.number, *record.command, record.name, record.participants, record.timeOfDay});
    }
}

void Session::linkTo(const share::Place &place)
{
    if (!m_serverOffsetMs)
        m_serverOffsetMs = std::make_shared<std::atomic<qint64>>(0);
    m_run.event.clock.setWallClock(
        [local = m_localClock, offset = m_serverOffsetMs] { return local().addMSecs(offset->load()); });
    m_link = std::make_unique<share::Link>(place.database, place.station);
    m_link->setLocalClock(m_localClock);
    connect(m_link.get(), &share::Link::arrived, this, &Session::takeArrived);
    connect(m_link.get(), &share::Link::linkUp, this, [this](const QStringList &stations) { setLink(true, stations); });
    connect(m_link.get(), &share::Link::linkDown, this, [this] { setLink(false, {}); });
    connect(m_link.get(), &share::Link::offsetMeasured, this, [this](qint64 offsetMs) {
        // The first measure sets the reference; later ones keep the race clock with it.
        if (m_offsetKnown)
            m_run.event.clock.shiftBy(offsetMs - m_serverOffsetMs->load());
        m_serverOffsetMs->store(offsetMs);
        m_offsetKnown = true;
        applyWaitingInputs();
    });
    m_linkState = {true, false, {}, QDateTime::currentDateTime(), int(m_pending.size())};
    m_link->follow(place.event, place.lastSequence);
    for (Pending &pending : m_pending)
        pending.handed = false;
    sendWaiting();
    emit linkChanged();
}

void Session::setLink(bool up, const QStringList &stations)
{
    if (!up && m_linkState.up)
        m_linkState.aloneSince = QDateTime::currentDateTime();
    m_linkState.up = up;
    m_linkState.stations = stations;
    m_linkState.waiting = int(m_pending.size());
    emit linkChanged();
}

void Session::readyForLog(core::Command &command)
{
    if (!m_place)
        return;
    if (m_pending.empty())
        m_confirmedRecords = m_history ? m_history->records().size() : 0;
    if (core::bringsParticipants(command.kind))
        command.row = int(nextIdentityIn(m_run.event, *m_place));
}

void Session::keepForLog(const core::Command *command, const core::Applied &applied, const QString &name)
{
    if (!m_place)
        return;
    if (!command) {
        if (m_history)
            m_history->setOrigin({}, 0);
        return;
    }
    m_pending.push_back({m_place->nextNumber++, *command, name, applied.participants, QDateTime::currentDateTime()});
    m_linkState.waiting = int(m_pending.size());
    keepPlace();
}

// A command goes to the log once the journal holds it: a kill in between sends it at the next
// start.
void Session::sendWaiting()
{
    if (!m_link)
        return;
    for (Pending &pending : m_pending)
        if (!pending.handed) {
            m_link->send(pending.number, core::commandBytes(pending.command));
            pending.handed = true;
        }
    emit linkChanged();
}

void Session::keepPlace()
{
    if (m_journal && m_place)
        m_journal->keepShared(m_place->bytes());
}

void Session::takeArrived(const share::LogEntries &entries)
{
    m_logWaiting.insert(m_logWaiting.end(), entries.begin(), entries.end());
    applyWaitingInputs();
}

// The log's entries in its order. This station's own commands the log brings back in the order
// they were made only say that every station has them. Another station's command that comes
// before one of this station's takes the event back to where the log and this station last
// agreed: the log's commands are applied from there, then this station's again on top; one that
// no longer fits is listed for the operator.
void Session::applyLog()
{
    if (m_logWaiting.empty() || !m_place || !m_offsetKnown || !m_history)
        return;
    if (inputsHeld()) {
        m_inputWait.start();
        return;
    }
    const share::LogEntries entries = std::exchange(m_logWaiting, {});
    keepUnnamedChanges();
    bool rebuilt = false;
    int applied = 0;
    const command::Record *last = nullptr;
    {
        const Holding holding(m_commandDepth);
        for (const share::LogEntry &entry : entries) {
            if (entry.sequence <= m_place->lastSequence)
                continue;
            const bool own = entry.station == m_place->station;
            if (own && entry.number <= m_place->confirmed) {
                m_place->lastSequence = entry.sequence;
                continue;
            }
            if (own && !rebuilt && !m_pending.empty() && m_pending.front().number == entry.number) {
                m_pending.pop_front();
                m_place->confirmed = entry.number;
                m_place->lastSequence = entry.sequence;
                continue;
            }
            if (!rebuilt && !m_pending.empty()) {
                m_history->takeBackFrom(m_confirmedRecords);
                rebuilt = true;
            }
            if (applyLogEntry(entry))
                last = &m_history->records().back();
            ++applied;
            m_place->lastSequence = entry.sequence;
            if (own) {
                m_place->confirmed = std::max(m_place->confirmed, entry.number);
                m_place->nextNumber = std::max(m_place->nextNumber, entry.number + 1);
            }
        }
        if (rebuilt) {
            m_confirmedRecords = m_history->records().size();
            for (const Pending &pending : m_pending) {
                QString refusal;
                if (!recordFromLog(pending.command, m_place->station, pending.number, pending.made, refusal) &&
                    !refusal.isEmpty())
                    listRefusal(pending, m_place->station, refusal);
            }
        }
    }
    if (rebuilt && m_journal)
        m_journal->shortenHistory(qint64(m_history->records().size()));
    m_linkState.waiting = int(m_pending.size());
    keepPlace();
    // That the log has this station's own commands waits for the next record: a kill before it
    // only sends them again, and the log keeps each once.
    if (rebuilt || applied > 0)
        recordInJournal();
    if (rebuilt || applied > 1)
        tell(nullptr, true);
    else if (applied == 1)
        tell(last);
    emit linkChanged();
}

bool Session::applyLogEntry(const share::LogEntry &entry)
{
    const bool own = entry.station == m_place->station;
    const auto pending = own ? std::find_if(m_pending.begin(), m_pending.end(),
                                            [&entry](const Pending &made) { return made.number == entry.number; })
                             : m_pending.end();
    std::optional<core::Command> command = core::commandFromBytes(entry.command);
    if (!command) {
        listRefusal({entry.number, {}, QStringLiteral("Command %1").arg(entry.number), {}, entry.stored}, entry.station,
                    QStringLiteral("it cannot be read by this version of the program"));
        return false;
    }
    // The whole event was read at the moment the log took it, on the reference clock.
    if (command->kind == core::CommandKind::WholeEvent)
        command->moment = core::Moment{{}, entry.stored};
    const bool wasPending = pending != m_pending.end();
    const Pending made =
        wasPending ? *pending
                   : Pending{entry.number, *command, core::commandName(command->kind), {}, entry.stored.toLocalTime()};
    if (wasPending)
        m_pending.erase(pending);
    QString refusal;
    const command::Record *record = recordFromLog(*command, entry.station, entry.number, made.made, refusal);
    // Another station's command that changed nothing here changed nothing there either: its own
    // operator was told.
    if (!record && own && !refusal.isEmpty())
        listRefusal(made, entry.station, refusal);
    return record != nullptr;
}

const command::Record *Session::recordFromLog(const core::Command &command, const QString &station, qint64 number,
                                              const QDateTime &when, QString &refusal)
{
    using K = core::CommandKind;
    if (command.kind == K::Undo || command.kind == K::Redo)
        return stepByOrigin(command, station, number, when, refusal);
    const core::Applied applied = applyCommand(m_run.event, m_run.screen, command);
    if (command.kind == K::TimerOn && command.moment)
        m_run.event.clock.runFrom(command.moment->wall);
    if (!applied.applied()) {
        refusal = applied.refusal;
        return nullptr;
    }
    const QString name = applied.name.isEmpty() ? core::commandName(command.kind) : applied.name;
    m_history->setOrigin(station, number);
    const command::Record *record =
        command.kind == K::EventDetails
            ? m_history->recordTyping(name, applied.participants, applied.description, when, command)
            : m_history->record(name, applied.participants, applied.description, when,
                                core::undoable(command.kind) ? Undoable::Yes : Undoable::No, command);
    if (!record)
        m_history->setOrigin({}, 0);
    return record;
}

// Undo or Redo of a shared event names its command by origin. It takes that command back only
// when no later command changed its participants: else the later one is named, and nothing changes.
const command::Record *Session::stepByOrigin(const core::Command &step, const QString &station, qint64 number,
                                             const QDateTime &when, QString &refusal)
{
    const bool undo = step.kind == core::CommandKind::Undo;
    const int target = step.texts.size() == 2 ? m_history->placeOf(step.texts[0], step.texts[1].toLongLong()) : -1;
    if (target < 0) {
        refusal = QStringLiteral("The command it names is not in the event's history");
        return nullptr;
    }
    const command::Record &named = m_history->records()[size_t(target)];
    if (const command::Record *later = m_history->laterChangeOfParticipants(target)) {
        refusal =
            QStringLiteral("%1 came after %2 and changed the same participants")
                .arg(later->line(), named.participants.isEmpty() ? named.name : named.name + u' ' + named.participants);
        return nullptr;
    }
    m_history->setOrigin(station, number);
    const command::Record *record =
        m_history->stepCommand(undo ? command::Record::Kind::Undo : command::Record::Kind::Redo, target, when, step);
    if (!record) {
        m_history->setOrigin({}, 0);
        refusal = named.name +
                  (undo ? QStringLiteral(" cannot be taken back") : QStringLiteral(" cannot be made again")) +
                  QStringLiteral(": its record no longer fits the event");
    }
    return record;
}

const command::Record *Session::stepShared(command::Record::Kind kind, const command::Record &target)
{
    const bool undo = kind == command::Record::Kind::Undo;
    core::Command step{undo ? core::CommandKind::Undo : core::CommandKind::Redo};
    step.texts = {target.station, QString::number(target.number)};
    readyForLog(step);
    QString refusal;
    const command::Record *record =
        stepByOrigin(step, m_place->station, m_place->nextNumber, QDateTime::currentDateTime(), refusal);
    if (!record) {
        m_prompter.msgDialog(core::commandName(step.kind), QStringLiteral("!"),
                             refusal + QStringLiteral(";Nothing was changed"), QStringLiteral("OK"));
        return nullptr;
    }
    keepForLog(&step, {{}, {}, record->participants, record->description}, record->name);
    // The group panel's lines are tied to their rows again, as after a recovery.
    registration::tieGroupSelectionToRows(m_run.event, m_run.screen);
    return record;
}

void Session::listRefusal(const Pending &pending, const QString &station, const QString &reason)
{
    const share::Refusal refusal{station, pending.name, pending.participants, reason, pending.made};
    m_refusals.push_back(refusal);
    emit refused(refusal);
}

} // namespace event
