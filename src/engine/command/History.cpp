/*
 * Keeps the run's history as a list of records and moves the run back and forth along it. A
 * command's change comes from the baseline's changeTo, so a record exists only when something
 * differs. m_done and m_undone hold places in the list, and Undo and Redo go through step, which
 * applies the target's change through the baseline and adds a record of its own naming the target.
 * A table change that cannot be taken back empties both stacks. takeRecords rebuilds the stacks by
 * replaying recovered records in order, and takeBackFrom unwinds the tail of the list through
 * stepOf.
 */
#include "History.h"

#include "RecordBytes.h"
#include "engine/core/RunData.h"

#include <algorithm>
#include <iterator>

namespace command {

namespace {

// What an Undo or Redo says of its command: its name and participants.
QString targetText(const Record &command)
{
    return command.participants.isEmpty() ? command.name : command.name + u' ' + command.participants;
}

} // namespace

QString Record::line() const
{
    QStringList parts{name};
    // An Undo or Redo tells the command it concerned, whose participants its description holds.
    if (!participants.isEmpty() && kind != Kind::Undo && kind != Kind::Redo)
        parts << participants;
    if (!description.isEmpty())
        parts << description;
    return parts.join(u' ');
}

// The baseline starts at the run as it stands, so the first command's change is measured from
// here.
History::History(core::RunData &run) : m_run(run), m_baseline(run) {}

void History::restart()
{
    // A fresh baseline means changes made before the restart never reach any record.
    m_baseline = Baseline(m_run);
    m_done.clear();
    m_undone.clear();
}

std::optional<qint64> History::raceMs() const
{
    // Empty while the clock is stopped; step and stepOf read an empty reading as a command made
    // before the race clock ran.
    if (!m_run.event.clock.isRunning())
        return std::nullopt;
    return m_run.event.clock.elapsedMs();
}

const Record &History::add(Record record)
{
    m_records.push_back(std::move(record));
    return m_records.back();
}

const Record *History::record(const QString &name, const QString &participants, const QString &description,
                              const QDateTime &now, Undoable undoable, std::optional<core::Command> command)
{
    // changeTo also moves the baseline up to the run, so the next command is measured from this
    // point.
    Change change = m_baseline.changeTo(m_run);
    if (change.isEmpty())
        return nullptr;
    return &keep(Record::Kind::Command, name, participants, description, now, undoable, std::move(change),
                 std::move(command));
}

const Record *History::recordTyping(const QString &name, const QString &field, const QString &description,
                                    const QDateTime &now, std::optional<core::Command> command)
{
    Change change = m_baseline.changeTo(m_run);
    if (change.isEmpty())
        return nullptr;
    Record *last = m_records.empty() ? nullptr : &m_records.back();
    // Joins only when the last record is a command still on top of m_done (so no Undo, Redo or
    // unnamed change came between), with the same name and field, and when neither change touches
    // a table.
    const bool joins = last && last->kind == Record::Kind::Command && !m_done.empty() &&
                       m_done.back() == int(m_records.size()) - 1 && last->name == name &&
                       last->participants == field && !last->change.changesTables() && !change.changesTables();
    if (!joins)
        return &keep(Record::Kind::Command, name, field, description, now, Undoable::Yes, std::move(change),
                     std::move(command));
    // Each field keeps its first before and takes the newest after: typing "a" then "b" into an
    // empty field leaves before "" and after "ab", so one Undo clears the whole typing.
    for (FieldEdit &edit : change.fields) {
        const auto same = std::find_if(last->change.fields.begin(), last->change.fields.end(),
                                       [&edit](const FieldEdit &kept) { return kept.name == edit.name; });
        if (same == last->change.fields.end())
            last->change.fields.push_back(std::move(edit));
        else
            same->after = std::move(edit.after);
    }
    // The typing's last command gives the field as the whole typing left it.
    last->description = description;
    last->command = std::move(command);
    last->timeOfDay = now;
    // The grown record may already have been written, so the written mark moves back to it and it
    // is written again.
    m_firstUnwritten = std::min(m_firstUnwritten, m_records.size() - 1);
    return last;
}

bool History::keepUnnamedChanges(const QDateTime &now)
{
    Change change = m_baseline.changeTo(m_run);
    if (change.isEmpty())
        return false;
    keep(Record::Kind::Unnamed, {}, {}, {}, now, Undoable::No, std::move(change));
    return true;
}

const Record &History::keep(Record::Kind kind, const QString &name, const QString &participants,
                            const QString &description, const QDateTime &now, Undoable undoable, Change change,
                            std::optional<core::Command> command)
{
    // A new undoable command ends the Redo chain; a table change that cannot be undone clears both
    // stacks, since earlier table edits would no longer fit the tables.
    if (undoable == Undoable::Yes) {
        m_done.push_back(int(m_records.size()));
        m_undone.clear();
    } else if (change.changesTables()) {
        m_done.clear();
        m_undone.clear();
    }
    Record record;
    record.kind = kind;
    record.name = name;
    record.participants = participants;
    record.description = description;
    record.timeOfDay = now;
    record.raceMs = raceMs();
    record.undoable = undoable == Undoable::Yes;
    record.change = std::move(change);
    record.command = std::move(command);
    // The origin set by setOrigin holds for one record only: it is read and cleared here.
    record.station = std::exchange(m_originStation, QString());
    record.number = std::exchange(m_originNumber, 0);
    return add(std::move(record));
}

const Record *History::toUndo() const
{
    return m_done.empty() ? nullptr : &m_records[size_t(m_done.back())];
}

const Record *History::toRedo() const
{
    return m_undone.empty() ? nullptr : &m_records[size_t(m_undone.back())];
}

const Record *History::undo(const QDateTime &now)
{
    return step(Record::Kind::Undo, now);
}

const Record *History::redo(const QDateTime &now)
{
    return step(Record::Kind::Redo, now);
}

// Undo takes the top of the done commands back and puts it on those to make again; Redo the
// other way round.
const Record *History::step(Record::Kind kind, const QDateTime &now, int target,
                            std::optional<core::Command> stepCommand)
{
    // Changes made since the last command are kept first, so the baseline matches the run before
    // the step applies its change; if they changed a table, the stacks are emptied and the step
    // finds nothing.
    keepUnnamedChanges(now);
    const bool undo = kind == Record::Kind::Undo;
    std::vector<int> &from = undo ? m_done : m_undone;
    std::vector<int> &to = undo ? m_undone : m_done;
    // With no target given, the top of the stack is taken; a target given through stepCommand may
    // stand anywhere in it.
    if (target < 0 && !from.empty())
        target = from.back();
    const auto reached = std::find(from.begin(), from.end(), target);
    if (reached == from.end())
        return nullptr;
    Record &command = m_records[size_t(target)];
    // A command made before the race clock ran (Start Event) set the timer switch for a clock not
    // yet started; the running clock has set it since, and keeps it so.
    const auto timerSwitch =
        m_run.event.clock.isRunning() && !command.raceMs ? Baseline::TimerSwitch::AsItIs : Baseline::TimerSwitch::Moved;
    if (!m_baseline.apply(command.change, undo ? Baseline::Direction::Back : Baseline::Direction::Again, m_run,
                          timerSwitch)) {
        // What no longer fits stays where it is, and so does everything behind it.
        from.erase(from.begin(), std::next(reached));
        return nullptr;
    }
    // Only the target leaves the stack; any entries above it stay where they are.
    from.erase(reached);
    command.undone = undo;
    to.push_back(target);
    Record step;
    step.kind = kind;
    step.name = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
    step.participants = command.participants;
    step.description = targetText(command);
    step.timeOfDay = now;
    step.raceMs = raceMs();
    step.target = target;
    // The step is a command of the history's own: it names the record it takes back or makes again
    // (in a shared event, by its origin).
    if (stepCommand) {
        step.command = std::move(stepCommand);
    } else {
        step.command = core::Command{undo ? core::CommandKind::Undo : core::CommandKind::Redo};
        // The default step command carries the target's place in its row field.
        step.command->row = target;
    }
    step.station = std::exchange(m_originStation, QString());
    step.number = std::exchange(m_originNumber, 0);
    return &add(std::move(step));
}

const Record *History::last() const
{
    // Searched from the end, skipping unnamed records.
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record)
        if (record->kind != Record::Kind::Unnamed)
            return &*record;
    return nullptr;
}

void History::setOrigin(const QString &station, qint64 number)
{
    m_originStation = station;
    m_originNumber = number;
}

int History::placeOf(const QString &station, qint64 number) const
{
    // Searched from the end, so the latest command with that origin wins; Undo, Redo and unnamed
    // records never match.
    for (size_t at = m_records.size(); at-- > 0;)
        if (m_records[at].number == number && m_records[at].station == station &&
            m_records[at].kind == Record::Kind::Command)
            return int(at);
    return -1;
}

const Record *History::lastToStep(Record::Kind kind, const QString &station) const
{
    const std::vector<int> &from = kind == Record::Kind::Undo ? m_done : m_undone;
    for (auto at = from.rbegin(); at != from.rend(); ++at)
        if (m_records[size_t(*at)].station == station)
            return &m_records[size_t(*at)];
    return nullptr;
}

namespace {

// The participants a change touched, by identity.
std::vector<core::Identity> identitiesIn(const Change &change)
{
    std::vector<core::Identity> identities;
    // Rows of both the before and the after runs count, identity 0 is skipped, and the sort with
    // unique gives the sorted list that set_intersection needs.
    for (const TableEdit &edit : change.tables)
        for (const core::Grid::RowRun *rows : {&edit.before, &edit.after})
            for (const core::Grid::Row &row : *rows)
                if (row.identity != 0)
                    identities.push_back(row.identity);
    std::sort(identities.begin(), identities.end());
    identities.erase(std::unique(identities.begin(), identities.end()), identities.end());
    return identities;
}

} // namespace

const Record *History::laterChangeOfParticipants(int target) const
{
    const std::vector<core::Identity> touched = identitiesIn(m_records[size_t(target)].change);
    for (size_t at = size_t(target) + 1; at < m_records.size(); ++at) {
        // A later command taken back changed nothing that stands.
        const Record &record = m_records[at];
        if (record.kind != Record::Kind::Command || record.undone)
            continue;
        const std::vector<core::Identity> later = identitiesIn(record.change);
        std::vector<core::Identity> both;
        std::set_intersection(touched.begin(), touched.end(), later.begin(), later.end(), std::back_inserter(both));
        if (!both.empty())
            return &m_records[at];
    }
    return nullptr;
}

const Record *History::stepCommand(Record::Kind kind, int target, const QDateTime &now, const core::Command &named)
{
    return step(kind, now, target, named);
}

void History::takeBackFrom(size_t count)
{
    // Walks from the last record down to count, stepping each in the direction opposite to its
    // own, so an Undo record is undone by making its target again.
    for (size_t at = m_records.size(); at > count; --at) {
        const std::optional<Step> step = stepOf(m_records, int(at) - 1);
        if (!step || !m_baseline.apply(*step->change, reversed(step->forward), m_run, step->timerSwitch)) {
            // The record that failed stays, with every record before it.
            count = at;
            break;
        }
    }
    // takeRecords calls restart, so the baseline becomes the run as unwound here, and it marks
    // targets undone again from the kept Undo and Redo records.
    std::vector<Record> kept(std::make_move_iterator(m_records.begin()),
                             std::make_move_iterator(m_records.begin() + qint64(std::min(count, m_records.size()))));
    for (Record &record : kept)
        record.undone = false;
    // Records before count that were already written stay marked as written.
    const size_t firstUnwritten = std::min(m_firstUnwritten, count);
    takeRecords(std::move(kept));
    m_firstUnwritten = firstUnwritten;
}

std::vector<std::pair<qint64, QByteArray>> History::unwrittenRecords(bool all) const
{
    std::vector<std::pair<qint64, QByteArray>> lines;
    // Each line carries its record's place in the list.
    for (size_t i = all ? 0 : m_firstUnwritten; i < m_records.size(); ++i)
        lines.emplace_back(qint64(i), recordBytes(m_records[i]));
    return lines;
}

bool History::takeRecords(std::vector<Record> records, Reach reach)
{
    restart();
    // The incoming vector is moved in only at the end; until then, undone marks go onto it.
    m_records.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        Record &record = records[i];
        const bool undo = record.kind == Record::Kind::Undo;
        if (undo || record.kind == Record::Kind::Redo) {
            std::vector<int> &from = undo ? m_done : m_undone;
            std::vector<int> &to = undo ? m_undone : m_done;
            // An Undo must name the top of m_done and a Redo the top of m_undone; anything else
            // means the records do not make a history, and everything is emptied.
            if (from.empty() || from.back() != record.target) {
                m_done.clear();
                m_undone.clear();
                m_records.clear();
                return false;
            }
            from.pop_back();
            to.push_back(record.target);
            records[size_t(record.target)].undone = undo;
        } else if (record.undoable && record.kind == Record::Kind::Command) {
            m_done.push_back(int(i));
            m_undone.clear();
        } else if (record.change.changesTables()) {
            m_done.clear();
            m_undone.clear();
        }
    }
    // FromNow keeps the records but lets neither Undo nor Redo reach any of them.
    if (reach == Reach::FromNow) {
        m_done.clear();
        m_undone.clear();
    }
    m_records = std::move(records);
    // Everything taken up counts as already written.
    m_firstUnwritten = m_records.size();
    return true;
}

std::optional<Step> stepOf(const std::vector<Record> &records, int at)
{
    const Record &record = records[size_t(at)];
    // A command or unnamed record steps through its own change, forward by default.
    if (record.kind != Record::Kind::Undo && record.kind != Record::Kind::Redo)
        return Step{&record.change};
    // The target must be an earlier command; otherwise nullopt.
    if (record.target < 0 || record.target >= at || records[size_t(record.target)].kind != Record::Kind::Command)
        return std::nullopt;
    const Record &target = records[size_t(record.target)];
    // A command made before the race clock ran keeps the timer switch as the running clock set it.
    return Step{&target.change,
                record.kind == Record::Kind::Undo ? Baseline::Direction::Back : Baseline::Direction::Again,
                record.raceMs && !target.raceMs ? Baseline::TimerSwitch::AsItIs : Baseline::TimerSwitch::Moved};
}

Baseline::Direction reversed(Baseline::Direction direction)
{
    return direction == Baseline::Direction::Again ? Baseline::Direction::Back : Baseline::Direction::Again;
}

} // namespace command
