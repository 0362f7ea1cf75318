/*
 * Checks Start and Finish texts against core::readCellTime before a cell takes them or a time
 * taken is computed. The refusal builders return the message, or nothing when the text passes.
 * acceptCellText and timeTakenComputable show that message in a dialog and return whether the
 * caller may go on. Each message names the participant, the cell's caption from row 0 and the
 * forms a time may take.
 */
#include "TimeCells.h"

#include "engine/core/Grid.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/TimeTexts.h"

namespace timing {

namespace {

bool isTimeColumn(int column)
{
    return column == core::EntrantColumn::Start || column == core::EntrantColumn::Finish;
}

QString cellTakes(const core::Grid &table, int column)
{
    return QStringLiteral("A %1 cell takes a time of day: ").arg(table.cell(column, 0)) + core::cellTimeForms();
}

} // namespace

std::optional<QString> cellTextRefusal(const core::Grid &table, int column, int row, const QString &text)
{
    // An empty text is accepted so that a cell can be cleared, and columns other than Start and
    // Finish take anything.
    if (!isTimeColumn(column) || text.isEmpty() || core::readCellTime(text))
        return std::nullopt;
    return QStringLiteral("%1: the %2 cell cannot take \"%3\", which is not a time of day;")
               .arg(core::rowName(table, row), table.cell(column, 0), text) +
           cellTakes(table, column) + QStringLiteral(";The cell keeps what it held");
}

bool acceptCellText(const core::Grid &table, int column, int row, const QString &text, core::Prompter &prompter)
{
    const std::optional<QString> refusal = cellTextRefusal(table, column, row, text);
    if (refusal)
        prompter.msgDialog(QStringLiteral("Not a Time"), QStringLiteral("!"), *refusal, QStringLiteral("OK"));
    return !refusal;
}

std::optional<NoTimeTaken> noTimeTaken(const core::Grid &table, int row, const QString &finish)
{
    const QString start = table.cell(core::EntrantColumn::Start, row);
    const bool startRead = core::readCellTime(start).has_value();
    if (startRead && core::readCellTime(finish))
        return std::nullopt;
    // Start is named when it cannot be read, even if Finish is bad too. With a valid Start and an
    // empty Finish, the message reads "Anne Brown: the Finish cell is empty, so no time taken can
    // be computed".
    const int column = startRead ? core::EntrantColumn::Finish : core::EntrantColumn::Start;
    const QString text = startRead ? finish : start;
    const QString held =
        text.isEmpty() ? QStringLiteral("is empty") : QStringLiteral("\"%1\" is not a time of day").arg(text);
    return NoTimeTaken{QStringLiteral("%1: the %2 cell %3, so no time taken can be computed")
                           .arg(core::rowName(table, row), table.cell(column, 0), held),
                       cellTakes(table, column)};
}

bool timeTakenComputable(const core::Grid &table, int row, const QString &finish, const QString &outcome,
                         core::Prompter &prompter)
{
    const std::optional<NoTimeTaken> none = noTimeTaken(table, row, finish);
    if (none)
        prompter.msgDialog(QStringLiteral("No Time Taken"), QStringLiteral("!"), none->message(outcome),
                           QStringLiteral("OK"));
    return !none;
}

} // namespace timing
