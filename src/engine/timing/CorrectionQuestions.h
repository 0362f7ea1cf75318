#pragma once

#include "engine/core/Command.h"

#include <QChar>
#include <QString>

#include <optional>

namespace core {
class Grid;
}

namespace timing {

// What the window asks before a correction of a participant's row, read from the event without
// changing it.

// A message box shown before a correction. A confirmation goes ahead on its proceed letter; a
// refusal has none: the operator is told why, and no command is made. A refusal without a
// caption is the plain notice.
struct Question
{
    QString caption;
    QString kind;
    QString message;
    QString buttons;
    QChar proceed;

    bool refusal() const { return proceed.isNull(); }
    // Whether the operator's answer goes ahead: only a confirmation's proceed letter does, not
    // Cancel, a box closed, or another command's letter.
    bool goesAheadOn(QChar answer) const { return !refusal() && answer == proceed; }
};

// What is asked before a correction of that kind on a participant's row of the table it corrects
// (the Started or Finished table for RecalculateTime and PasteTime): the confirmation, or the
// refusal shown instead. Nothing for a kind that is no such correction.
std::optional<Question> correctionQuestion(core::CommandKind kind, const core::Grid &table, int row);

// What a paste takes of the clipboard: its first value, as a clipboard copied from a table holds
// several.
QString pastedValue(const QString &clipboard);
// A pasted value the cell refuses ("Not a Time"); nothing when the cell takes it.
std::optional<Question> pasteRefusal(const core::Grid &table, int column, int row, const QString &value);

} // namespace timing
