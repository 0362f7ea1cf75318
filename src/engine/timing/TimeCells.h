#pragma once

#include <QString>

#include <optional>

namespace core {
class Grid;
class Prompter;
} // namespace core

namespace timing {

// The Start and Finish cells of the participant tables hold times of day, and a time taken is
// computed only from two of them: a text that is no time of day never becomes a time.

// A text typed or pasted into a cell of a participant table: a Start or Finish cell takes a time
// of day (core::readCellTime) or nothing; any other cell takes any text. A refused text is told
// to the operator, naming the participant and the cell, which keeps what it held.
bool acceptCellText(const core::Grid &table, int column, int row, const QString &text, core::Prompter &prompter);
// What acceptCellText tells of a refused text; nothing when the cell takes it.
std::optional<QString> cellTextRefusal(const core::Grid &table, int column, int row, const QString &text);

// Whether a row's time taken can be computed from its Start and the given Finish. When it cannot,
// the operator is told which cell is no time of day and what becomes of the command (outcome).
bool timeTakenComputable(const core::Grid &table, int row, const QString &finish, const QString &outcome,
                         core::Prompter &prompter);
// Why no time taken can be computed ("Anne Brown: the Finish cell is empty, so no time taken can be
// computed"), and the form the cell wants; nothing when it can be.
struct NoTimeTaken
{
    QString reason;
    QString cellTakes;
    // The whole message, with what is done instead between the reason and the form.
    QString message(const QString &outcome) const { return reason + u';' + outcome + u';' + cellTakes; }
};
std::optional<NoTimeTaken> noTimeTaken(const core::Grid &table, int row, const QString &finish);

} // namespace timing
