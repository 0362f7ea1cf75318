/*
 * Tests core::Grid, a table of text cells with an optional header row, a kept blank row, per-cell
 * buttons, check boxes and colours, row colours, sorting, row identities and stamps, and a compact
 * byte form for rows. The helpers build a three-column table, add rows through addRow and then
 * setCell, and read one column from firstDataRow down. A RowPlan describes one row's cells, row
 * colour and controls: tableOf builds a grid from it, and streamedRow writes the same plan with
 * QDataStream, so the byte tests can check that both forms read back to the same row. Most tests
 * pair a _data slot that fills QTest columns with a slot that fetches them, and RowChange lambdas
 * let one test try several edits and report where the tracked row ended up.
 */
#include "engine/core/Grid.h"
#include "engine/core/ParticipantTables.h"

#include <QDataStream>
#include <QTest>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Column names only; as emptyTableHasOneBlankRow shows, the table starts with header row 0 and one
// blank data row, so rowCount is 2.
core::Grid smallTable()
{
    return core::Grid({QStringLiteral("Name"), QStringLiteral("Value"), QStringLiteral("Note")});
}

// Appends a row through the one-blank-row rule and fills its cells.
int addRow(core::Grid &grid, const QStringList &cells)
{
    // When the table isEmpty the blank row 1 is returned and reused, otherwise a new row is
    // appended at the end; addingFillsRowOneThenAppends checks both cases.
    const int row = grid.addRow();
    // Only as many cells as are given are set, so {"Ash"} fills column 0 alone and every later
    // column keeps what addRow left there.
    for (int column = 0; column < cells.size(); ++column)
        grid.setCell(column, row, cells[column]);
    return row;
}

QStringList column(const core::Grid &grid, int column)
{
    QStringList values;
    // Starts at firstDataRow so that a header row is skipped; for a grid without a header, such as
    // the scratch pad, row 0 is included.
    for (int row = grid.firstDataRow(); row < grid.rowCount(); ++row)
        values << grid.cell(column, row);
    return values;
}

// A row's contents in the order they are set. The journal's rows once went through a QDataStream;
// journals written then must stay readable, so the rows are written in the same bytes.
struct ControlPlan
{
    // The column the controls go on; any optional left empty means that control or colour is not
    // put on the cell.
    int column = 0;
    std::optional<QString> button;
    std::optional<bool> box;
    std::optional<core::Colour> colour;
};

struct RowPlan
{
    // Also serves as the QTest row name in rowBytesKeepTheirLayout_data.
    const char *name;
    // Null and empty QStrings are kept apart on purpose, and the byte test checks that this
    // difference survives a write and a read.
    QStringList cells;
    std::optional<core::Colour> rowColour;
    std::vector<ControlPlan> controls;
};

const std::vector<RowPlan> &rowPlans()
{
    // A function-local static so that the _data slot and the test slot index the same vector; the
    // test gets only the plan's position, as an int. The plans cover null and empty cells, text
    // beyond Latin with a surrogate pair, a row colour, and controls alone and together.
    static const std::vector<RowPlan> plans{
        {"null cells", {QString(), QString(), QString()}, {}, {}},
        {"empty and null differ", {QStringLiteral(""), QString(), QStringLiteral("x")}, {}, {}},
        {"letters beyond Latin and a surrogate pair",
         {QStringLiteral("Łukasiewicz"), QStringLiteral("山田"), QStringLiteral("\U0001F3C3 run")},
         {},
         {}},
        {"row colour", {QStringLiteral("Ash"), QStringLiteral("1"), QString()}, core::Colour{255, 0, 128}, {}},
        {"button with colour, boxes",
         {QStringLiteral("Birch"), QString(), QString()},
         {},
         {{0, QStringLiteral("START"), {}, core::Colour{0, 255, 0}}, {1, {}, true, {}}, {2, {}, false, {}}}},
        {"colour alone", {QStringLiteral("Cedar"), QString(), QString()}, {}, {{2, {}, {}, core::Colour{1, 2, 3}}}},
    };
    return plans;
}

core::Grid tableOf(const RowPlan &plan)
{
    // The cells are taken whole, as a restore takes them, so that an empty cell stays apart from
    // a null one.
    core::Grid grid = smallTable();
    // The header is copied from rowCells(0), so the column names stay, and the plan's cells become
    // row 1, the only data row.
    grid.setRows({grid.rowCells(0), plan.cells});
    const int row = 1;
    if (plan.rowColour)
        grid.setRowColour(row, *plan.rowColour);
    for (const ControlPlan &control : plan.controls) {
        // Every button is 60 by 24, the same fixed sizes that streamedRow writes, so the two byte
        // forms describe the same row.
        if (control.button)
            grid.setButton(control.column, row, {*control.button, 60, 24});
        if (control.box)
            grid.setCheckBox(control.column, row, *control.box);
        if (control.colour)
            grid.setCellColour(control.column, row, *control.colour);
    }
    return grid;
}

QByteArray streamedRow(const RowPlan &plan)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixing the stream version keeps the QDataStream encoding the same whichever Qt runs the
    // test.
    out.setVersion(QDataStream::Qt_6_4);
    // An optional colour becomes a bool presence flag followed, only when it is set, by three
    // qint32 channels; for example {255, 0, 128} writes true, 255, 0, 128, and an unset colour
    // writes false alone.
    const auto colour = [&out](const std::optional<core::Colour> &c) {
        out << bool(c);
        if (c)
            out << qint32(c->red) << qint32(c->green) << qint32(c->blue);
    };
    out << plan.cells;
    colour(plan.rowColour);
    // The control count is written as a quint32 before the controls. Each control then gives its
    // column, a button flag with caption, width and height, a box flag with its state, and its
    // colour.
    out << quint32(plan.controls.size());
    for (const ControlPlan &control : plan.controls) {
        out << qint32(control.column) << bool(control.button);
        if (control.button)
            out << *control.button << qint32(60) << qint32(24);
        // The box state is written even when there is no box, as false, so every control has the
        // same fields in the same order.
        out << bool(control.box) << control.box.value_or(false);
        colour(control.colour);
    }
    return bytes;
}

// Something done to a table of Cedar (row 1) and Ash (row 2); gives where Ash's row is now.
using RowChange = std::function<int(core::Grid &)>;

} // namespace

// Registers RowChange with the meta-type system so that it can be a column of QTest data in
// aRowKeepsItsIdentity_data.
Q_DECLARE_METATYPE(RowChange)

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    void emptyTableHasOneBlankRow();
    void addingFillsRowOneThenAppends();
    void onlyABlankRowIsFilled_data();
    void onlyABlankRowIsFilled();
    void addRowOfCellsTakesTextsAndIdentity();
    void removingTheOnlyRowClearsIt();
    void removingOneOfSeveralDeletesIt();
    void removeRowsWhereKeepsOrderAndOneBlankRow();
    void cellControls();
    void outOfRangeAccessIsHarmless();
    void sortByColumn_data();
    void sortByColumn();
    void sortIsStableAndCarriesControls();
    void sortOfRowsAddedSince_data();
    void sortOfRowsAddedSince();
    void participantTimeColumnsSortAsText();
    void scratchPadHasNoHeaderAndFixedSize();
    void columnItems();
    void headerOnlyTable();
    void rowBytesKeepTheirLayout_data();
    void rowBytesKeepTheirLayout();
    void rowBytesOutOfRangeAreRefused_data();
    void rowBytesOutOfRangeAreRefused();
    void aRowKeepsItsIdentity_data();
    void aRowKeepsItsIdentity();
};

void TestGrid::emptyTableHasOneBlankRow()
{
    const core::Grid grid = smallTable();
    // Header plus the kept blank row; isEmpty stays true while only that blank row exists.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cell(0, 0), QStringLiteral("Name"));
    QVERIFY(grid.isEmpty());

    core::Grid shrunk = smallTable();
    // setRowCount(0) removes neither the header nor the kept blank row, so the count stays at 2.
    shrunk.setRowCount(0);
    QCOMPARE(shrunk.rowCount(), 2);
}

void TestGrid::addingFillsRowOneThenAppends()
{
    core::Grid grid = smallTable();
    // The first add fills blank row 1 without growing the table; the second appends row 2 and the
    // count becomes 3.
    QCOMPARE(addRow(grid, {QStringLiteral("Ash")}), 1);
    QCOMPARE(grid.rowCount(), 2);
    QVERIFY(!grid.isEmpty());
    QCOMPARE(addRow(grid, {QStringLiteral("Birch")}), 2);
    QCOMPARE(grid.rowCount(), 3);
}

void TestGrid::onlyABlankRowIsFilled_data()
{
    QTest::addColumn<int>("textColumn");   // a cell of row 1 given a text; -1 for none
    QTest::addColumn<int>("buttonColumn"); // -1 for none
    QTest::addColumn<int>("boxColumn");    // -1 for none
    QTest::addColumn<int>("added");        // the row the next entry goes into

    // Every case also gives row 1 a row colour. Only when nothing else is on the row does it still
    // count as blank, so the next entry goes into row 1; any text, even in a later column, or any
    // control makes the next entry go to row 2.
    QTest::newRow("nothing: filled") << -1 << -1 << -1 << 1;
    QTest::newRow("text in the first column") << 0 << -1 << -1 << 2;
    QTest::newRow("no first-column text but a later one") << 2 << -1 << -1 << 2;
    QTest::newRow("a button and no text") << -1 << 1 << -1 << 2;
    QTest::newRow("a check box and no text") << -1 << -1 << 2 << 2;
}

// A row that holds anything at all is somebody's: the next entry never writes over it.
void TestGrid::onlyABlankRowIsFilled()
{
    QFETCH(int, textColumn);
    QFETCH(int, buttonColumn);
    QFETCH(int, boxColumn);
    QFETCH(int, added);
    core::Grid grid = smallTable();
    if (textColumn >= 0)
        grid.setCell(textColumn, 1, QStringLiteral("kept"));
    if (buttonColumn >= 0)
        grid.setButton(buttonColumn, 1, {QStringLiteral("START")});
    if (boxColumn >= 0)
        grid.setCheckBox(boxColumn, 1);
    // A colour alone must not make a row taken; the "nothing" case checks that the colour leaves
    // when the row is filled.
    grid.setRowColour(1, core::StateColour::NotFinished);

    QCOMPARE(grid.isEmpty(), added == 1);
    // A row added whole, as a participant moved from another table is, goes where addRow puts one.
    core::Grid addedWhole = grid;
    QCOMPARE(addRow(grid, {QStringLiteral("Cedar")}), added);
    // Identity 7 is arbitrary here; only the returned row number and the state left on row 1 are
    // checked.
    QCOMPARE(addedWhole.addRowOfCells({QStringLiteral("Cedar")}, 7), added);
    for (const core::Grid *table : {&grid, &addedWhole}) {
        QCOMPARE(table->rowCount(), added + 1);
        if (added == 1) // a colour alone left on the blank row goes with it
            QVERIFY(!table->rowColour(1));
        else
            QCOMPARE(table->cell(qMax(0, textColumn), 1), textColumn >= 0 ? QStringLiteral("kept") : QString());
    }
}

// A row added whole takes its texts at the table's width, and the participant's identity, and no
// control or colour of the row it was copied from.
void TestGrid::addRowOfCellsTakesTextsAndIdentity()
{
    core::Grid grid = smallTable();
    addRow(grid, {QStringLiteral("Ash")});
    // A button on another row shows that new rows start bare even while the table holds controls.
    grid.setButton(0, 1, {QStringLiteral("START")});
    // Taken before the two adds; the table stamp must change and each new row stamp must exceed
    // this value.
    const quint64 before = grid.stamp();
    // Four texts for a three-column table: the fourth is dropped, so the row reads Birch, 2, n,
    // and it is given identity 41.
    const int wide = grid.addRowOfCells(
        {QStringLiteral("Birch"), QStringLiteral("2"), QStringLiteral("n"), QStringLiteral("beyond the table")}, 41);
    // A single text: the two missing cells become empty strings, and the row is given identity 0.
    const int narrow = grid.addRowOfCells({QStringLiteral("Cedar")}, 0);
    QCOMPARE(grid.rowCells(wide), (QStringList{"Birch", "2", "n"}));
    QCOMPARE(grid.rowCells(narrow), (QStringList{"Cedar", "", ""}));
    QCOMPARE(grid.identity(wide), core::Identity(41));
    QCOMPARE(grid.rowOfIdentity(41), std::optional<int>(wide));
    QVERIFY(!grid.button(0, wide) && !grid.rowColour(wide) && !grid.checkBox(0, wide));
    QVERIFY(grid.stamp() != before);
    // Two rows added one after the other still get distinct stamps and distinct row ids.
    QVERIFY(grid.rowStamp(wide) != grid.rowStamp(narrow) && grid.rowId(wide) != grid.rowId(narrow));
    QVERIFY(grid.rowStamp(wide) > before && grid.rowStamp(narrow) > before);
}

void TestGrid::removingTheOnlyRowClearsIt()
{
    // The entrant table from ParticipantTables; its Surname header is checked at the end, after
    // the clearing.
    core::Grid grid = core::makeEnteredTable();
    const int row = addRow(grid, {QStringLiteral("Ash"), QStringLiteral("Tom")});
    grid.setButton(core::EntrantColumn::StFin, row, {QStringLiteral("START"), 60, 24});
    grid.setCellColour(core::EntrantColumn::StFin, row, core::StateColour::StartButton);
    grid.setCheckBox(core::EntrantColumn::Dnf, row);
    grid.setCheckBox(core::EntrantColumn::Extra, row);
    grid.setRowColour(row, core::StateColour::BeingStarted);

    // Removing the only data row clears it instead of deleting it: its texts, button, check boxes,
    // cell colour and row colour all go, and row count stays 2.
    grid.removeRow(row);
    QCOMPARE(grid.rowCount(), 2);
    QVERIFY(grid.isEmpty());
    for (int column = 0; column < grid.columnCount(); ++column) {
        QCOMPARE(grid.cell(column, 1), QString());
        QVERIFY(!grid.button(column, 1));
        QVERIFY(!grid.checkBox(column, 1));
        QVERIFY(!grid.cellColour(column, 1));
    }
    QVERIFY(!grid.rowColour(1));
    QCOMPARE(grid.cell(core::EntrantColumn::Surname, 0), QStringLiteral("Surname"));
}

void TestGrid::removingOneOfSeveralDeletesIt()
{
    core::Grid grid = smallTable();
    addRow(grid, {QStringLiteral("Ash")});
    addRow(grid, {QStringLiteral("Birch")});
    addRow(grid, {QStringLiteral("Cedar")});
    // The check box goes on Cedar's row 3; after row 2 is removed, Cedar is row 2 and the box is
    // found there, so decorations move with their rows.
    grid.setCheckBox(1, 3, true);
    grid.removeRow(2);
    QCOMPARE(column(grid, 0), (QStringList{QStringLiteral("Ash"), QStringLiteral("Cedar")}));
    QCOMPARE(grid.checkBox(1, 2), std::optional<bool>(true));
    // Row 0 is refused, so the header and both remaining rows stay and the count is still 3.
    grid.removeRow(0); // the header row is never removed
    QCOMPARE(grid.rowCount(), 3);
}

void TestGrid::removeRowsWhereKeepsOrderAndOneBlankRow()
{
    core::Grid grid = smallTable();
    for (const char *name : {"A", "B", "C", "D", "E"})
        addRow(grid, {QLatin1String(name), QLatin1String(name)});
    // D is on row 4; once B and C are removed, D sits on row 2 and the colour must still be with
    // it.
    grid.setRowColour(4, core::StateColour::AwaitingConfirmation);
    grid.removeRowsWhere([&grid](int row) { return grid.cell(0, row) == u"B" || grid.cell(0, row) == u"C"; });
    QCOMPARE(column(grid, 0), (QStringList{QStringLiteral("A"), QStringLiteral("D"), QStringLiteral("E")}));
    QCOMPARE(grid.rowColour(2), std::optional<core::Colour>(core::StateColour::AwaitingConfirmation));

    // Removing every row still leaves the header and one blank row.
    grid.removeRowsWhere([](int) { return true; });
    QCOMPARE(grid.rowCount(), 2);
    QVERIFY(grid.isEmpty());
    QCOMPARE(grid.cell(0, 0), QStringLiteral("Name"));
}

void TestGrid::cellControls()
{
    core::Grid grid = core::makeStartedTable();
    const int row = addRow(grid, {QStringLiteral("Ash")});
    grid.setButton(core::EntrantColumn::StFin, row, {QStringLiteral("FINISH"), 70, 24});
    grid.setCellColour(core::EntrantColumn::StFin, row, core::StateColour::FinishButton);
    grid.setCheckBox(core::EntrantColumn::Dnf, row);

    QVERIFY(grid.button(core::EntrantColumn::StFin, row));
    QCOMPARE(grid.button(core::EntrantColumn::StFin, row)->width, 70);
    grid.setButtonCaption(core::EntrantColumn::StFin, row, QStringLiteral("FINAL"));
    QCOMPARE(grid.button(core::EntrantColumn::StFin, row)->caption, QStringLiteral("FINAL"));
    // A check box put on without a state starts unchecked, so it reads false rather than empty.
    QCOMPARE(grid.checkBox(core::EntrantColumn::Dnf, row), std::optional<bool>(false));
    grid.setChecked(core::EntrantColumn::Dnf, row, true);
    QCOMPARE(grid.checkBox(core::EntrantColumn::Dnf, row), std::optional<bool>(true));

    // Setting a state on a cell without a check box does not create one.
    grid.setChecked(core::EntrantColumn::Course, row, true);
    QVERIFY(!grid.checkBox(core::EntrantColumn::Course, row));

    // Taking the button away keeps the cell colour; a check box replaces a button.
    grid.removeControl(core::EntrantColumn::StFin, row);
    QVERIFY(!grid.button(core::EntrantColumn::StFin, row));
    QCOMPARE(grid.cellColour(core::EntrantColumn::StFin, row),
             std::optional<core::Colour>(core::StateColour::FinishButton));
    // A cell holds one control at a time: putting a button on Dnf takes away the check box that
    // was there.
    grid.setButton(core::EntrantColumn::Dnf, row, {QStringLiteral("X"), 20, 20});
    QVERIFY(!grid.checkBox(core::EntrantColumn::Dnf, row));
    grid.clearCellColour(core::EntrantColumn::StFin, row);
    QVERIFY(!grid.cellColour(core::EntrantColumn::StFin, row));
}

void TestGrid::outOfRangeAccessIsHarmless()
{
    core::Grid grid = smallTable();
    // Writes outside the table, negative or past the end, are ignored and do not grow it; the
    // reads below show nothing was stored.
    grid.setCell(9, 9, QStringLiteral("x"));
    grid.setButton(-1, 1, {});
    grid.setRowColour(7, core::StateColour::NotFinished);
    grid.deleteRow(5);
    // Sorting by a column the three-column table does not have leaves the rows as they were.
    grid.sortByColumn(12);
    QCOMPARE(grid.cell(9, 9), QString());
    QCOMPARE(grid.cell(-1, -1), QString());
    QVERIFY(!grid.button(-1, 1));
    QVERIFY(!grid.rowColour(7));
    QCOMPARE(grid.rowCount(), 2);
    // A row past the end reads as an empty list instead of failing.
    QVERIFY(grid.rowCells(99).isEmpty());
}

void TestGrid::sortByColumn_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("sorted");

    // SortKind travels through QTest as an int and is cast back in sortByColumn.
    const int automatic = int(core::SortKind::Automatic);
    const int text = int(core::SortKind::Text);
    // Automatic ignores case, so "brown" sorts between "Adams" and "O'Neil".
    QTest::newRow("names, case ignored") << QStringList{"smith", "Adams", "O'Neil", "brown"} << automatic
                                         << QStringList{"Adams", "brown", "O'Neil", "smith"};
    // Cells that read as numbers compare by value: -2, 2.5, 9, 10, 100, whereas text order would
    // put "10" before "9".
    QTest::newRow("numbers as numbers") << QStringList{"10", "9", "100", "-2", "2.5"} << automatic
                                        << QStringList{"-2", "2.5", "9", "10", "100"};
    // Numbers come first, in value order; the empty cell and "1a" are not numbers and go with the
    // text, where empty precedes "1a".
    QTest::newRow("numbers before text") << QStringList{"1a", "10", "9", "", "abc"} << automatic
                                         << QStringList{"9", "10", "", "1a", "abc"};
    // As text, "10:04" and "10:05" come before "9:59" because '1' sorts before '9'.
    QTest::newRow("text kind compares digits as text")
        << QStringList{"10:05", "9:59", "10:04"} << text << QStringList{"10:04", "10:05", "9:59"};
    // "nan" and "inf" are not taken as numbers, so only 5 goes to the front.
    QTest::newRow("not-a-number words are text")
        << QStringList{"nan", "inf", "5"} << automatic << QStringList{"5", "inf", "nan"};
}

void TestGrid::sortByColumn()
{
    QFETCH(QStringList, values);
    QFETCH(int, kind);
    QFETCH(QStringList, sorted);
    core::Grid grid = smallTable();
    for (const QString &value : values)
        addRow(grid, {QStringLiteral("row"), value});
    grid.sortByColumn(1, core::SortKind(kind));
    QCOMPARE(column(grid, 1), sorted);
    // The header row is not sorted with the data.
    QCOMPARE(grid.cell(1, 0), QStringLiteral("Value"));
}

void TestGrid::sortIsStableAndCarriesControls()
{
    core::Grid grid = smallTable();
    addRow(grid, {QStringLiteral("Birch"), QStringLiteral("first")});
    addRow(grid, {QStringLiteral("Ash"), QStringLiteral("only")});
    addRow(grid, {QStringLiteral("Birch"), QStringLiteral("second")});
    addRow(grid, {QStringLiteral("birch"), QStringLiteral("third")});
    grid.setButton(0, 2, {QStringLiteral("START"), 60, 24});
    grid.setRowColour(2, core::StateColour::BeingStarted);
    grid.setCheckBox(2, 3, true);

    // Case is ignored, so Birch, Birch and birch compare equal and keep their order first, second,
    // third, while Ash moves up to row 1.
    grid.sortByColumn(0);
    QCOMPARE(column(grid, 1), (QStringList{QStringLiteral("only"), QStringLiteral("first"), QStringLiteral("second"),
                                           QStringLiteral("third")}));
    // The button and row colour that were on Ash's row 2 follow it to row 1; the box on the second
    // Birch row stays on row 3, where that row still is.
    QVERIFY(grid.button(0, 1));
    QCOMPARE(grid.rowColour(1), std::optional<core::Colour>(core::StateColour::BeingStarted));
    QCOMPARE(grid.checkBox(2, 3), std::optional<bool>(true));
    // Row 2 now holds the first Birch row, which never had a button.
    QVERIFY(!grid.button(0, 2));
}

void TestGrid::sortOfRowsAddedSince_data()
{
    QTest::addColumn<QStringList>("names");  // top down; a name's place in this list is its note
    QTest::addColumn<QStringList>("sorted"); // the notes, top down, once sorted

    // Each row's note is its place in the list, so the sorted notes show where each row came from.
    QTest::newRow("already sorted") << QStringList{"Ash", "ash", "Birch", "Birch", "Cedar"}
                                    << QStringList{"0", "1", "2", "3", "4"};
    // Ash0, Birch1, Dale2, Birch3, Ash4, Elm5, Birch6, Ash7 sort to Ash 0,4,7, Birch 1,3,6, Dale 2
    // and Elm 5, giving 0 4 7 1 3 6 2 5.
    QTest::newRow("added below, equal to rows above")
        << QStringList{"Ash", "Birch", "Dale", "Birch", "Ash", "Elm", "Birch", "Ash"}
        << QStringList{"0", "4", "7", "1", "3", "6", "2", "5"};
    QTest::newRow("added in reverse order, equal ones together")
        << QStringList{"Ash", "Fir", "Elm", "Dale", "Dale", "Dale", "Birch", "Birch", "Ash"}
        << QStringList{"0", "8", "6", "7", "3", "4", "5", "2", "1"};
    // The expected order shows that names equal once folded fall back on their case, capitals
    // first: ash(4), then BIRCH(3), Birch(2), birch(1), then Oak(0).
    QTest::newRow("added in reverse order, folded alike")
        << QStringList{"Oak", "birch", "Birch", "BIRCH", "ash"} << QStringList{"4", "3", "2", "1", "0"};
    // Ash 2,4, Birch 5, Dale 3,6, Elm 0, Fir 1: equal names keep their first order even though
    // they were added apart.
    QTest::newRow("added in no order") << QStringList{"Elm", "Fir", "Ash", "Dale", "Ash", "Birch", "Dale"}
                                       << QStringList{"2", "4", "5", "3", "6", "0", "1"};
    // -1, 9 and 10 come first by value; then abc, ASH(5) and Ash(1), with the capitals of the
    // folded-equal pair first.
    QTest::newRow("numbers first, then text")
        << QStringList{"10", "Ash", "9", "abc", "-1", "ASH"} << QStringList{"4", "2", "0", "3", "5", "1"};
    // The expected order puts Ärger, ärger and Öl after every name beginning with z, and Zoë(5)
    // before zoë(1), so case decides again between names equal once folded.
    QTest::newRow("letters beyond ASCII folded by their case")
        << QStringList{"Zoe", "zoë", "Ärger", "apfel", "ärger", "Zoë", "Öl", "ol", "Omega"}
        << QStringList{"3", "7", "8", "0", "5", "1", "2", "4", "6"};
}

// Rows added to a sorted table since it was sorted (below the others, in any order) take their
// places among its rows; rows that compare equal keep the order they stood in.
void TestGrid::sortOfRowsAddedSince()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    core::Grid grid = smallTable();
    // Column 1 stays empty; column 2 holds the index that the expected list uses as the row's
    // note.
    for (int i = 0; i < names.size(); ++i)
        addRow(grid, {names[i], {}, QString::number(i)});
    grid.sortByColumn(0);
    QCOMPARE(column(grid, 2), sorted);
}

void TestGrid::participantTimeColumnsSortAsText()
{
    core::Grid finished = core::makeFinishedTable();
    for (const char *time : {"9999", "41:32", "5:07", "100:00"})
        addRow(finished, {QStringLiteral("X"), {}, {}, {}, {}, QLatin1String(time)});
    // sortParticipants sorts the Time column as text: "100:00" before "41:32" since '1' is before
    // '4', and "9999" last even though it is the largest number.
    core::sortParticipants(finished, core::EntrantColumn::Time);
    QCOMPARE(column(finished, core::EntrantColumn::Time),
             (QStringList{QStringLiteral("100:00"), QStringLiteral("41:32"), QStringLiteral("5:07"),
                          QStringLiteral("9999")}));
}

void TestGrid::scratchPadHasNoHeaderAndFixedSize()
{
    // A scratch pad has no header, so firstDataRow is 0 and row 0 takes data like any other row.
    core::Grid pad = core::makeScratchPad();
    QVERIFY(!pad.hasHeader());
    QCOMPARE(pad.rowCount(), core::ScratchPadRows);
    QCOMPARE(pad.columnCount(), 2);
    QCOMPARE(pad.firstDataRow(), 0);
    pad.setCell(0, 0, QStringLiteral("18:47:02"));
    QCOMPARE(pad.cell(0, 0), QStringLiteral("18:47:02"));
    // Column 1 is edited from a fixed list, whose items columnItems goes on to test.
    QCOMPARE(pad.columnEditor(1), core::CellEditor::FixedList);
}

void TestGrid::columnItems()
{
    core::Grid pad = core::makeScratchPad();
    pad.addColumnItem(1, QStringLiteral("Ash|Tom"));
    pad.addColumnItem(1, QStringLiteral("Birch|Ann"));
    // Removal is by exact text, so only "Birch|Ann" is left.
    pad.removeColumnItem(1, QStringLiteral("Ash|Tom"));
    QCOMPARE(pad.columnItems(1), QStringList{QStringLiteral("Birch|Ann")});
    // The Gender column of the entered table is given the items F, M and O.
    QCOMPARE(core::makeEnteredTable().columnItems(core::EntrantColumn::Gender),
             (QStringList{QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("O")}));
}

void TestGrid::headerOnlyTable()
{
    // BlankRow::None gives a header with no kept blank row, so rowCount is 1 and the first add
    // appends row 1.
    core::Grid file({QStringLiteral("Surname"), QStringLiteral("First")}, core::Grid::BlankRow::None);
    QCOMPARE(file.rowCount(), 1);
    QCOMPARE(addRow(file, {QStringLiteral("Ash")}), 1);
    QCOMPARE(addRow(file, {QStringLiteral("Birch")}), 2);
    file.removeRow(1);
    // Removing both data rows brings the table back to the header alone, with no blank row put
    // back.
    file.removeRow(1);
    QCOMPARE(file.rowCount(), 1);
    QCOMPARE(file.cell(0, 0), QStringLiteral("Surname"));
    // setRowCount(0) still keeps the header row.
    file.setRowCount(0);
    QCOMPARE(file.rowCount(), 1);
}

void TestGrid::rowBytesKeepTheirLayout_data()
{
    QTest::addColumn<int>("plan");
    // One QTest row per plan, named after the plan, carrying its index.
    for (size_t i = 0; i < rowPlans().size(); ++i)
        QTest::newRow(rowPlans()[i].name) << int(i);
}

void TestGrid::rowBytesKeepTheirLayout()
{
    QFETCH(int, plan);
    const RowPlan &row = rowPlans()[size_t(plan)];
    const core::Grid grid = tableOf(row);
    const QByteArray written = grid.rowBytes(1);
    // For each plan here the compact form written by rowBytes is shorter than the QDataStream form
    // of the same row.
    QVERIFY(written.size() < streamedRow(row).size());

    // Rows as written now, and rows of a journal written in the earlier layout, read back alike.
    for (const QByteArray &bytes : {written, streamedRow(row)}) {
        // fromBytes takes the settings bytes and the row bytes, header row first, and gives an
        // empty optional when it refuses them.
        const std::optional<core::Grid> back = core::Grid::fromBytes(grid.settingsBytes(), {grid.rowBytes(0), bytes});
        QVERIFY(back);
        QCOMPARE(back->rowCells(1), grid.rowCells(1));
        for (int column = 0; column < grid.columnCount(); ++column)
            QCOMPARE(back->rowCells(1)[column].isNull(), grid.rowCells(1)[column].isNull());
        // Writing the row that was read back gives the compact bytes again, so both input layouts
        // end in the same output.
        QCOMPARE(back->rowBytes(1), written);
    }
    // Cut short anywhere, a row is refused rather than read as another.
    for (qsizetype size = 0; size < written.size(); ++size)
        QVERIFY(!core::Grid::fromBytes(grid.settingsBytes(), {grid.rowBytes(0), written.left(size)}));
}

// The start of a row of the compact layout: the mark, three null cells and no row colour; the
// count of decorations and the decorations follow.
QByteArray threeNullCells()
{
    return QByteArray::fromHex("010300000000");
}

// Rows of the compact layout that read to their end but hold what no table row can: refused.
void TestGrid::rowBytesOutOfRangeAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Most cases add bytes after the valid start; the last two stand alone.
    const QByteArray cells = threeNullCells();
    QTest::newRow("a decoration before the first column") << cells + QByteArray::fromHex("01ffffffff0f00");
    QTest::newRow("a decoration past the last column") << cells + QByteArray::fromHex("010300");
    QTest::newRow("more decorations than columns") << cells + QByteArray::fromHex("04");
    QTest::newRow("flags no decoration has") << cells + QByteArray::fromHex("010010");
    QTest::newRow("more cells than the table has") << QByteArray::fromHex("01040000000000");
    QTest::newRow("a number longer than five bytes") << QByteArray::fromHex("0183808080808000");
}

void TestGrid::rowBytesOutOfRangeAreRefused()
{
    QFETCH(QByteArray, bytes);
    const core::Grid grid = smallTable();
    // The valid start completed with a single zero byte is accepted, so each refusal below comes
    // from that case's bytes and not from the start.
    QVERIFY(core::Grid::fromBytes(grid.settingsBytes(), {grid.rowBytes(0), threeNullCells() + '\0'}));
    QVERIFY(!core::Grid::fromBytes(grid.settingsBytes(), {grid.rowBytes(0), bytes}));
}

void TestGrid::aRowKeepsItsIdentity_data()
{
    QTest::addColumn<RowChange>("change");
    QTest::addColumn<bool>("kept");

    // The table holds Cedar on row 1 and Ash on row 2; each lambda returns the row Ash should now
    // be on.
    QTest::newRow("a cell edited") << RowChange([](core::Grid &g) {
        g.setCell(1, 2, QStringLiteral("9"));
        return 2;
    }) << true;
    QTest::newRow("controls and colours") << RowChange([](core::Grid &g) {
        g.setButton(1, 2, {QStringLiteral("START")});
        g.setRowColour(2, core::StateColour::BeingStarted);
        return 2;
    }) << true;
    // Sorting by name moves Ash to row 1, and its id must go with it.
    QTest::newRow("sorted to another place") << RowChange([](core::Grid &g) {
        g.sortByColumn(0);
        return 1;
    }) << true;
    // Removing Cedar's row moves Ash up to row 1.
    QTest::newRow("the row before it deleted") << RowChange([](core::Grid &g) {
        g.removeRow(1);
        return 1;
    }) << true;
    QTest::newRow("the table copied") << RowChange([](core::Grid &g) {
        g = core::Grid(g);
        return 2;
    }) << true;
    // After Cedar goes, Ash is the only row; removing it clears the row rather than deleting it,
    // and the id row 1 holds then is not Ash's.
    QTest::newRow("cleared as the only row: a new row") << RowChange([](core::Grid &g) {
        g.removeRow(1);
        g.removeRow(1);
        return 1;
    }) << false;
    // setRows builds the rows anew from their texts, so the same texts still get new ids.
    QTest::newRow("the rows taken anew") << RowChange([](core::Grid &g) {
        g.setRows({g.rowCells(0), g.rowCells(1), g.rowCells(2)});
        return 2;
    }) << false;
    QTest::newRow("read back from bytes") << RowChange([](core::Grid &g) {
        // Rows read back from bytes do not keep the ids they had before being written.
        g = *core::Grid::fromBytes(g.settingsBytes(), {g.rowBytes(0), g.rowBytes(1), g.rowBytes(2)});
        return 2;
    }) << false;
}

void TestGrid::aRowKeepsItsIdentity()
{
    QFETCH(RowChange, change);
    QFETCH(bool, kept);
    core::Grid grid = smallTable();
    addRow(grid, {QStringLiteral("Cedar")});
    addRow(grid, {QStringLiteral("Ash")});
    const quint64 ash = grid.rowId(2);
    // Ash's id is neither 0 nor Cedar's, so a match after the change cannot come about by chance.
    QVERIFY(ash != 0);
    QVERIFY(grid.rowId(1) != ash);

    const int row = change(grid);
    QCOMPARE(grid.rowId(row) == ash, kept);
}

QTEST_APPLESS_MAIN(TestGrid)
#include "tst_grid.moc"
