#pragma once

#include "Command.h"

namespace core {

struct Event;

// A text typed or picked into a cell of one of the event's tables (TypedCell): the table by its
// slot, the participant by identity in the participant tables and the row elsewhere (courses, the
// scratch pad, the pre-entry list), the column, the new text. What the text must be is checked
// where it is typed, before the command is made.
Command typedCell(const Event &event, int slot, int column, int row, const QString &text);
Applied applyTypedCell(Event &event, const Command &typed);

} // namespace core
