/*
 * Checks GridView with its GridModel and cell delegate over core::Grid tables. Clicks and keys on
 * button and check-box cells only emit signals, and the grid changes when the test changes it.
 * refresh must follow rows added, removed or re-sorted while keeping the current participant.
 * Painting, roles, drop-down editors, the scratch pad and text cleaning are also covered.
 * Participant tables keep row 0 out of the model, so model rows number grid rows minus one. The
 * scratch pad shows every row one to one.
 */
#include "engine/core/ParticipantTables.h"
#include "gui/ui/CellControlDelegate.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// An Entered table of a few rows in the entered state, with its view on screen.
struct EnteredFixture
{
    // grid is declared before view, so the view is built on a table that already exists.
    core::Grid grid = core::makeEnteredTable();
    GridView view{grid};

    EnteredFixture()
    {
        for (const char *name : {"Ash", "Birch", "Cedar"}) {
            const int row = grid.addRow();
            grid.setCell(core::EntrantColumn::Surname, row, QLatin1String(name));
            // The first added row is 1, so rows 1 to 3 start at 18:01:00, 18:02:00 and 18:03:00;
            // hiddenColumnKeepsValues relies on these times.
            grid.setCell(core::EntrantColumn::Start, row, QStringLiteral("18:0%1:00").arg(row));
            grid.setButton(core::EntrantColumn::StFin, row, {QStringLiteral("START"), 60, 24});
            grid.setCellColour(core::EntrantColumn::StFin, row, core::StateColour::StartButton);
            grid.setCheckBox(core::EntrantColumn::Dnf, row);
            grid.setCheckBox(core::EntrantColumn::Extra, row);
        }
        // refresh runs after the rows are filled so the model takes them in; the wide size keeps
        // every column on screen for clicks and grabs.
        view.refresh();
        view.resize(1400, 300);
        view.show();
    }

    // Column comes first and then the grid row, as in the grid's own calls.
    QModelIndex index(int column, int row) const { return view.gridModel()->indexOfCell(column, row); }

    QRect controlRect(int column, int row) const { return view.controlRect(column, row); }
};

using TableChange = std::function<void(core::Grid &)>;

void addNamedRow(core::Grid &grid, const QString &surname)
{
    grid.setCell(core::EntrantColumn::Surname, grid.addRow(), surname);
}

} // namespace

class TestGridView : public QObject
{
    Q_OBJECT

private slots:
    void buttonClickReportsCell_data();
    void buttonClickReportsCell();
    void clickBesideTheButtonDoesNothing();
    void spaceKeyPressesTheButton();
    void checkBoxClickToggles();
    void hiddenColumnKeepsValues();
    void refreshFollowsRowsAddedAndRemoved();
    void refreshKeepsTheCurrentParticipant_data();
    void refreshKeepsTheCurrentParticipant();
    void buttonCellIsPaintedInItsColour();
    void rowColourAndAlignment();
    void aCellShowsWhatItHolds_data();
    void aCellShowsWhatItHolds();
    void dropDownEditors_data();
    void dropDownEditors();
    void scratchPadShowsEveryRow();
    void aDropDownListShowsItsLongestItemWhole_data();
    void aDropDownListShowsItsLongestItemWhole();
    void typedTextHoldsNoControlCharacters_data();
    void typedTextHoldsNoControlCharacters();
};

void TestGridView::buttonClickReportsCell_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("first row") << 1;
    QTest::newRow("last row") << 3;
}

void TestGridView::buttonClickReportsCell()
{
    QFETCH(int, row);
    EnteredFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QSignalSpy clicked(&f.view, &GridView::buttonClicked);
    const QRect button = f.controlRect(core::EntrantColumn::StFin, row);
    // The 60 by 24 button asked for at setButton is cut down to the cell whenever the cell is
    // smaller.
    QCOMPARE(button.size(),
             QSize(60, 24).boundedTo(f.view.visualRect(f.index(core::EntrantColumn::StFin, row)).size()));
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, button.center());
    QCOMPARE(clicked.size(), 1);
    // The signal carries the grid's column and row, not the model's.
    QCOMPARE(clicked.front().at(0).toInt(), int(core::EntrantColumn::StFin));
    QCOMPARE(clicked.front().at(1).toInt(), row);
}

void TestGridView::clickBesideTheButtonDoesNothing()
{
    EnteredFixture f;
    // At 120 px the cell has room beside the 60 px button; the test expects a point 3 px inside
    // the cell's left edge to miss it.
    f.view.setColumnWidth(core::EntrantColumn::StFin, 120);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QSignalSpy clicked(&f.view, &GridView::buttonClicked);
    const QRect cell = f.view.visualRect(f.index(core::EntrantColumn::StFin, 2));
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 3, cell.center().y()));
    QCOMPARE(clicked.size(), 0);
}

void TestGridView::spaceKeyPressesTheButton()
{
    EnteredFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QSignalSpy clicked(&f.view, &GridView::buttonClicked);
    QSignalSpy toggled(&f.view, &GridView::checkBoxToggled);
    f.view.setFocus();
    f.view.setCurrentCell(core::EntrantColumn::StFin, 2);
    // Space on a button cell counts as a click on that row's button.
    QTest::keyClick(&f.view, Qt::Key_Space);
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.front().at(1).toInt(), 2);

    f.view.setCurrentCell(core::EntrantColumn::Extra, 3);
    // On a check-box cell Space emits checkBoxToggled instead.
    QTest::keyClick(&f.view, Qt::Key_Space);
    QCOMPARE(toggled.size(), 1);
    // The table changes when the command the tick makes is applied, not at the key.
    QCOMPARE(f.grid.checkBox(core::EntrantColumn::Extra, 3), std::optional<bool>(false));
}

void TestGridView::checkBoxClickToggles()
{
    EnteredFixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    QSignalSpy toggled(&f.view, &GridView::checkBoxToggled);
    const QRect box = f.controlRect(core::EntrantColumn::Extra, 2);
    // The box must have a rectangle, or the click at its centre would test nothing.
    QVERIFY(!box.isEmpty());

    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(f.grid.checkBox(core::EntrantColumn::Extra, 2), std::optional<bool>(false));
    QCOMPARE(toggled.size(), 1);
    // The signal asks for the opposite of the shown state: column, row, then true for a clear box.
    QCOMPARE(toggled.front(), (QList<QVariant>{int(core::EntrantColumn::Extra), 2, true}));

    // Until a command ticks it, the box stays clear and a click asks again to tick it.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(toggled.back(), (QList<QVariant>{int(core::EntrantColumn::Extra), 2, true}));
    // Ticking the grid stands in for the command a tick makes, so the next click asks for false.
    f.grid.setChecked(core::EntrantColumn::Extra, 2, true);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, box.center());
    QCOMPARE(toggled.back(), (QList<QVariant>{int(core::EntrantColumn::Extra), 2, false}));
    // Row 1's box is untouched by clicks on row 2.
    QCOMPARE(f.grid.checkBox(core::EntrantColumn::Extra, 1), std::optional<bool>(false));
}

void TestGridView::hiddenColumnKeepsValues()
{
    EnteredFixture f;
    // Every column from Start to Dnf in index order is hidden.
    for (int column = core::EntrantColumn::Start; column <= core::EntrantColumn::Dnf; ++column)
        f.view.setColumnHidden(column, true);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    // Hidden columns stay in the model, which keeps all 14 columns and their values.
    QCOMPARE(f.view.gridModel()->columnCount(), 14);
    QCOMPARE(f.index(core::EntrantColumn::Start, 2).data().toString(), QStringLiteral("18:02:00"));

    // The columns after the hidden ones still answer to their own indexes.
    QSignalSpy toggled(&f.view, &GridView::checkBoxToggled);
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, f.controlRect(core::EntrantColumn::Extra, 1).center());
    QCOMPARE(toggled.front().at(0).toInt(), int(core::EntrantColumn::Extra));
    // The click asks for a change and leaves the hidden Start cell in the grid as it was.
    QCOMPARE(f.grid.cell(core::EntrantColumn::Start, 1), QStringLiteral("18:01:00"));
}

void TestGridView::refreshFollowsRowsAddedAndRemoved()
{
    EnteredFixture f;
    QCOMPARE(f.view.gridModel()->rowCount(), 3);
    // Every participant row is removed.
    f.grid.removeRowsWhere([](int) { return true; });
    f.view.refresh();
    // With no participants the model still shows one row, blank and with no button caption.
    QCOMPARE(f.view.gridModel()->rowCount(), 1);
    QCOMPARE(f.index(core::EntrantColumn::Surname, 1).data().toString(), QString());
    QVERIFY(!f.index(core::EntrantColumn::StFin, 1).data(GridModel::ButtonCaptionRole).isValid());
    // The new participant takes that single row.
    f.grid.setCell(core::EntrantColumn::Surname, f.grid.addRow(), QStringLiteral("Elm"));
    f.view.refresh();
    QCOMPARE(f.index(core::EntrantColumn::Surname, 1).data().toString(), QStringLiteral("Elm"));
}

// Whatever changes elsewhere in the table, the current cell stays on the same participant, and
// every row of the view shows the table's row at its place: the few rows a START or a delete
// touches, and the many a sort or a group moves.
void TestGridView::refreshKeepsTheCurrentParticipant_data()
{
    QTest::addColumn<TableChange>("change");
    const auto removeNamed = [](std::initializer_list<int> listed) {
        // Kept by the change as its own copy: the list's numbers are gone once the row is made.
        return TableChange([numbers = std::vector<int>(listed)](core::Grid &grid) {
            grid.removeRowsWhere([&](int row) {
                for (int n : numbers)
                    if (grid.cell(core::EntrantColumn::Surname, row) ==
                        QStringLiteral("Name%1").arg(n, 2, 10, QLatin1Char('0')))
                        return true;
                return false;
            });
        });
    };
    // Grid rows 1 to 40 hold Name00 to Name39; taking Name03 moves Name20 from row 21 to row 20,
    // while taking Name33 leaves it in place.
    QTest::newRow("a row above taken away") << removeNamed({3});
    QTest::newRow("a row below taken away") << removeNamed({33});
    QTest::newRow("neighbouring rows above taken away") << removeNamed({10, 11, 12});
    QTest::newRow("rows all over taken away") << removeNamed({1, 5, 9, 25, 26, 39});
    // Name05a sorts between Name05 and Name06, pushing Name20 down to row 22.
    QTest::newRow("a row put in above, sorted") << TableChange([](core::Grid &grid) {
        addNamedRow(grid, QStringLiteral("Name05a"));
        core::sortParticipants(grid, core::EntrantColumn::Surname);
    });
    QTest::newRow("neighbouring rows put in above, sorted") << TableChange([](core::Grid &grid) {
        for (const char *surname : {"Name05c", "Name05a", "Name05b"})
            addNamedRow(grid, QLatin1String(surname));
        core::sortParticipants(grid, core::EntrantColumn::Surname);
    });
    QTest::newRow("a row above replaced") << TableChange([](core::Grid &grid) {
        // Row 4 holds Name03; Name03b sorts into its place, so Name20 stays on row 21 while the
        // row above it holds another participant.
        grid.removeRow(4);
        addNamedRow(grid, QStringLiteral("Name03b"));
        core::sortParticipants(grid, core::EntrantColumn::Surname);
    });
    QTest::newRow("twenty rows put in") << TableChange([](core::Grid &grid) {
        for (int n = 0; n < 20; ++n)
            addNamedRow(grid, QStringLiteral("Name%1b").arg(n * 2, 2, 10, QLatin1Char('0')));
        core::sortParticipants(grid, core::EntrantColumn::Surname);
    });
    QTest::newRow("sorted the other way round") << TableChange([](core::Grid &grid) {
        // Codes run from 99 on row 1 down to 60 on row 40, all of two digits, so sorting by them
        // turns the rows round and Name20 (code 79) lands on row 20.
        for (int row = 1; row < grid.rowCount(); ++row)
            grid.setCell(core::EntrantColumn::PCode, row, QString::number(100 - row));
        core::sortParticipants(grid, core::EntrantColumn::PCode);
    });
    QTest::newRow("blank rows added below")
        << TableChange([](core::Grid &grid) { grid.setRowCount(grid.rowCount() + 3); });
}

void TestGridView::refreshKeepsTheCurrentParticipant()
{
    QFETCH(TableChange, change);
    core::Grid grid = core::makeEnteredTable();
    for (int n = 0; n < 40; ++n)
        addNamedRow(grid, QStringLiteral("Name%1").arg(n, 2, 10, QLatin1Char('0')));
    GridView view(grid);
    view.resize(800, 400);
    view.show();
    // Row 1 holds Name00, so row 21 holds Name20.
    view.setCurrentCell(core::EntrantColumn::Surname, 21); // Name20
    change(grid);
    view.refresh();
    QCOMPARE(view.currentIndex().data().toString(), QStringLiteral("Name20"));
    // The grid's row 0 has no model row.
    QCOMPARE(view.gridModel()->rowCount(), grid.rowCount() - 1);
    // Every participant row must match, not only the current one.
    for (int row = 1; row < grid.rowCount(); ++row)
        QCOMPARE(view.gridModel()->indexOfCell(core::EntrantColumn::Surname, row).data().toString(),
                 grid.cell(core::EntrantColumn::Surname, row));
}

void TestGridView::buttonCellIsPaintedInItsColour()
{
    EnteredFixture f;
    // At 100 px there is room beside the button for the cell's own colour to be sampled.
    f.view.setColumnWidth(core::EntrantColumn::StFin, 100);
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    const QImage shot = f.view.viewport()->grab().toImage();
    const QRect cell = f.view.visualRect(f.index(core::EntrantColumn::StFin, 1));
    const QColor besideButton = shot.pixelColor(cell.left() + 4, cell.center().y());
    // The test expects the colour set through StartButton, in the RGB value it states, 4 px inside
    // the cell.
    QCOMPARE(besideButton, QColor(25, 155, 37));
    const QRect button = f.controlRect(core::EntrantColumn::StFin, 1);
    // The button's face is drawn over the cell colour, so its centre must not be white.
    QVERIFY(shot.pixelColor(button.center()) != QColor(Qt::white));
}

using FixtureChange = std::function<void(EnteredFixture &)>;

void TestGridView::aCellShowsWhatItHolds_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<FixtureChange>("change");

    // Each case names the column looked at and a change made to row 2 only.
    QTest::newRow("a box ticked") << int(core::EntrantColumn::Dnf) << FixtureChange([](EnteredFixture &f) {
        f.grid.setChecked(core::EntrantColumn::Dnf, 2, true);
    });
    QTest::newRow("a box's row coloured")
        << int(core::EntrantColumn::Extra)
        << FixtureChange([](EnteredFixture &f) { f.grid.setRowColour(2, core::StateColour::BeingStarted); });
    QTest::newRow("a button's caption") << int(core::EntrantColumn::StFin) << FixtureChange([](EnteredFixture &f) {
        f.grid.setButtonCaption(core::EntrantColumn::StFin, 2, QStringLiteral("FINISH"));
    });
    QTest::newRow("a button's colour") << int(core::EntrantColumn::StFin) << FixtureChange([](EnteredFixture &f) {
        f.grid.setCellColour(core::EntrantColumn::StFin, 2, core::StateColour::FinishButton);
    });
    QTest::newRow("a text's row coloured")
        << int(core::EntrantColumn::Start)
        << FixtureChange([](EnteredFixture &f) { f.grid.setRowColour(2, core::StateColour::BeingStarted); });
    QTest::newRow("a text cell selected") << int(core::EntrantColumn::Start) << FixtureChange([](EnteredFixture &f) {
        f.view.selectionModel()->select(f.index(core::EntrantColumn::Start, 2), QItemSelectionModel::Select);
    });
}

// Each cell is painted for what it holds, though cells that look alike are drawn once: a change
// shows on its own cell, and the cell of the next row, which did not change, keeps its look.
void TestGridView::aCellShowsWhatItHolds()
{
    QFETCH(int, column);
    QFETCH(FixtureChange, change);
    EnteredFixture f;
    // Row 3 takes row 2's start time, so before any change the two rows look the same in every
    // column tested.
    f.grid.setCell(core::EntrantColumn::Start, 3, f.grid.cell(core::EntrantColumn::Start, 2));
    f.view.refresh();
    QVERIFY(QTest::qWaitForWindowExposed(&f.view));
    const auto look = [&f, column](int row) {
        // A cell's look is the viewport grabbed over its visual rectangle.
        return f.view.viewport()->grab(f.view.visualRect(f.index(column, row))).toImage();
    };
    const QImage before = look(2);
    // The rows must match before the change, or the last check would prove nothing.
    QCOMPARE(look(3), before);
    change(f);
    f.view.refresh();
    QVERIFY(look(2) != before);
    QCOMPARE(look(3), before);
}

void TestGridView::rowColourAndAlignment()
{
    EnteredFixture f;
    f.grid.setRowColour(2, core::StateColour::BeingStarted);
    GridModel *model = f.view.gridModel();
    // Only the horizontal alignment is set; the model adds vertical centring.
    model->setColumnAlignment(core::EntrantColumn::Course, Qt::AlignHCenter);
    QCOMPARE(f.index(core::EntrantColumn::Surname, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(189, 255, 189));
    QVERIFY(!f.index(core::EntrantColumn::Surname, 1).data(Qt::BackgroundRole).isValid());
    QCOMPARE(f.index(core::EntrantColumn::Course, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(model->headerData(core::EntrantColumn::GrpNo, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("GrpNo"));
    // Button cells cannot be edited in place, while text cells can.
    QVERIFY(!(model->flags(f.index(core::EntrantColumn::StFin, 1)) & Qt::ItemIsEditable));
    QVERIFY(model->flags(f.index(core::EntrantColumn::Surname, 1)) & Qt::ItemIsEditable);
}

void TestGridView::dropDownEditors_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");  // into the drop-down, or nothing when an item is picked
    QTest::addColumn<QString>("picked"); // the item picked from the list
    QTest::addColumn<QString>("stored"); // the cell afterwards; its text before is kept when empty

    const int gender = core::EntrantColumn::Gender;
    const int course = core::EntrantColumn::Course;
    // A fixed list keeps only its own items: "m" is stored as "M", and "X" stores nothing. The
    // Course list also takes text that is not in it.
    QTest::newRow("fixed list: picked") << gender << QString() << "M"
                                        << "M";
    QTest::newRow("fixed list: typed in small letters") << gender << "m" << QString() << "M";
    QTest::newRow("fixed list: typed text not in it") << gender << "X" << QString() << QString();
    QTest::newRow("list that takes typed text: picked") << course << QString() << "Short"
                                                        << "Short";
    QTest::newRow("list that takes typed text: typed") << course << "Yellow" << QString() << "Yellow";
}

void TestGridView::dropDownEditors()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, picked);
    QFETCH(QString, stored);
    EnteredFixture f;
    // Course's items are set before the editor is made, so its count matches the two items.
    f.grid.setColumnItems(core::EntrantColumn::Course, {QStringLiteral("Long"), QStringLiteral("Short")});
    const QString before = f.grid.cell(column, 2);
    QSignalSpy edited(&f.view, &GridView::cellEdited);
    const QModelIndex cell = f.index(column, 2);
    QStyleOptionViewItem option;
    option.rect = f.view.visualRect(cell);
    // The editor is made straight from the delegate and deleted by unique_ptr when the test ends.
    std::unique_ptr<QWidget> editor(f.view.cellDelegate()->createEditor(f.view.viewport(), option, cell));
    auto *combo = qobject_cast<QComboBox *>(editor.get());
    QVERIFY(combo);
    QCOMPARE(combo->count(), int(f.grid.columnItems(column).size()));
    // An empty typed text means an item is picked from the list.
    if (typed.isEmpty())
        combo->setCurrentIndex(combo->findText(picked));
    else
        combo->setEditText(typed);
    f.view.cellDelegate()->setModelData(combo, f.view.gridModel(), cell);
    // The text is handed on; the table itself changes only when its owner takes it.
    QCOMPARE(f.grid.cell(column, 2), before);
    // No signal comes when nothing is to be stored or the text equals what the cell held.
    QCOMPARE(edited.size(), stored.isEmpty() || stored == before ? 0 : 1);
    if (!edited.isEmpty())
        QCOMPARE(edited.front(), (QList<QVariant>{column, 2, stored}));
}

void TestGridView::scratchPadShowsEveryRow()
{
    core::Grid pad = core::makeScratchPad();
    // The scratch pad has no header row: its row 0 is shown and model rows match grid rows, as row
    // 24 shows.
    pad.setCell(0, 0, QStringLiteral("18:47:02"));
    GridView view(pad);
    QCOMPARE(view.gridModel()->rowCount(), core::ScratchPadRows);
    QCOMPARE(view.gridModel()->indexOfCell(0, 0).data().toString(), QStringLiteral("18:47:02"));
    QCOMPARE(view.gridModel()->gridRow(view.gridModel()->index(24, 0)), 24);
}

void TestGridView::aDropDownListShowsItsLongestItemWhole_data()
{
    QTest::addColumn<QString>("longest");
    // Items hold a surname and a first name joined by '|'; the second case's 400 W's are far wider
    // than a screen.
    QTest::newRow("a double surname") << "O'brien-Smythe|Niamh";
    QTest::newRow("an item wider than the screen") << QString(400, u'W') + QStringLiteral("|Niamh");
}

// The scratch pad's names open in a list as wide as its longest item, however narrow the cell,
// and never wider than the screen, on which it stays whole.
void TestGridView::aDropDownListShowsItsLongestItemWhole()
{
    QFETCH(QString, longest);
    core::Grid pad = core::makeScratchPad();
    pad.setCell(0, 0, QStringLiteral("18:47:02"));
    pad.setColumnItems(1, {QStringLiteral("Ash|Tom"), longest});
    GridView view(pad);
    // The cell is kept far narrower than either item.
    view.setColumnWidth(1, 60);
    view.resize(200, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QModelIndex pick = view.gridModel()->indexOfCell(1, 0);
    view.setCurrentIndex(pick);
    // edit opens the combo box as a child of the view, where findChild finds it.
    view.edit(pick);
    auto *combo = view.findChild<QComboBox *>();
    QVERIFY(combo);
    combo->showPopup();
    QAbstractItemView *list = combo->view();
    // The popup may show later, so the check is retried until it is visible.
    QTRY_VERIFY(list->isVisible());

    const QRect screen = list->window()->screen()->availableGeometry();
    const QRect shown = list->window()->geometry();
    QVERIFY2(screen.contains(shown), qPrintable(QStringLiteral("%1 px from %2").arg(shown.width()).arg(shown.x())));
    const int wanted = list->sizeHintForColumn(0);
    // A popup narrower than the screen must fit its widest item; otherwise it must be exactly as
    // wide as the screen.
    if (shown.width() < screen.width())
        QVERIFY2(list->viewport()->width() >= wanted,
                 qPrintable(QStringLiteral("%1 px for items of %2").arg(list->viewport()->width()).arg(wanted)));
    else
        QCOMPARE(shown.width(), screen.width());
    // The popup is closed before the view goes.
    combo->hidePopup();
}

void TestGridView::typedTextHoldsNoControlCharacters_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("plain") << "Ó Súilleabháin"
                           << "Ó Súilleabháin";
    // Control characters are dropped, while a tab becomes a blank; a CR LF pair gives a single
    // blank.
    QTest::newRow("vertical tab goes") << "Ash\vworth"
                                       << "Ashworth";
    QTest::newRow("end-of-file mark goes") << "Ash\x1A"
                                           << "Ash";
    QTest::newRow("DEL goes") << "Ash\x7F"
                              << "Ash";
    QTest::newRow("tab: a blank") << "Mary\tAnn"
                                  << "Mary Ann";
    QTest::newRow("pasted line break: a blank") << "Mary\r\nAnn"
                                                << "Mary Ann";
}

// A cell typed into, or pasted into, keeps no character that a backup could not carry.
void TestGridView::typedTextHoldsNoControlCharacters()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    EnteredFixture f;
    QSignalSpy edited(f.view.gridModel(), &GridModel::cellEdited);
    // setData itself must accept the text, and the cleaned text reaches cellEdited as its third
    // argument.
    QVERIFY(f.view.gridModel()->setData(f.index(core::EntrantColumn::Surname, 2), typed, Qt::EditRole));
    QCOMPARE(edited.size(), 1);
    QCOMPARE(edited.front().at(2).toString(), kept);
}

QTEST_MAIN(TestGridView)
#include "tst_gridview.moc"
