/*
 * Builds and applies the command for a text typed into a cell. typedCell records where the cell
 * is: by participant identity in the entered, started and finished tables, and by row number
 * elsewhere. applyTypedCell finds that place again, refuses when it is gone, writes the text and
 * reports who or what changed under the column's header.
 */
#include "TypedCells.h"

#include "Event.h"
#include "ParticipantTables.h"

namespace core {

namespace {

// The three tables whose cells are addressed by participant identity rather than by row number.
bool holdsParticipants(int slot)
{
    return slot == TableSlot::Entered || slot == TableSlot::Started || slot == TableSlot::Finished;
}

// Where the typed cell's row stands now; nothing when its participant has left the table.
std::optional<int> typedRow(const Grid &table, const Command &typed)
{
    if (holdsParticipants(typed.table))
        return table.rowOfIdentity(typed.participant());
    // Other tables keep the row number as typed; a row above the first data row or past the end is
    // refused.
    if (typed.row < table.firstDataRow() || typed.row >= table.rowCount())
        return std::nullopt;
    return typed.row;
}

} // namespace

Command typedCell(const Event &event, int slot, int column, int row, const QString &text)
{
    Command typed{CommandKind::TypedCell};
    typed.table = slot;
    typed.column = column;
    typed.texts = {text};
    if (holdsParticipants(slot))
        typed.participants = {eventTables(event)[size_t(slot)]->identity(row)};
    else
        typed.row = row;
    return typed;
}

Applied applyTypedCell(Event &event, const Command &typed)
{
    if (typed.table < 0 || typed.table >= TableSlot::Count)
        return Applied::refused(QStringLiteral("The table typed into is not one of the event's"));
    Grid &table = *eventTables(event)[size_t(typed.table)];
    const std::optional<int> row = typedRow(table, typed);
    if (!row)
        return Applied::refused(holdsParticipants(typed.table)
                                    ? QStringLiteral("The participant is no longer in that table")
                                    : QStringLiteral("The row typed into is no longer in the table"));
    // Exactly one text is expected, and a column outside the table is refused too.
    if (typed.column < 0 || typed.column >= table.columnCount() || typed.texts.size() != 1)
        return Applied::refused(QStringLiteral("The cell typed into is not in the table"));
    const QString &text = typed.texts.front();
    table.setCell(typed.column, *row, text);
    // The history names the participant, or the course of a course row.
    const QString named = holdsParticipants(typed.table) || typed.table == TableSlot::PreEntries
                              ? participantOf(table, *row)
                              : table.cell(CourseColumn::Name, *row);
    // Row 0 holds the column headers, so "12:00:00" typed under a header Start reads "Start:
    // 12:00:00".
    return {{}, {}, named, table.cell(typed.column, 0) + QStringLiteral(": ") + text};
}

} // namespace core
