#include "History.h"

#include "core/RunData.h"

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
                              const QDateTime &now)
{
    Change change = m_baseline.changeTo(m_run);
    if (change.isEmpty())
        return nullptr;
    m_done.push_back(int(m_records.size()));
    m_undone.clear();
    return &add({Record::Kind::Command, name, participants, description, now, raceMs(), -1, false, std::move(change)});
}

bool History::keepUnnamedChanges(const QDateTime &now)
{
    Change change = m_baseline.changeTo(m_run);
    if (change.isEmpty())
        return false;
    if (change.changesTables()) {
        m_done.clear();
        m_undone.clear();
    }
    add({Record::Kind::Unnamed, QString(), QString(), QString(), now, raceMs(), -1, false, std::move(change)});
    return true;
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
    from.pop_back();
    Record &command = m_records[size_t(target)];
    m_baseline.apply(command.change, undo ? Baseline::Direction::Back : Baseline::Direction::Again, m_run);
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
    return &add(std::move(step));
}

const Record *History::last() const
{
    for (auto record = m_records.rbegin(); record != m_records.rend(); ++record)
        if (record->kind != Record::Kind::Unnamed)
            return &*record;
    return nullptr;
}

} // namespace command
