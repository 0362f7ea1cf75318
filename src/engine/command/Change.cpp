#include "Change.h"

#include "engine/core/RunData.h"
#include "engine/journal/JournalFiles.h"

#include <algorithm>
#include <iterator>

namespace command {

namespace {

std::vector<quint64> sortedStamps(const core::Grid &table, int first, int end)
{
    std::vector<quint64> stamps;
    stamps.reserve(size_t(std::max(0, end - first)));
    for (int row = first; row < end; ++row)
        stamps.push_back(table.rowStamp(row));
    std::sort(stamps.begin(), stamps.end());
    return stamps;
}

bool holds(const std::vector<quint64> &sorted, quint64 stamp)
{
    return std::binary_search(sorted.begin(), sorted.end(), stamp);
}

TableEdit runEdit(int slot, const core::Grid &earlier, int earlierFirst, int earlierEnd, const core::Grid &later,
                  int laterFirst, int laterEnd)
{
    TableEdit edit;
    edit.slot = slot;
    edit.first = laterFirst;
    edit.columnsBefore = earlier.columnCount();
    edit.columnsAfter = later.columnCount();
    edit.before = earlier.rowRun(earlierFirst, earlierEnd - earlierFirst);
    edit.after = later.rowRun(laterFirst, laterEnd - laterFirst);
    return edit;
}

// The runs of rows that differ between the earlier table and the later, top down, each placed
// where it stands in the later table. Equal stamps are equal rows, so that only stamps are
// compared. Rows that both tables hold in the same order stay out of every run: Confirm
// Finishers takes a few thousand rows from all over one table, and the rows between them are
// not written again. Rows that changed their order (a sort) make one run from the first row that
// differs to the last.
std::vector<TableEdit> editsBetween(int slot, const core::Grid &earlier, const core::Grid &later)
{
    int earlierEnd = earlier.rowCount();
    int laterEnd = later.rowCount();
    int first = 0;
    while (first < earlierEnd && first < laterEnd && earlier.rowStamp(first) == later.rowStamp(first))
        ++first;
    while (earlierEnd > first && laterEnd > first && earlier.rowStamp(earlierEnd - 1) == later.rowStamp(laterEnd - 1)) {
        --earlierEnd;
        --laterEnd;
    }
    const std::vector<quint64> inEarlier = sortedStamps(earlier, first, earlierEnd);
    const std::vector<quint64> inLater = sortedStamps(later, first, laterEnd);
    std::vector<TableEdit> edits;
    int i = first;
    int j = first;
    while (i < earlierEnd && j < laterEnd) {
        if (earlier.rowStamp(i) == later.rowStamp(j)) {
            ++i;
            ++j;
            continue;
        }
        const int runI = i;
        const int runJ = j;
        while (i < earlierEnd && !holds(inLater, earlier.rowStamp(i)))
            ++i;
        while (j < laterEnd && !holds(inEarlier, later.rowStamp(j)))
            ++j;
        if (i < earlierEnd && j < laterEnd && earlier.rowStamp(i) != later.rowStamp(j))
            return {runEdit(slot, earlier, first, earlierEnd, later, first, laterEnd)};
        edits.push_back(runEdit(slot, earlier, runI, i, later, runJ, j));
    }
    if (i < earlierEnd || j < laterEnd)
        edits.push_back(runEdit(slot, earlier, i, earlierEnd, later, j, laterEnd));
    return edits;
}

// The edits of one table, and of its column settings with the first of them.
std::vector<TableEdit> tableEdits(int slot, const core::Grid &earlier, const core::Grid &later)
{
    std::vector<TableEdit> edits = editsBetween(slot, earlier, later);
    if (!(earlier.columnSettings() == later.columnSettings())) {
        if (edits.empty())
            edits.push_back(runEdit(slot, earlier, 0, 0, later, 0, 0));
        edits.front().settings = columnEditsBetween(earlier.columnSettings(), later.columnSettings());
    }
    return edits;
}

// The edits of one table in the direction asked, as runs of its rows to replace top down.
std::vector<core::Grid::RunChange> runsOf(const std::vector<const TableEdit *> &edits, Baseline::Direction direction)
{
    const bool back = direction == Baseline::Direction::Back;
    std::vector<core::Grid::RunChange> runs;
    runs.reserve(edits.size());
    int shift = 0; // taken back, a run stands higher or lower by what the runs above it changed
    for (const TableEdit *edit : edits) {
        const core::Grid::RowRun &out = back ? edit->after : edit->before;
        const core::Grid::RowRun &in = back ? edit->before : edit->after;
        runs.push_back({edit->first + shift, int(out.size()), &in});
        if (back)
            shift += int(edit->before.size()) - int(edit->after.size());
    }
    return runs;
}

// Whether the edits fit the table as it stands: it has the width they leave it, or the width
// they take it from, and their runs fit it.
bool editsFit(const std::vector<const TableEdit *> &edits, Baseline::Direction direction, const core::Grid &table)
{
    const bool back = direction == Baseline::Direction::Back;
    const int from = back ? edits.front()->columnsAfter : edits.front()->columnsBefore;
    const int to = back ? edits.front()->columnsBefore : edits.front()->columnsAfter;
    for (const TableEdit *edit : edits) {
        if ((back ? edit->columnsAfter : edit->columnsBefore) != from ||
            (back ? edit->columnsBefore : edit->columnsAfter) != to ||
            (edit->settings && !settingsAfterEdits(table.columnSettings(), *edit->settings, back, to)))
            return false;
    }
    const bool settingsTakeWidth =
        std::any_of(edits.begin(), edits.end(), [](const TableEdit *edit) { return bool(edit->settings); });
    return table.columnCount() == from && (from == to || settingsTakeWidth) &&
           table.fitsRowRuns(runsOf(edits, direction), to);
}

void applyEdits(const std::vector<const TableEdit *> &edits, Baseline::Direction direction, core::Grid &table)
{
    const bool back = direction == Baseline::Direction::Back;
    table.replaceRowRuns(runsOf(edits, direction));
    for (const TableEdit *edit : edits)
        if (edit->settings)
            if (std::optional<core::Grid::ColumnSettings> settings = settingsAfterEdits(
                    table.columnSettings(), *edit->settings, back, back ? edit->columnsBefore : edit->columnsAfter))
                table.setColumnSettings(std::move(*settings));
}

// A change taken back from a run whose clock already ran keeps the timer switch as it is.
bool keepsTimerSwitch(const FieldEdit &field, Baseline::TimerSwitch timerSwitch)
{
    return timerSwitch == Baseline::TimerSwitch::AsItIs && field.name == "timerSwitchEnabled";
}

const QByteArray &bytesOf(const FieldEdit &field, Baseline::Direction direction)
{
    return direction == Baseline::Direction::Back ? field.before : field.after;
}

// The edits of a change that belong to the table in the given slot.
std::vector<const TableEdit *> editsOfSlot(const Change &change, int slot)
{
    std::vector<const TableEdit *> edits;
    for (const TableEdit &edit : change.tables)
        if (edit.slot == slot)
            edits.push_back(&edit);
    return edits;
}

} // namespace

Baseline::Baseline(const core::RunData &run) : m_fields(journal::fieldsByName(run.event, run.screen))
{
    for (const core::Grid *table : core::eventTables(run.event)) {
        m_tables.push_back(*table);
        m_seenStamps.push_back(table->stamp());
    }
}

Change Baseline::changeTo(const core::RunData &run)
{
    Change change;
    const auto tables = core::eventTables(run.event);
    for (int slot = 0; slot < int(tables.size()); ++slot) {
        const core::Grid &table = *tables[size_t(slot)];
        if (table.stamp() == m_seenStamps[size_t(slot)])
            continue;
        std::vector<TableEdit> edits = tableEdits(slot, m_tables[size_t(slot)], table);
        m_seenStamps[size_t(slot)] = table.stamp();
        if (edits.empty())
            continue;
        std::vector<const TableEdit *> made;
        for (const TableEdit &edit : edits)
            made.push_back(&edit);
        applyEdits(made, Direction::Again, m_tables[size_t(slot)]);
        std::move(edits.begin(), edits.end(), std::back_inserter(change.tables));
    }
    journal::NamedFields fields = journal::fieldsByName(run.event, run.screen);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].second != m_fields[i].second)
            change.fields.push_back({QByteArray(fields[i].first), m_fields[i].second, fields[i].second});
    m_fields = std::move(fields);
    return change;
}

bool stepRun(const Change &change, Baseline::Direction direction, core::RunData &run, Baseline::TimerSwitch timerSwitch)
{
    const auto tables = core::eventTables(run.event);
    for (const TableEdit &edit : change.tables)
        if (edit.slot < 0 || edit.slot >= int(tables.size()))
            return false;
    for (int slot = 0; slot < int(tables.size()); ++slot) {
        const std::vector<const TableEdit *> edits = editsOfSlot(change, slot);
        if (!edits.empty() && !editsFit(edits, direction, *tables[size_t(slot)]))
            return false;
    }
    for (int slot = 0; slot < int(tables.size()); ++slot)
        if (const std::vector<const TableEdit *> edits = editsOfSlot(change, slot); !edits.empty())
            applyEdits(edits, direction, *tables[size_t(slot)]);
    for (const FieldEdit &field : change.fields)
        if (!keepsTimerSwitch(field, timerSwitch))
            journal::takeNamedField(run.event, run.screen, field.name.constData(), bytesOf(field, direction));
    return true;
}

bool Baseline::apply(const Change &change, Direction direction, core::RunData &run, TimerSwitch timerSwitch)
{
    if (!stepRun(change, direction, run, timerSwitch))
        return false;
    const auto tables = core::eventTables(run.event);
    for (int slot = 0; slot < int(tables.size()); ++slot) {
        const std::vector<const TableEdit *> edits = editsOfSlot(change, slot);
        if (edits.empty())
            continue;
        applyEdits(edits, direction, m_tables[size_t(slot)]);
        m_seenStamps[size_t(slot)] = tables[size_t(slot)]->stamp();
    }
    for (const FieldEdit &field : change.fields) {
        if (keepsTimerSwitch(field, timerSwitch))
            continue;
        for (auto &[name, kept] : m_fields)
            if (field.name == name)
                kept = bytesOf(field, direction);
    }
    return true;
}

} // namespace command
