/*
 * Builds the Entered, Started, Finished, course and scratch-pad grids with their column editors,
 * and gives the helpers that move, name, number and find participant rows across the three
 * participant tables. All three participant tables start from the same thirteen headers; Entered
 * and Finished add a fourteenth column, Started none. The identities that giveIdentities hands out
 * travel with a row through addCopiedRow and are what findParticipant looks for. moveRows copies
 * every row before removing any, so the row numbers it is given stay valid throughout.
 */
#include "ParticipantTables.h"

#include "TextHelpers.h"

namespace core {

namespace {

QStringList entrantHeaders()
{
    return {QStringLiteral("Surname"), QStringLiteral("First Name"), QStringLiteral("St/Fin"), QStringLiteral("Start"),
            QStringLiteral("Finish"),  QStringLiteral("Time"),       QStringLiteral("DNF"),    QStringLiteral("Course"),
            QStringLiteral("Gender"),  QStringLiteral("DOB Yr"),     QStringLiteral("P Code"), QStringLiteral("Club"),
            QStringLiteral("GrpNo")};
}

Grid participantTable(const QString &extraHeader)
{
    QStringList headers = entrantHeaders();
    // isNull rather than isEmpty: only the null text from makeStartedTable means no extra column,
    // while an empty but non-null header would still add one.
    if (!extraHeader.isNull())
        headers << extraHeader;
    Grid table(headers);
    // The cell buttons and check boxes answer clicks; their texts are not typed over.
    table.setColumnEditor(EntrantColumn::StFin, CellEditor::None);
    // Course is a fixed list here; makeEnteredTable sets it back to an editable list for its own
    // table.
    table.setColumnEditor(EntrantColumn::Course, CellEditor::FixedList);
    return table;
}

} // namespace

Grid makeEnteredTable()
{
    Grid table = participantTable(QStringLiteral("SST"));
    table.setColumnEditor(EntrantColumn::Course, CellEditor::EditableList);
    table.setColumnEditor(EntrantColumn::Gender, CellEditor::FixedList);
    table.setColumnItems(EntrantColumn::Gender, {QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("O")});
    // Column 13 (Extra) holds the SST check box that setEnteredControls puts there, so its text is
    // not typed over.
    table.setColumnEditor(EntrantColumn::Extra, CellEditor::None);
    return table;
}

Grid makeStartedTable()
{
    return participantTable(QString());
}

Grid makeFinishedTable()
{
    return participantTable(QStringLiteral("kph||mpk"));
}

Grid makeCourseTable()
{
    Grid table({QStringLiteral("No."), QStringLiteral("Course Name"), QStringLiteral("Length km."),
                QStringLiteral("No. of Controls"), QStringLiteral("Climb m.")});
    table.setColumnEditor(CourseColumn::Number, CellEditor::None);
    table.setColumnEditor(CourseColumn::Name, CellEditor::EditableList);
    return table;
}

Grid makeScratchPad()
{
    // Two columns by ScratchPadRows (25) rows; column 1 is the finisher, chosen from a fixed list.
    Grid pad = Grid::withoutHeader(2, ScratchPadRows);
    pad.setColumnEditor(1, CellEditor::FixedList);
    return pad;
}

void sortParticipants(Grid &table, int column)
{
    // The three time columns are forced to text order; every other column is left to automatic
    // sorting.
    const bool timeColumn =
        column == EntrantColumn::Start || column == EntrantColumn::Finish || column == EntrantColumn::Time;
    table.sortByColumn(column, timeColumn ? SortKind::Text : SortKind::Automatic);
}

void setEnteredControls(Grid &entered, int row)
{
    entered.setButton(EntrantColumn::StFin, row, {QStringLiteral("START"), 60, 24});
    entered.setCellColour(EntrantColumn::StFin, row, StateColour::StartButton);
    entered.setCheckBox(EntrantColumn::Dnf, row);
    entered.setCheckBox(EntrantColumn::Extra, row);
}

void setRunningControls(Grid &started, int row)
{
    started.setButton(EntrantColumn::StFin, row, {QStringLiteral("FINISH"), 70, 24});
    started.setCellColour(EntrantColumn::StFin, row, StateColour::FinishButton);
    started.setCheckBox(EntrantColumn::Dnf, row);
}

QString rowName(const Grid &table, int row)
{
    // With no first name the result starts with a blank: " Smith".
    return table.cell(EntrantColumn::FirstName, row) + QLatin1Char(' ') + table.cell(EntrantColumn::Surname, row);
}

int addCopiedRow(Grid &to, const Grid &from, int fromRow, std::initializer_list<int> columns)
{
    // The new row is as wide as the target table, and a column outside either row is skipped.
    // Copying column 13 into Started, which has 13 columns (0 to 12), drops it silently.
    const QStringList &source = from.rowCells(fromRow);
    QStringList cells(to.columnCount());
    for (int column : columns)
        if (column >= 0 && column < cells.size() && column < source.size())
            cells[column] = source.at(column);
    return to.addRowOfCells(std::move(cells), from.identity(fromRow));
}

void moveRows(Grid &from, Grid &to, const std::vector<int> &rows, std::initializer_list<int> columns,
              const std::function<void(int fromRow, int toRow)> &placed)
{
    std::vector<bool> leaving(size_t(from.rowCount()), false);
    for (int row : rows) {
        // The target is sorted only after the loop, so the toRow handed to placed is the row as it
        // was added.
        placed(row, addCopiedRow(to, from, row, columns));
        leaving[size_t(row)] = true;
    }
    // Removing the rows in one pass after all the copies keeps the numbers in rows from shifting
    // while the loop still uses them.
    from.removeRowsWhere([&leaving](int row) { return leaving[size_t(row)]; });
    sortParticipants(to, EntrantColumn::Surname);
}

int giveIdentities(Event &event, Identity first)
{
    int given = 0;
    // Header rows, blank rows and rows that already have an identity are skipped; the tables are
    // visited Entered, Started, Finished, each top down.
    for (Grid *table : {&event.EntList, &event.StartList, &event.FinList})
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
            if (table->identity(row) == 0 && !table->isBlankRow(row)) {
                // With lastIdentity 40 and no range, two new rows get 41 and 42. With first = 1000
                // they get 1000 and 1001, and lastIdentity rises to 1001 only because 1001 is
                // larger than 40.
                const Identity identity = first != 0 ? first + Identity(given) : event.lastIdentity + 1;
                table->setIdentity(row, identity);
                event.lastIdentity = std::max(event.lastIdentity, identity);
                ++given;
            }
    return given;
}

std::optional<ParticipantRow> findParticipant(const Event &event, Identity identity)
{
    // The first table holding the identity wins, in the order Entered, Started, Finished.
    for (const Grid *table : {&event.EntList, &event.StartList, &event.FinList})
        if (const std::optional<int> row = table->rowOfIdentity(identity))
            return ParticipantRow{table, *row};
    return std::nullopt;
}

QString participantOf(const Grid &table, int row)
{
    // Out-of-range, header and blank rows give an empty text, which withCourse relies on.
    if (row < table.firstDataRow() || row >= table.rowCount() || table.isBlankRow(row))
        return {};
    const QString surname = table.cell(EntrantColumn::Surname, row);
    const QString first = table.cell(EntrantColumn::FirstName, row);
    return first.isEmpty() ? surname : surname + QStringLiteral(", ") + first;
}

QString withCourse(const Grid &table, int row, const QString &description)
{
    // The course is read only for a participant row. Course "Long" with an empty description gives
    // "(Long)"; a blank row gives the description unchanged.
    const QString course = participantOf(table, row).isEmpty() ? QString() : table.cell(EntrantColumn::Course, row);
    if (course.isEmpty())
        return description;
    const QString inBrackets = u'(' + course + u')';
    return description.isEmpty() ? inBrackets : inBrackets + u' ' + description;
}

QString groupNumber(const Grid &table, int row)
{
    return TextBefore(QStringLiteral("("), table.cell(EntrantColumn::GrpNo, row));
}

} // namespace core
