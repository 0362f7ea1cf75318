// Operator actions through the real main window that are commands of their own: a tick, a cell
// typed into the Pre-Entry List, a cell still being typed into when Undo is pressed, and the race
// timing's inputs and pad names, which name their participant by identity.

#include "AtQuestion.h"
#include "EventThroughWindow.h"
#include "FakeTime.h"
#include "FindControl.h"
#include "PointerClicks.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "Standings.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/PageParts.h"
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

// Two entrants "Smith, Tom", on Long (the first) and on Short, and Cedar; the timer on. The start
// signal is the test's to end.
std::unique_ptr<TDezi5Frm> smithsWindow(const ProgramDir &dir, ScriptedPrompter &prompter, RecordingToneOutput *&signal)
{
    std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    auto startSignal = std::make_unique<RecordingToneOutput>();
    signal = startSignal.get();
    window->session().setToneOutputs(std::move(startSignal), std::make_unique<timing::InstantToneOutput>());
    setUpAndEnter(*window, {QStringLiteral("Smith"), QStringLiteral("Smith"), QStringLiteral("Cedar")});
    core::Event &event = fixtureEvent(window->session());
    event.EntList.setCell(core::EntrantColumn::Course, rowOf(event.EntList, QStringLiteral("Smith")) + 1,
                          QStringLiteral("Short"));
    control<QPushButton>(window.get(), "TimerON")->click();
    return window;
}

// The row of the Smith on that course.
int smithOn(const core::Grid &table, const QString &course)
{
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::Surname, row) == QLatin1String("Smith") &&
            table.cell(core::EntrantColumn::Course, row) == course)
            return row;
    return -1;
}

void pressStart(TDezi5Frm &window, int enteredRow, RecordingToneOutput *signal)
{
    window.EntListButtonClick(core::EntrantColumn::StFin, enteredRow);
    if (signal)
        signal->end();
}

void pressFinish(TDezi5Frm &window, int startedRow)
{
    window.StartListButtonClick(core::EntrantColumn::StFin, startedRow);
}

// The last message the operator was shown, as caption|kind|text|buttons.
QString lastMessage(const ScriptedPrompter &prompter)
{
    return prompter.messages().isEmpty() ? QString() : prompter.messages().back().text();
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
    void aPadTimeGoesToTheNamesakeItsItemNames();
    void aRecoveredStartFindsItsEntrantRenamedMeanwhile();
    void aStartWhoseEntrantIsDeletedStartsNobody();
    void aFinishWhoseRunnerFinishedInTheQuestionChangesNothing();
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
    // The Undo is a command of the history, naming the record it took back.
    const command::Record *step = window->session().history()->last();
    QVERIFY(step->command && step->command->kind == core::CommandKind::Undo);
    QCOMPARE(step->command->row, step->target);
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

// Two runners "Smith, Tom", one finished: the pad's list tells them apart by course, a time given
// to the one still out goes to him, and one given to the finished one asks first.
void TestCommandWindow::aPadTimeGoesToTheNamesakeItsItemNames()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    RecordingToneOutput *signal = nullptr;
    const std::unique_ptr<TDezi5Frm> window = smithsWindow(dir, prompter, signal);
    const core::Event &event = window->session().event();
    pressStart(*window, smithOn(event.EntList, QStringLiteral("Long")), signal);
    pressStart(*window, smithOn(event.EntList, QStringLiteral("Short")), signal);
    QCOMPARE(event.FinTble.columnItems(1), (QStringList{"Smith|Tom (Long)", "Smith|Tom (Short)"}));
    pressFinish(*window, smithOn(event.StartList, QStringLiteral("Long")));
    const QString longFinish = event.StartList.cell(core::EntrantColumn::Finish, smithOn(event.StartList, "Long"));
    QVERIFY(!longFinish.isEmpty());
    QCOMPARE(event.FinTble.columnItems(1), QStringList{"Smith|Tom (Short)"});

    window->FnshrBtnClick();
    const QString padTime = event.FinTble.cell(0, 0);
    window->FinTbleComboChange(1, 0, QStringLiteral("Smith|Tom (Short)"));
    QCOMPARE(event.StartList.cell(core::EntrantColumn::Finish, smithOn(event.StartList, "Short")), padTime);
    QCOMPARE(event.StartList.cell(core::EntrantColumn::Finish, smithOn(event.StartList, "Long")), longFinish);
    QCOMPARE(window->session().history()->last()->participants, QStringLiteral("Smith|Tom (Short)"));

    window->FnshrBtnClick();
    prompter.answerMsgDialog(u'N');
    window->FinTbleComboChange(1, 0, QStringLiteral("Smith|Tom (Long)"));
    QVERIFY(prompter.allAnswered());
    QCOMPARE(prompter.messages().back().caption, QStringLiteral("Replace Finish Time?"));
    QCOMPARE(prompter.messages().back().buttons, QStringLiteral("Yes !No"));
    QVERIFY2(lastMessage(prompter).contains(QStringLiteral("Tom Smith has finished at ") + longFinish),
             qPrintable(lastMessage(prompter)));
    QCOMPARE(event.StartList.cell(core::EntrantColumn::Finish, smithOn(event.StartList, "Long")), longFinish);
    QVERIFY(!event.FinTble.cell(0, 0).isEmpty());
}

// START pressed on one "Smith, Tom", his first name corrected to Tim while the signal sounds, and
// the program killed with the START waiting: the recovered START starts Tim, at the time the
// signal ended, and the other Smith stays entered.
void TestCommandWindow::aRecoveredStartFindsItsEntrantRenamedMeanwhile()
{
    ProgramDir crashed;
    ProgramDir next;
    QString startedAt;
    {
        ScriptedPrompter prompter;
        RecordingToneOutput *signal = nullptr;
        const std::unique_ptr<TDezi5Frm> window = smithsWindow(crashed, prompter, signal);
        event::Session &session = window->session();
        const core::Event &event = session.event();
        pressStart(*window, smithOn(event.EntList, QStringLiteral("Long")), nullptr);
        typeIntoCell(session, core::TableSlot::Entered, core::EntrantColumn::FirstName,
                     smithOn(event.EntList, QStringLiteral("Long")), QStringLiteral("Tim"));
        bool held = true;
        session.holdInputsWhile([&held] { return held; });
        signal->end();
        QCOMPARE(whereEachStands(event), (QStringList{"Cedar|Entered", "Smith|Entered", "Smith|Entered"}));
        leaveJournalOfCrashIn(*window, next.path());
        held = false;
        QTRY_VERIFY(smithOn(event.StartList, QStringLiteral("Long")) > 0);
        startedAt = event.StartList.cell(core::EntrantColumn::Start, smithOn(event.StartList, "Long"));
    }
    QTest::qWait(1100); // a START at the recovery's own time would show another second

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    const core::Event &event = window->session().event();
    QCOMPARE(whereEachStands(event), (QStringList{"Cedar|Entered", "Smith|Entered", "Smith|S"}));
    const int tim = smithOn(event.StartList, QStringLiteral("Long"));
    QCOMPARE(event.StartList.cell(core::EntrantColumn::FirstName, tim), QStringLiteral("Tim"));
    QCOMPARE(event.StartList.cell(core::EntrantColumn::Start, tim), startedAt);
    QCOMPARE(event.EntList.cell(core::EntrantColumn::Course, rowOf(event.EntList, "Smith")), QStringLiteral("Short"));
}

// Ash deleted through the menu while his START's signal sounds: the START starts nobody, and the
// operator is told why.
void TestCommandWindow::aStartWhoseEntrantIsDeletedStartsNobody()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = raceWindow(dir, prompter);
    auto startSignal = std::make_unique<RecordingToneOutput>();
    RecordingToneOutput *signal = startSignal.get();
    window->session().setToneOutputs(std::move(startSignal), std::make_unique<timing::InstantToneOutput>());
    const core::Event &event = window->session().event();
    window->EntListButtonClick(core::EntrantColumn::StFin, rowOf(event.EntList, QStringLiteral("Ash")));
    openParticipantPage(*window, TDezi5Frm::EnteredPage);
    auto *view = window->findChild<GridView *>(QStringLiteral("EntList"));
    view->setCurrentIndex(view->gridModel()->indexOfCell(0, rowOf(event.EntList, QStringLiteral("Ash"))));
    prompter.answerMsgDialog(u'D');
    window->DeleteEntrant1Click();
    QCOMPARE(rowOf(event.EntList, QStringLiteral("Ash")), -1);
    signal->end();

    QCOMPARE(whereEachStands(event), (QStringList{"Birch|Entered", "Cedar|Entered"}));
    QCOMPARE(lastMessage(prompter),
             QStringLiteral("START|!|The entrant is no longer in the Entered table: it was deleted while the start "
                            "signal sounded, and no one was started;Nothing was changed|OK"));
    QCOMPARE(window->session().history()->last()->name, QStringLiteral("Delete Entrant"));
    QVERIFY(!timing::startSignalSounding(window->session().screen()));
    QVERIFY(prompter.allAnswered());
}

// Ash finished, FINISH pressed on him again: while "Replace Finish Time?" is open, a phone's time
// on the pad is given to him. The operator's Yes then replaces a finish no longer the one asked
// about: the FINISH changes nothing, and the operator is told why.
void TestCommandWindow::aFinishWhoseRunnerFinishedInTheQuestionChangesNothing()
{
    ProgramDir dir;
    AtQuestion prompter;
    const std::unique_ptr<TDezi5Frm> window = raceWindow(dir, prompter);
    const core::Event &event = window->session().event();
    window->EntListButtonClick(core::EntrantColumn::StFin, rowOf(event.EntList, QStringLiteral("Ash")));
    pressFinish(*window, rowOf(event.StartList, QStringLiteral("Ash")));
    const QString firstFinish = event.StartList.cell(core::EntrantColumn::Finish, rowOf(event.StartList, "Ash"));
    QTest::qWait(1100); // the phone's time is a second later
    QString phoneTime;
    QString error;
    QVERIFY2(window->session().phoneFinish(QStringLiteral("127.0.0.2"), phoneTime, error), qPrintable(error));
    QCOMPARE(event.FinTble.cell(0, 0), phoneTime);
    QVERIFY(phoneTime != firstFinish);

    prompter.caption = QStringLiteral("Replace Finish Time?");
    prompter.meanwhile = [&] { window->FinTbleComboChange(1, 0, QStringLiteral("Ash|Tom")); };
    prompter.answerMsgDialog(u'Y'); // the pad's question, asked in the FINISH's
    prompter.answerMsgDialog(u'Y'); // the FINISH's
    pressFinish(*window, rowOf(event.StartList, QStringLiteral("Ash")));

    QVERIFY(!prompter.meanwhile);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(event.StartList.cell(core::EntrantColumn::Finish, rowOf(event.StartList, "Ash")), phoneTime);
    QCOMPARE(lastMessage(prompter),
             QStringLiteral("FINISH|!|Tom Ash has finished meanwhile at %1, not at %2 as asked: the finish %1 is "
                            "kept;Nothing was changed|OK")
                 .arg(phoneTime, firstFinish));
    QCOMPARE(window->session().history()->last()->name, QStringLiteral("ScratchPad"));
}

QTEST_MAIN(TestCommandWindow)
#include "tst_commandwindow.moc"
