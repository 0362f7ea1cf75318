/*
 * Finds how two column settings differ and plays those differences back or forward.
 * columnEditsBetween walks the wider of the two settings, treating a column one of them lacks as a
 * plain one. For each column that differs, it keeps only the items between the runs that stayed
 * alike at both ends. settingsAfterEdits checks each edit against the current settings before it
 * swaps those items, so an edit that does not match gives nothing rather than half-made settings.
 */
#include "ColumnEdits.h"

#include <algorithm>

namespace command {

namespace {

// A static default column stands for any column past the end, so both sides of a comparison always
// have a column to read.
const core::Grid::Column &columnOrPlain(const core::Grid::ColumnSettings &settings, size_t column)
{
    static const core::Grid::Column plain;
    return column < settings.size() ? settings[column] : plain;
}

ColumnEdit editBetween(int column, const core::Grid::Column &before, const core::Grid::Column &after)
{
    const QStringList &a = before.items;
    const QStringList &b = after.items;
    // Trims the alike head and tail: items A,B,C,D before and A,X,D after stop first at 1 and the
    // ends at 3 and 2, so the edit holds firstItem 1, before B,C and after X.
    qsizetype first = 0;
    while (first < a.size() && first < b.size() && a[first] == b[first])
        ++first;
    qsizetype endA = a.size();
    qsizetype endB = b.size();
    // Both ends stop at first, so no item counts in both head and tail: A,A before and A after
    // give first 1, before A and after nothing.
    while (endA > first && endB > first && a[endA - 1] == b[endB - 1]) {
        --endA;
        --endB;
    }
    return {column, before.editor, after.editor, int(first), a.mid(first, endA - first), b.mid(first, endB - first)};
}

} // namespace

ColumnEdits columnEditsBetween(const core::Grid::ColumnSettings &before, const core::Grid::ColumnSettings &after)
{
    ColumnEdits edits;
    for (size_t column = 0; column < std::max(before.size(), after.size()); ++column) {
        const core::Grid::Column &was = columnOrPlain(before, column);
        const core::Grid::Column &is = columnOrPlain(after, column);
        if (!(was == is))
            edits.push_back(editBetween(int(column), was, is));
    }
    return edits;
}

std::optional<core::Grid::ColumnSettings> settingsAfterEdits(const core::Grid::ColumnSettings &current,
                                                             const ColumnEdits &edits, bool back, int width)
{
    core::Grid::ColumnSettings settings = current;
    // Works at the wider of the target width and the current width, so edits on columns a narrower
    // table is about to drop can still be checked and made.
    const int widest = std::max<int>(width, int(current.size()));
    settings.resize(size_t(widest));
    for (const ColumnEdit &edit : edits) {
        if (edit.column < 0 || edit.column >= widest)
            return std::nullopt;
        core::Grid::Column &column = settings[size_t(edit.column)];
        const QStringList &out = back ? edit.itemsAfter : edit.itemsBefore;
        const QStringList &in = back ? edit.itemsBefore : edit.itemsAfter;
        // The items the edit takes out must stand at firstItem exactly, and the editor must be the
        // one the edit left; any mismatch gives nullopt.
        if (column.editor != (back ? edit.editorAfter : edit.editorBefore) || edit.firstItem < 0 ||
            edit.firstItem + out.size() > column.items.size() || column.items.mid(edit.firstItem, out.size()) != out)
            return std::nullopt;
        column.editor = back ? edit.editorBefore : edit.editorAfter;
        column.items = column.items.mid(0, edit.firstItem) + in + column.items.mid(edit.firstItem + out.size());
    }
    // The columns a narrower table drops are plain ones, as the edits left them.
    for (size_t column = size_t(width); column < settings.size(); ++column)
        if (!(settings[column] == core::Grid::Column()))
            return std::nullopt;
    settings.resize(size_t(width));
    return settings;
}

} // namespace command
