#pragma once

#include "engine/core/Grid.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace command {

// How one column's settings changed: its editor before and after, and its drop-down items between
// those that stayed alike at both ends. A START adds one name to the scratch pad's list of every
// runner started, and its record holds that name alone, not the list twice over.
struct ColumnEdit
{
    int column = 0;
    core::CellEditor editorBefore = core::CellEditor::Text;
    core::CellEditor editorAfter = core::CellEditor::Text;
    int firstItem = 0; // the items above it stayed
    QStringList itemsBefore;
    QStringList itemsAfter;
};
using ColumnEdits = std::vector<ColumnEdit>;

// The columns that differ between two settings, which may be of other widths: a column one of
// them lacks counts as a plain text column without items.
ColumnEdits columnEditsBetween(const core::Grid::ColumnSettings &before, const core::Grid::ColumnSettings &after);

// The settings the edits make of the current ones, taken back (towards the settings before) or
// made again, at the width given; nothing when the current settings are not those the edits left
// (or found), column for column.
std::optional<core::Grid::ColumnSettings> settingsAfterEdits(const core::Grid::ColumnSettings &current,
                                                             const ColumnEdits &edits, bool back, int width);

} // namespace command
