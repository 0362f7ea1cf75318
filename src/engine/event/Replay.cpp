#include "Replay.h"

#include "CommandApply.h"
#include "engine/command/RecordBytes.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/journal/EventFields.h"
#include "engine/journal/JournalFiles.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace event {

namespace {

using command::Baseline;
using command::Record;
using command::Step;

// The tables by their names in the event's list of saved fields, in the journal's order.
const char *const tableNames[journal::JournalTableCount] = {"courseTable", "EntList", "StartList",
                                                            "FinList",     "FinTble", "PrentTbl"};

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

QString columnName(const core::Grid &table, int column)
{
    const QString header = table.hasHeader() ? table.cell(column, 0) : QString();
    return header.isEmpty() ? QStringLiteral("column %1").arg(column)
                            : QStringLiteral("column %1 (%2)").arg(column).arg(header);
}

bool sameButton(const std::optional<core::CellButton> &a, const std::optional<core::CellButton> &b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->caption == b->caption && a->width == b->width && a->height == b->height));
}

bool sameDecoration(const core::Grid::Decoration &a, const core::Grid::Decoration &b)
{
    return a.column == b.column && sameButton(a.button, b.button) && a.checked == b.checked && a.colour == b.colour;
}

// What differs between a row as the command left it and as its record left it; empty when alike.
QString rowDifference(const core::Grid &table, const core::Grid::Row &made, const core::Grid::Row &recorded)
{
    for (qsizetype column = 0; column < std::max(made.cells.size(), recorded.cells.size()); ++column) {
        const QString mine = made.cells.value(column);
        const QString theirs = recorded.cells.value(column);
        if (mine != theirs)
            return columnName(table, int(column)) + QStringLiteral(": the command gives ") + quoted(mine) +
                   QStringLiteral(", its record ") + quoted(theirs);
    }
    if (made.identity != recorded.identity)
        return QStringLiteral("identity: the command gives %1, its record %2")
            .arg(made.identity)
            .arg(recorded.identity);
    if (made.colour != recorded.colour)
        return QStringLiteral("the row's colour");
    const auto mismatch = std::mismatch(made.decorations.begin(), made.decorations.end(), recorded.decorations.begin(),
                                        recorded.decorations.end(), sameDecoration);
    if (mismatch.first != made.decorations.end() || mismatch.second != recorded.decorations.end()) {
        const int column = mismatch.first != made.decorations.end() ? mismatch.first->column : mismatch.second->column;
        return QStringLiteral("the controls or colour of ") + columnName(table, column);
    }
    return {};
}

// The first difference between a table as a command made it and as its record made it, or
// nothing. Either way the made table takes the recorded one's rows where their stamps differ, so
// that the next command starts where the records say, and rows alike share their stamps again:
// the next comparison looks only at the rows changed since.
std::optional<QString> matchTable(core::Grid &made, const core::Grid &recorded)
{
    std::optional<QString> difference;
    if (made.columnCount() != recorded.columnCount())
        difference = QStringLiteral("width: the command gives %1 columns, its record %2")
                         .arg(made.columnCount())
                         .arg(recorded.columnCount());
    else if (!(made.columnSettings() == recorded.columnSettings()))
        difference = QStringLiteral("the columns' settings");
    else if (made.rowCount() != recorded.rowCount())
        difference =
            QStringLiteral("rows: the command gives %1, its record %2").arg(made.rowCount()).arg(recorded.rowCount());
    if (difference) {
        made = recorded;
        return difference;
    }
    std::vector<core::Grid::RowRun> taken;
    std::vector<core::Grid::RunChange> runs;
    for (int row = 0; row < made.rowCount(); ++row) {
        if (made.rowStamp(row) == recorded.rowStamp(row))
            continue;
        int end = row + 1;
        while (end < made.rowCount() && made.rowStamp(end) != recorded.rowStamp(end))
            ++end;
        const core::Grid::RowRun mine = made.rowRun(row, end - row);
        core::Grid::RowRun theirs = recorded.rowRun(row, end - row);
        for (size_t i = 0; i < mine.size() && !difference; ++i)
            if (const QString how = rowDifference(recorded, mine[i], theirs[i]); !how.isEmpty())
                difference = QStringLiteral("row %1 %2").arg(row + int(i)).arg(how);
        runs.push_back({row, end - row, nullptr});
        taken.push_back(std::move(theirs));
        row = end;
    }
    for (size_t i = 0; i < runs.size(); ++i)
        runs[i].rows = &taken[i];
    if (!runs.empty())
        made.replaceRowRuns(runs);
    return difference;
}

// The event and the window's state as the records leave them, and the copy each command is
// applied to; the tables' stamps when the two last matched, so that tables no change touched
// since are not looked at again.
class Replay
{
public:
    Replay(const core::Event &event, const core::ScreenState &screen)
    {
        m_recorded.event = event;
        m_recorded.screen = screen;
    }

    core::RunData &recorded() { return m_recorded; }
    core::RunData &made() { return m_made; }

    // Once the records have taken the event back to where the history begins.
    void begin()
    {
        m_made = m_recorded;
        m_seen.clear();
        seeTables();
    }

    // The first difference between the copy and the event as the records left it, the copy put in
    // step with the records either way.
    std::optional<QString> match()
    {
        std::optional<QString> difference;
        const auto made = core::eventTables(m_made.event);
        const auto recorded = core::eventTables(m_recorded.event);
        for (size_t slot = 0; slot < made.size(); ++slot) {
            if (m_seen[slot] == std::pair{made[slot]->stamp(), recorded[slot]->stamp()})
                continue;
            if (const std::optional<QString> how = matchTable(*made[slot], *recorded[slot]); how && !difference)
                difference = QString::fromLatin1(tableNames[slot]) + u' ' + *how;
        }
        const journal::NamedFields mine = journal::fieldsByName(m_made.event, m_made.screen);
        const journal::NamedFields theirs = journal::fieldsByName(m_recorded.event, m_recorded.screen);
        for (size_t i = 0; i < mine.size(); ++i) {
            if (mine[i].second == theirs[i].second)
                continue;
            if (!difference)
                difference = QStringLiteral("the field %1").arg(QLatin1String(theirs[i].first));
            journal::takeNamedField(m_made.event, m_made.screen, theirs[i].first, theirs[i].second);
        }
        m_made.event.clock = m_recorded.event.clock;
        seeTables();
        return difference;
    }

private:
    void seeTables()
    {
        const auto made = core::eventTables(m_made.event);
        const auto recorded = core::eventTables(m_recorded.event);
        m_seen.resize(made.size());
        for (size_t slot = 0; slot < made.size(); ++slot)
            m_seen[slot] = {made[slot]->stamp(), recorded[slot]->stamp()};
    }

    core::RunData m_recorded;
    core::RunData m_made;
    std::vector<std::pair<quint64, quint64>> m_seen;
};

// The fields of the window's state, which changes outside any command may touch.
const QSet<QByteArray> &screenFields()
{
    static const QSet<QByteArray> names = [] {
        QSet<QByteArray> fields;
        core::forEachScreenField([&fields](const char *name, auto, core::InJournal) { fields.insert(name); });
        return fields;
    }();
    return names;
}

// What a change outside any command touched of the event itself; empty when it touched only the
// window's state.
QString outsideTheWindow(const command::Change &change)
{
    QStringList touched;
    for (const command::TableEdit &edit : change.tables)
        if (edit.slot >= 0 && edit.slot < journal::JournalTableCount)
            touched << QString::fromLatin1(tableNames[edit.slot]);
    for (const command::FieldEdit &field : change.fields)
        if (!screenFields().contains(field.name))
            touched << QString::fromLatin1(field.name);
    touched.removeDuplicates();
    return touched.join(QStringLiteral(", "));
}

// The race clock as a command found it: running when the record before it saw it run.
void clockBefore(core::RunData &run, const std::vector<Record> &records, int at)
{
    if (at > 0 && !records[size_t(at) - 1].raceMs && run.event.clock.isRunning())
        run.event.clock.stop();
}

} // namespace

QString ReplayFailure::text() const
{
    if (record < 0)
        return problem;
    return QStringLiteral("record %1 (%2): %3")
        .arg(record)
        .arg(name.isEmpty() ? QStringLiteral("changes outside any command") : name, problem);
}

QString ReplayResult::summary() const
{
    if (holds())
        return QStringLiteral("The history holds: %1 records, %2 commands replayed, %3 without their commands")
            .arg(records)
            .arg(commandsReplayed)
            .arg(withoutCommands);
    constexpr size_t shown = 12;
    QStringList lines{QStringLiteral("%1 of %2 records fail the replay").arg(failures.size()).arg(records)};
    for (size_t i = 0; i < std::min(failures.size(), shown); ++i)
        lines << failures[i].text();
    std::map<QString, int> lacking;
    for (const ReplayFailure &failure : failures)
        if (failure.problem == QLatin1String("recorded without its command"))
            ++lacking[failure.name];
    if (!lacking.empty()) {
        QStringList names;
        for (const auto &[name, count] : lacking)
            names << QStringLiteral("%1 (%2)").arg(name).arg(count);
        lines << QStringLiteral("Records without their commands: ") + names.join(QStringLiteral(", "));
    }
    return lines.join(u'\n');
}

ReplayResult replayHistory(const std::vector<Record> &records, const core::Event &event,
                           const core::ScreenState &screen)
{
    ReplayResult result;
    result.records = int(records.size());
    const auto fail = [&result, &records](int at, const QString &problem) {
        result.failures.push_back({at, at < 0 ? QString() : records[size_t(at)].name, problem});
    };
    Replay replay(event, screen);
    core::RunData &recorded = replay.recorded();
    std::vector<Step> steps;
    for (int at = 0; at < int(records.size()); ++at) {
        const std::optional<Step> step = stepOf(records, at);
        if (!step) {
            fail(at, QStringLiteral("it names no earlier command to step to"));
            return result;
        }
        steps.push_back(*step);
    }
    // Back to where the history begins, the last record first.
    for (int at = int(records.size()) - 1; at >= 0; --at) {
        const Step &step = steps[size_t(at)];
        if (!command::stepRun(*step.change, reversed(step.forward), recorded, step.timerSwitch)) {
            fail(at, QStringLiteral("its change does not lead back from the event the history ends at"));
            return result;
        }
    }
    replay.begin();
    for (int at = 0; at < int(records.size()); ++at) {
        const Record &record = records[size_t(at)];
        const bool replayed = record.kind == Record::Kind::Command && record.command;
        bool compared = false;
        if (replayed) {
            core::RunData &made = replay.made();
            clockBefore(made, records, at);
            const core::Applied applied = applyCommand(made.event, made.screen, *record.command);
            ++result.commandsReplayed;
            compared = applied.applied();
            if (!compared)
                fail(at, QStringLiteral("the command is refused: ") + applied.refusal);
        } else if (record.kind == Record::Kind::Command) {
            if (record.commandsNotKept)
                ++result.withoutCommands;
            else
                fail(at, QStringLiteral("recorded without its command"));
        } else if (record.kind == Record::Kind::Unnamed) {
            if (const QString touched = outsideTheWindow(record.change); !touched.isEmpty())
                fail(at, QStringLiteral("changed outside any command: ") + touched);
        }
        const Step &step = steps[size_t(at)];
        if (!command::stepRun(*step.change, step.forward, recorded, step.timerSwitch)) {
            fail(at, QStringLiteral("its change no longer fits the event"));
            return result;
        }
        // What no command of the record makes, the copy takes as recorded, rows with their stamps:
        // the comparison after it finds nothing to look at.
        if (!replayed)
            command::stepRun(*step.change, step.forward, replay.made(), step.timerSwitch);
        const std::optional<QString> difference = replay.match();
        if (compared && difference)
            fail(at, *difference);
    }
    return result;
}

ReplayResult replayJournal(journal::JournalImage image)
{
    ReplayResult result;
    if (image.status != journal::JournalImage::Status::Complete) {
        result.failures.push_back({-1, {}, QStringLiteral("The journal cannot be recovered: ") + image.problem});
        return result;
    }
    if (!image.historyProblem.isEmpty()) {
        result.failures.push_back({-1, {}, image.historyProblem});
        return result;
    }
    const std::vector<QByteArray> lines = std::move(image.history);
    std::vector<Record> records;
    for (const QByteArray &line : lines) {
        std::optional<Record> record = command::recordFromBytes(line);
        if (!record) {
            result.failures.push_back(
                {-1, {}, QStringLiteral("The history's record %1 cannot be read").arg(records.size())});
            return result;
        }
        records.push_back(std::move(*record));
    }
    // As the program recovers it: the journal's image, and identities for participants of a
    // journal written before they were kept.
    core::RunData run;
    journal::takeJournalImage(run, std::move(image));
    core::giveIdentities(run.event);
    return replayHistory(records, run.event, run.screen);
}

ReplayResult replayJournal(const QString &path)
{
    return replayJournal(journal::readJournal(path, journal::EndedRun::Whole));
}

} // namespace event
