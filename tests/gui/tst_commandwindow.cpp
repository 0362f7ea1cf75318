// Operator actions through the real main window that are commands of their own: a tick, a cell
// typed into the Pre-Entry List, and a cell still being typed into when Undo is pressed.

#include "EventThroughWindow.h"
#include "FindControl.h"
#include "PointerClicks.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "Standings.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/timing/StartSignal.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// An event set up through the window with three entrants, Ash, Birch and Cedar, and the timer on.
std::unique_ptr<TDezi5Frm> raceWindow(const ProgramDir &dir, ScriptedPrompter &prompter)
{
    std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    window->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                     std::make_unique<timing::InstantToneOutput>());
    setUpAndEnter(*window, {QStringLiteral("Ash"), QStringLiteral("Birch"), QStringLiteral("Cedar")});
    control<QPushButton>(window.get(), "TimerON")->click();
    window->resize(1400, 800);
    window->show();
    return window;
}

void undo(TDezi5Frm &window, ScriptedPrompter &prompter)
{
    prompter.answerMsgDialog(u'U');
    window.findChild<QAction *>(QStringLiteral("UndoAction"))->trigger();
}

// The participant tables of every backup set written so far, by file name.
QMap<QString, QByteArray> participantTablesBackedUp(const ProgramDir &dir)
{
    QMap<QString, QByteArray> files;
    QDirIterator found(dir.path(), {QStringLiteral("*_EN.BAK"), QStringLiteral("*_ST.BAK"), QStringLiteral("*_FN.BAK")},
                       QDir::Files, QDirIterator::Subdirectories);
    while (found.hasNext()) {
        QFile file(found.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(found.fileName(), file.readAll());
    }
    return files;
}

int rowOf(const core::Grid &table, const QString &surname)
{
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::Surname, row) == surname)
            return row;
    return -1;
}

// The open line editor of a view's cell.
QLineEdit *openEditor(GridView *view)
{
    for (QLineEdit *open : view->viewport()->findChildren<QLineEdit *>())
        if (open->isVisible())
            return open;
    return nullptr;
}

} // namespace

class TestCommandWindow : public QObject
{
    Q_OBJECT

private slots:
    void aTickIsTakenBackWithTheStartsBeforeIt_data();
    void aTickIsTakenBackWithTheStartsBeforeIt();
    void aPreEntryTypedIntoIsACommand();
    void undoWhileACellIsTypedIntoTakesTheTypingBackFirst();
};

void TestCommandWindow::aTickIsTakenBackWithTheStartsBeforeIt_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("ticked"); // the participant whose box is ticked
    QTest::newRow("DNF") << int(TDezi5Frm::StartedPage) << "StartList" << int(core::EntrantColumn::Dnf) << "Birch";
    QTest::newRow("SST") << int(TDezi5Frm::EnteredPage) << "EntList" << int(core::EntrantColumn::Extra) << "Cedar";
}

// Two runners started, a box ticked with the pointer, then Undo three times: the tick, the second
// START and the first are taken back in turn, and the backup written after the tick's Undo holds
// what the one before the tick held.
void TestCommandWindow::aTickIsTakenBackWithTheStartsBeforeIt()
{
    QFETCH(int, page);
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, ticked);
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = raceWindow(dir, prompter);
    const core::Event &event = window->session().event();
    window->EntListButtonClick(core::EntrantColumn::StFin, rowOf(event.EntList, QStringLiteral("Ash")));
    window->EntListButtonClick(core::EntrantColumn::StFin, rowOf(event.EntList, QStringLiteral("Birch")));
    control<QPushButton>(window.get(), "BackUpBtn")->click();
    const QMap<QString, QByteArray> beforeTheTick = participantTablesBackedUp(dir);
    QCOMPARE(beforeTheTick.size(), 3);
    const QStringList standingBefore = whereEachStands(event);

    openParticipantPage(*window, TDezi5Frm::Page(page));
    auto *view = window->findChild<GridView *>(table);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const core::Grid &grid = view->gridModel()->grid();
    const int row = rowOf(grid, ticked);
    view->scrollTo(view->gridModel()->indexOfCell(column, row));
    pointerClick(view->viewport(), view->controlRect(column, row).center());
    QCOMPARE(window->session().history()->last()->name, QString::fromLatin1(QTest::currentDataTag()));

    undo(*window, prompter);
    QCOMPARE(whereEachStands(event), standingBefore);
    const int after = rowOf(grid, ticked);
    QCOMPARE(grid.checkBox(column, after), std::optional<bool>(false));
    QVERIFY(grid.cell(core::EntrantColumn::Dnf, after).isEmpty());
    QVERIFY(grid.cell(core::EntrantColumn::StFin, after) != core::RowStatus::Finished);
    control<QPushButton>(window.get(), "BackUpBtn")->click();
    QCOMPARE(participantTablesBackedUp(dir), beforeTheTick);

    undo(*window, prompter);
    undo(*window, prompter);
    QCOMPARE(whereEachStands(event), (QStringList{"Ash|Entered", "Birch|Entered", "Cedar|Entered"}));
    QVERIFY(prompter.allAnswered());
    QVERIFY2(!prompter.messageTexts().join(u'\n').contains(QStringLiteral("cannot be taken back")),
             qPrintable(prompter.messageTexts().join(u'\n')));
}

// A name corrected in the Pre-Entry List is a command of its own: after Load Names to Start List
// and its Undo, Undo takes the correction back too.
void TestCommandWindow::aPreEntryTypedIntoIsACommand()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    window->resize(1400, 800);
    window->show();
    const QString path = dir.filePath(QStringLiteral("entries.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Surname,First Name,Club,Course\r\nDunn,Amy,BRK,Long\r\nEyre,Ben,BRK,Short\r\n");
    file.close();
    prompter.answerOpenFile(path);
    control<QPushButton>(window.get(), "PreBtn")->click();
    openParticipantPage(*window, TDezi5Frm::PreEntryPage);
    auto *view = window->findChild<GridView *>(QStringLiteral("PrentTbl"));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const core::Grid &preEntries = window->session().event().PrentTbl;
    const int dunn = rowOf(preEntries, QStringLiteral("Dunn"));
    QVERIFY(dunn > 0);

    const QModelIndex cell = view->gridModel()->indexOfCell(0, dunn);
    view->setCurrentIndex(cell);
    view->edit(cell);
    QLineEdit *editor = openEditor(view);
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Dunne"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(preEntries.cell(0, dunn), QStringLiteral("Dunne"));
    const command::Record *edit = window->session().history()->last();
    QVERIFY(edit);
    QCOMPARE(edit->name, QStringLiteral("Edit"));
    QCOMPARE(edit->description, QStringLiteral("Surname: Dunne"));

    control<QPushButton>(window.get(), "LoadBtn")->click();
    QVERIFY(rowOf(window->session().event().EntList, QStringLiteral("Dunne")) > 0);
    undo(*window, prompter);
    QCOMPARE(rowOf(window->session().event().EntList, QStringLiteral("Dunne")), -1);
    undo(*window, prompter);
    QCOMPARE(preEntries.cell(0, rowOf(preEntries, QStringLiteral("Dunn"))), QStringLiteral("Dunn"));
    QVERIFY(prompter.allAnswered());
}

// Undo pressed while a Club cell is half typed: the typed text becomes its own command, which
// Undo names and takes back; the START before it is then still one Undo away.
void TestCommandWindow::undoWhileACellIsTypedIntoTakesTheTypingBackFirst()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = raceWindow(dir, prompter);
    const core::Event &event = window->session().event();
    window->EntListButtonClick(core::EntrantColumn::StFin, rowOf(event.EntList, QStringLiteral("Ash")));
    openParticipantPage(*window, TDezi5Frm::EnteredPage);
    auto *view = window->findChild<GridView *>(QStringLiteral("EntList"));
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const int birch = rowOf(event.EntList, QStringLiteral("Birch"));
    const QModelIndex cell = view->gridModel()->indexOfCell(core::EntrantColumn::Club, birch);
    view->setCurrentIndex(cell);
    view->edit(cell);
    QLineEdit *editor = openEditor(view);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("BR"));

    undo(*window, prompter);
    QVERIFY(!view->isEditing());
    QVERIFY2(prompter.messages().back().message.startsWith(QStringLiteral("Undo Edit Birch, Tom at ")),
             qPrintable(prompter.messages().back().message));
    QVERIFY(event.EntList.cell(core::EntrantColumn::Club, rowOf(event.EntList, QStringLiteral("Birch"))).isEmpty());

    undo(*window, prompter);
    QCOMPARE(whereEachStands(event), (QStringList{"Ash|Entered", "Birch|Entered", "Cedar|Entered"}));
    QVERIFY(prompter.allAnswered());
}

QTEST_MAIN(TestCommandWindow)
#include "tst_commandwindow.moc"
