#include "History.h"

#include "RecordBytes.h"
#include "engine/core/RunData.h"

#include <algorithm>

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

History::History(core::RunData &run) : m_run(run), m_baseline(run) {}

void History::restart()
{
    m_baseline = Baseline(m_run);
    m_done.clear();
    m_undone.clear();
}

std::optional<qint64> History::raceMs() const
{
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
    const bool joins = last && last->kind == Record::Kind::Command && !m_done.empty() &&
                       m_done.back() == int(m_records.size()) - 1 && last->name == name &&
                       last->participants == field && !last->change.changesTables() && !change.changesTables();
    if (!joins)
        return &keep(Record::Kind::Command, name, field, description, now, Undoable::Yes, std::move(change),
                     std::move(command));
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
const Record *History::step(Record::Kind kind, const QDateTime &now)
{
    keepUnnamedChanges(now);
    const bool undo = kind == Record::Kind::Undo;
    std::vector<int> &from = undo ? m_done : m_undone;
    std::vector<int> &to = undo ? m_undone : m_done;
    if (from.empty())
        return nullptr;
    const int target = from.back();
    Record &command = m_records[size_t(target)];
    // A command made before the race clock ran (Start Event) set the timer switch for a clock not
    // yet started; the running clock has set it since, and keeps it so.
    const auto timerSwitch =
        m_run.event.clock.isRunning() && !command.raceMs ? Baseline::TimerSwitch::AsItIs : Baseline::TimerSwitch::Moved;
    if (!m_baseline.apply(command.change, undo ? Baseline::Direction::Back : Baseline::Direction::Again, m_run,
                          timerSwitch)) {
        // What no longer fits stays where it is, and so does everything behind it.
        from.clear();
        return nullptr;
    }
    from.pop_back();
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
    // The step is a command of the history's own: it names the record it takes back or makes again.
    step.command = core::Command{undo ? core::CommandKind::Undo : core::CommandKind::Redo};
    step.command->row = target;
    return &add(std::move(step));
}

const Record *History::last() const
{
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record)
        if (record->kind != Record::Kind::Unnamed)
            return &*record;
    return nullptr;
}

std::vector<std::pair<qint64, QByteArray>> History::unwrittenRecords(bool all) const
{
    std::vector<std::pair<qint64, QByteArray>> lines;
    for (size_t i = all ? 0 : m_firstUnwritten; i < m_records.size(); ++i)
        lines.emplace_back(qint64(i), recordBytes(m_records[i]));
    return lines;
}

bool History::takeRecords(std::vector<Record> records, Reach reach)
{
    restart();
    m_records.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        Record &record = records[i];
        const bool undo = record.kind == Record::Kind::Undo;
        if (undo || record.kind == Record::Kind::Redo) {
            std::vector<int> &from = undo ? m_done : m_undone;
            std::vector<int> &to = undo ? m_undone : m_done;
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
    if (reach == Reach::FromNow) {
        m_done.clear();
        m_undone.clear();
    }
    m_records = std::move(records);
    m_firstUnwritten = m_records.size();
    return true;
}

} // namespace command
