#include "Change.h"

#include "core/RunData.h"
#include "journal/JournalFiles.h"

namespace command {

namespace {

// The rows of the later table that differ from the earlier's, between the rows both begin and end
// with. Equal stamps are equal rows, so that only stamps are compared.
std::optional<TableEdit> editBetween(int slot, const core::Grid &earlier, const core::Grid &later)
{
    const int earlierRows = earlier.rowCount();
    const int laterRows = later.rowCount();
    int first = 0;
    while (first < earlierRows && first < laterRows && earlier.rowStamp(first) == later.rowStamp(first))
        ++first;
    int last = 0; // rows alike at the end
    while (last < earlierRows - first && last < laterRows - first &&
           earlier.rowStamp(earlierRows - 1 - last) == later.rowStamp(laterRows - 1 - last))
        ++last;
    TableEdit edit;
    edit.slot = slot;
    edit.first = first;
    edit.columns = later.columnCount();
    edit.before = earlier.rowRun(first, earlierRows - first - last);
    edit.after = later.rowRun(first, laterRows - first - last);
    if (!(earlier.columnSettings() == later.columnSettings())) {
        edit.settingsBefore = earlier.columnSettings();
        edit.settingsAfter = later.columnSettings();
    }
    if (edit.before.empty() && edit.after.empty() && !edit.settingsBefore)
        return std::nullopt;
    return edit;
}

void applyEdit(const TableEdit &edit, Baseline::Direction direction, core::Grid &table)
{
    const bool back = direction == Baseline::Direction::Back;
    const core::Grid::RowRun &from = back ? edit.after : edit.before;
    table.replaceRowRun(edit.first, int(from.size()), back ? edit.before : edit.after);
    if (edit.settingsBefore)
        table.setColumnSettings(back ? *edit.settingsBefore : *edit.settingsAfter);
}

} // namespace

Baseline::Baseline(const core::RunData &run) : m_fields(journal::fieldsByName(run.event, run.screen))
{
    for (const core::Grid *table : journal::journalTables(run.event)) {
        m_tables.push_back(*table);
        m_seenStamps.push_back(table->stamp());
    }
}

Change Baseline::changeTo(const core::RunData &run)
{
    Change change;
    const auto tables = journal::journalTables(run.event);
    for (int slot = 0; slot < int(tables.size()); ++slot) {
        const core::Grid &table = *tables[size_t(slot)];
        if (table.stamp() == m_seenStamps[size_t(slot)])
            continue;
        if (std::optional<TableEdit> edit = editBetween(slot, m_tables[size_t(slot)], table)) {
            applyEdit(*edit, Direction::Again, m_tables[size_t(slot)]);
            change.tables.push_back(std::move(*edit));
        }
        m_seenStamps[size_t(slot)] = table.stamp();
    }
    journal::NamedFields fields = journal::fieldsByName(run.event, run.screen);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].second != m_fields[i].second)
            change.fields.push_back({QByteArray(fields[i].first), m_fields[i].second, fields[i].second});
    m_fields = std::move(fields);
    return change;
}

void Baseline::apply(const Change &change, Direction direction, core::RunData &run)
{
    const auto tables = journal::journalTables(run.event);
    for (const TableEdit &edit : change.tables) {
        applyEdit(edit, direction, *tables[size_t(edit.slot)]);
        applyEdit(edit, direction, m_tables[size_t(edit.slot)]);
        m_seenStamps[size_t(edit.slot)] = tables[size_t(edit.slot)]->stamp();
    }
    for (const FieldEdit &field : change.fields) {
        const QByteArray &bytes = direction == Direction::Back ? field.before : field.after;
        journal::takeNamedField(run.event, run.screen, field.name.constData(), bytes);
        for (auto &[name, kept] : m_fields)
            if (field.name == name)
                kept = bytes;
    }
}

} // namespace command
