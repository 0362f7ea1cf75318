// Undo, Redo and the event history in the program itself, through a crash and a recovery.

#include "AtQuestion.h"
#include "CrashImage.h"
#include "EventState.h"
#include "EventThroughWindow.h"
#include "FakeTime.h"
#include "FileBytes.h"
#include "FindControl.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "Standings.h"
#include "engine/command/History.h"
#include "engine/command/RecordBytes.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/SqliteDatabase.h"
#include "engine/registration/EntryForm.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/ui/GridView.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

void waitForTheOperator()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// An event set up through the window with three entrants and the timer on.
void setUpRace(TDezi5Frm &window)
{
    window.session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                    std::make_unique<timing::InstantToneOutput>());
    setUpAndEnter(window, {QStringLiteral("Ash"), QStringLiteral("Birch"), QStringLiteral("Cedar")});
    control<QPushButton>(&window, "TimerON")->click();
}

QStringList historyLines(TDezi5Frm &window)
{
    window.findChild<QAction *>(QStringLiteral("HistoryAction"))->trigger();
    auto *table = window.findChild<QWidget *>(QStringLiteral("EventHistory"))->findChild<QTableView *>();
    QStringList lines;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->model()->columnCount(); ++column)
            cells << table->model()->index(row, column).data().toString();
        lines << cells.join(u'|');
    }
    return lines;
}

// Each line of the history as its command, participants or the command an Undo concerned, and
// whether it was undone: the times move with the test's own.
QStringList withoutTimes(const QStringList &lines)
{
    QStringList kept;
    for (const QString &line : lines) {
        const QStringList cells = line.split(u'|');
        const bool step = cells.value(2) == QLatin1String("Undo") || cells.value(2) == QLatin1String("Redo");
        kept << cells.value(2) + u'|' + (step ? cells.value(4) : cells.value(3)) + u'|' + cells.value(5);
    }
    return kept;
}

QByteArray stateOf(TDezi5Frm &window)
{
    return eventStateBytes(
        core::RunData{window.session().event(), window.session().screen(), window.session().paths()});
}

using Command = std::function<void(TDezi5Frm &, AtQuestion &)>;

// A set written with one button, a START after it, and the set taken in again with another: the
// taking in asks its question halfway.
Command takingInASetWrittenEarlier(const char *writeButton, const char *detailsFileEnd, const char *takeButton)
{
    return [=](TDezi5Frm &w, AtQuestion &p) {
        control<QPushButton>(&w, writeButton)->click();
        w.EntListButtonClick(core::EntrantColumn::StFin, 1);
        p.answerOpenFile(QDir(w.session().paths().backupFolder)
                             .filePath(w.session().event().fileRoot + QLatin1String(detailsFileEnd)));
        control<QPushButton>(&w, takeButton)->click();
    };
}

// Reads a pre-entry file of the given number of columns through the Event Details page's button,
// over the pre-entries read before.
void readPreEntriesOfWidth(TDezi5Frm &window, ScriptedPrompter &prompter, const QString &folder, int columns)
{
    QStringList header{QStringLiteral("Surname"), QStringLiteral("First Name"), QStringLiteral("Club"),
                       QStringLiteral("Course"), QStringLiteral("Class")};
    header.resize(columns);
    const QString path = QDir(folder).filePath(QStringLiteral("entries %1.csv").arg(columns));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        (header.join(u',') + QStringLiteral("\r\nDunn,Amy,BRK,Long,M21").section(u',', 0, columns - 1)).toUtf8());
    file.close();
    prompter.answerOpenFile(path);
    const core::Event &event = window.session().event();
    if (event.preEntriesLoaded && event.PrentTbl.rowCount() > 1)
        prompter.answerMsgDialog(u'Y'); // "Replace Pre-Entries?"
    control<QPushButton>(&window, "PreBtn")->click();
    QCOMPARE(window.session().event().PrentTbl.columnCount(), columns);
}

// The pre-entry table as the operator sees it: its page shown and painted, and the header it
// shows, one text per column of the table.
QStringList shownPreEntryHeader(TDezi5Frm &window)
{
    window.show();
    openParticipantPage(window, TDezi5Frm::PreEntryPage);
    auto *view = window.findChild<QTableView *>(QStringLiteral("PrentTbl"));
    view->grab();
    QStringList header;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        header << view->model()->headerData(column, Qt::Horizontal).toString();
    return header;
}

// Damages the journal's history line of the named command as the test tells: its bytes changed
// under its checksum, or bytes that are no record under a checksum of their own.
using HistoryDamage = std::function<void(journal::SqliteDatabase &, qint64 line)>;

void damageHistoryLine(const QString &journalPath, const QString &name, const QString &participants,
                       const HistoryDamage &damage)
{
    journal::SqliteDatabase db;
    QVERIFY(db.open(journalPath, journal::SqliteDatabase::Mode::ReadWriteCreate));
    qint64 line = -1;
    QVERIFY(db.query("SELECT line, data FROM history ORDER BY line", {}, [&](const QVariantList &row) {
        const std::optional<command::Record> record = command::recordFromBytes(row.value(1).toByteArray());
        if (record && record->name == name && record->participants == participants)
            line = row.value(0).toLongLong();
        return line < 0;
    }));
    QVERIFY(line >= 0);
    damage(db, line);
}

// Where each participant stands, in surname order.
QStringList whereEachStands(TDezi5Frm &window)
{
    return ::whereEachStands(window.session().event());
}

int startedRowOf(TDezi5Frm &window, const QString &surname)
{
    const core::Grid &started = window.session().event().StartList;
    for (int row = 1; row < started.rowCount(); ++row)
        if (started.cell(core::EntrantColumn::Surname, row) == surname)
            return row;
    return -1;
}

// FINISH pressed on a row of the Started table.
void pressFinish(TDezi5Frm &window, int startedRow)
{
    QMetaObject::invokeMethod(&window, "StartListButtonClick", Q_ARG(int, core::EntrantColumn::StFin),
                              Q_ARG(int, startedRow));
}

void trigger(TDezi5Frm &window, ScriptedPrompter &prompter, const char *action, QChar answer)
{
    prompter.answerMsgDialog(answer);
    window.findChild<QAction *>(QString::fromLatin1(action))->trigger();
}

} // namespace

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(HistoryDamage)

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private slots:
    void undoRedoAndTheHistoryOutliveACrash();
    void aKillInsideAQuestionRecoversAWholeCommand_data();
    void aKillInsideAQuestionRecoversAWholeCommand();
    void aFileReadAtAnotherWidthIsUndoneAfterARecovery_data();
    void aFileReadAtAnotherWidthIsUndoneAfterARecovery();
    void aJournalOfAnUndoneWiderFileIsRecoveredWithItsHistory();
    void aSecondPreEntryFileKeptOutIsNoCommand();
    void aBackupLeavesRedoWhereACommandEndsIt();
    void aDamagedHistoryKeepsItsLinesBeforeTheDamage_data();
    void aDamagedHistoryKeepsItsLinesBeforeTheDamage();
    void aStartWhoseSignalEndsInAQuestionWaitsForIt_data();
    void aStartWhoseSignalEndsInAQuestionWaitsForIt();
    void aStartKeptWaitingByAQuestionIsRecovered();
    void aCorrectionAsksFirstThenMakesItsCommand_data();
    void aCorrectionAsksFirstThenMakesItsCommand();
};

void TestHistoryWindow::undoRedoAndTheHistoryOutliveACrash()
{
    ProgramDir crashed;
    ProgramDir next;
    QStringList linesBeforeTheCrash;
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(crashed.path(), &prompter);
        setUpRace(*window);
        window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Ash
        window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Birch
        QCOMPARE(window->session().event().StartList.rowCount(), 3);
        pressFinish(*window, 1);
        const QString lastFinish = control<QLabel>(window.get(), "LastCommand")->text();
        QVERIFY2(lastFinish.startsWith(QStringLiteral("Last: FINISH Ash, Tom ")), qPrintable(lastFinish));

        // Undo names the command and its time, and goes ahead only when told to.
        auto *undo = window->findChild<QAction *>(QStringLiteral("UndoAction"));
        prompter.answerMsgDialog(u'C');
        undo->trigger();
        QVERIFY(!window->session().event().StartList.cell(core::EntrantColumn::Finish, 1).isEmpty());
        prompter.answerMsgDialog(u'U');
        undo->trigger();
        QVERIFY(window->session().event().StartList.cell(core::EntrantColumn::Finish, 1).isEmpty());
        QCOMPARE(prompter.messages().back().caption, QStringLiteral("Undo"));
        QCOMPARE(prompter.messages().back().buttons, QStringLiteral("Undo Cancel"));
        QVERIFY2(prompter.messages().back().message.startsWith(QStringLiteral("Undo FINISH Ash, Tom at ")),
                 qPrintable(prompter.messages().back().message));
        prompter.answerMsgDialog(u'U');
        undo->trigger();
        QCOMPARE(window->session().event().StartList.rowCount(), 2); // Birch's START taken back
        QCOMPARE(window->session().event().EntList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Birch"));
        prompter.answerMsgDialog(u'R');
        window->findChild<QAction *>(QStringLiteral("RedoAction"))->trigger();
        QCOMPARE(window->session().event().StartList.rowCount(), 3);
        QVERIFY(prompter.allAnswered());

        linesBeforeTheCrash = historyLines(*window);
        const QStringList commands = withoutTimes(linesBeforeTheCrash);
        QCOMPARE(commands.mid(commands.size() - 6),
                 (QStringList{"START|Ash, Tom|", "START|Birch, Tom|", "FINISH|Ash, Tom|undone", "Undo|FINISH Ash, Tom|",
                              "Undo|START Birch, Tom|", "Redo|START Birch, Tom|"}));
        const QString finish = linesBeforeTheCrash.at(linesBeforeTheCrash.size() - 4).section(u'|', 4, 4);
        QVERIFY2(QRegularExpression(QStringLiteral("^\\(Long\\) \\d\\d:\\d\\d:\\d\\d \u2192 \\d+:\\d\\d$"))
                     .match(finish)
                     .hasMatch(),
                 qPrintable(finish));
        waitForTheOperator(); // the journal is brought up to date
        leaveJournalOfCrashIn(*window, next.path());
    }

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QCOMPARE(window->session().event().StartList.rowCount(), 3);
    QCOMPARE(historyLines(*window), linesBeforeTheCrash);
    QVERIFY(!window->session().event().StartList.cell(core::EntrantColumn::Start, 1).isEmpty());

    // Undo reaches what it reached before the crash: Birch's START, then Ash's.
    prompter.answerMsgDialog(u'U');
    window->findChild<QAction *>(QStringLiteral("UndoAction"))->trigger();
    QCOMPARE(window->session().event().StartList.rowCount(), 2);
    QCOMPARE(window->session().event().StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    QVERIFY(prompter.allAnswered());

    // Save writes the history beside the results.
    window->findChild<QWidget *>(QStringLiteral("EventHistory"))
        ->findChild<QPushButton *>(QStringLiteral("HistorySave"))
        ->click();
    const QString saved =
        QDir(window->session().event().dataFolder).filePath(window->session().event().fileRoot + "HISTORY.CSV");
    const QByteArray file = readBytes(saved);
    QVERIFY(file.startsWith("\xEF\xBB\xBFTime,Race Clock,Command,Participants,Description,Undone\r\n"));
    QVERIFY2(file.contains(",Undo,\"\",\"START Birch, Tom\","), file.constData());
}

void TestHistoryWindow::aKillInsideAQuestionRecoversAWholeCommand_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("toldAfter"); // the command is applied before the operator reads the message
    QTest::newRow("FINISH on a finished row") << "Replace Finish Time?" << Command([](TDezi5Frm &w, AtQuestion &p) {
        w.EntListButtonClick(core::EntrantColumn::StFin, 1);
        pressFinish(w, 1);
        QTest::qWait(1100); // a finish a second later
        p.answerMsgDialog(u'Y');
        pressFinish(w, 1);
    }) << false;
    QTest::newRow("Start Event's reminder") << "IMPORTANT" << Command([](TDezi5Frm &w, AtQuestion &) {
        fixtureEvent(w.session()).details.map = QStringLiteral("Tidewater Dunes");
        w.StartBtnClick();
    }) << true;
    QTest::newRow("Start Event's checks") << "Incomplete Entry" << Command([](TDezi5Frm &w, AtQuestion &) {
        fixtureEvent(w.session()).details.club.clear();
        fixtureEvent(w.session()).details.map = QStringLiteral("Tidewater Dunes");
        w.StartBtnClick();
    }) << true;
    QTest::newRow("Restore's Backup Details")
        << "Backup Details" << takingInASetWrittenEarlier("BUT02Btn", "_EDs.BAK", "RestoreBtn") << false;
    QTest::newRow("Read Pre-Entries over those read before")
        << "Replace Pre-Entries?" << Command([](TDezi5Frm &w, AtQuestion &p) {
               readPreEntriesOfWidth(w, p, w.session().event().dataFolder, 4);
               readPreEntriesOfWidth(w, p, w.session().event().dataFolder, 5);
           })
        << false;
    QTest::newRow("Load a Setup") << "Setup details Loaded"
                                  << takingInASetWrittenEarlier("SaveSupBtn", "_EDs.SET", "LoadSupBtn") << true;
}

// Whatever the window does while a command waits on a question, the journal holds the event as
// the last whole command left it: a kill at that moment recovers that, never half a command. A
// question asked before the command leaves the event as it was before it; a message read after
// it, the event the whole command made.
void TestHistoryWindow::aKillInsideAQuestionRecoversAWholeCommand()
{
    QFETCH(QString, question);
    QFETCH(Command, command);
    QFETCH(bool, toldAfter);
    ProgramDir crashed;
    ProgramDir next;
    QByteArray before;
    QByteArray after;
    {
        AtQuestion prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(crashed.path(), &prompter);
        setUpRace(*window);
        prompter.caption = question;
        prompter.meanwhile = [&] {
            // The program waits for the operator in a loop of its own, as a question's dialog does.
            QEventLoop waiting;
            QTimer::singleShot(20, &waiting, &QEventLoop::quit);
            waiting.exec();
            leaveJournalOfCrashIn(*window, next.path());
        };
        command(*window, prompter);
        QVERIFY2(!prompter.meanwhile, "the question was never asked");
        after = stateOf(*window);
        // The event before the command that asked is what its Undo brings back.
        prompter.answerMsgDialog(u'U');
        window->findChild<QAction *>(QStringLiteral("UndoAction"))->trigger();
        before = stateOf(*window);
        QVERIFY(prompter.allAnswered());
    }
    QVERIFY(before != after);

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    QVERIFY(stateOf(*window) == (toldAfter ? after : before));
}

void TestHistoryWindow::aFileReadAtAnotherWidthIsUndoneAfterARecovery_data()
{
    QTest::addColumn<QList<int>>("fileWidths"); // the widths of the files read, in turn
    QTest::newRow("grows 3 to 4") << QList<int>{4};
    QTest::newRow("shrinks 5 to 3") << QList<int>{5, 3};
}

// A pre-entry file of another width than the table's, read and then recovered after a kill: Undo
// puts back the table at its width, header and rows alike, and Redo the file's.
void TestHistoryWindow::aFileReadAtAnotherWidthIsUndoneAfterARecovery()
{
    QFETCH(QList<int>, fileWidths);
    ProgramDir crashed;
    ProgramDir next;
    int widthBefore = 0;
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(crashed.path(), &prompter);
        setUpRace(*window);
        for (int width : fileWidths) {
            widthBefore = window->session().event().PrentTbl.columnCount();
            readPreEntriesOfWidth(*window, prompter, crashed.path(), width);
        }
        waitForTheOperator();
        leaveJournalOfCrashIn(*window, next.path());
    }
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QCOMPARE(window->session().event().PrentTbl.columnCount(), fileWidths.back());
    trigger(*window, prompter, "UndoAction", u'U');
    QCOMPARE(window->session().event().PrentTbl.columnCount(), widthBefore);
    QCOMPARE(window->session().event().PrentTbl.rowCells(0).size(), widthBefore);
    QCOMPARE(shownPreEntryHeader(*window).size(), widthBefore);
    trigger(*window, prompter, "RedoAction", u'R');
    QCOMPARE(shownPreEntryHeader(*window), window->session().event().PrentTbl.rowCells(0));
    QCOMPARE(window->session().event().PrentTbl.cell(0, 1), QStringLiteral("Dunn"));
    QVERIFY(prompter.allAnswered());
    QVERIFY2(!prompter.messageTexts().join(u'\n').contains(QStringLiteral("cannot")),
             qPrintable(prompter.messageTexts().join(u'\n')));
}

// A second pre-entry file over those read before asks first; kept out, it is no command at all:
// the event stays as it was and the history has no line of it.
void TestHistoryWindow::aSecondPreEntryFileKeptOutIsNoCommand()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    setUpRace(*window);
    readPreEntriesOfWidth(*window, prompter, dir.path(), 4);
    const QStringList lines = historyLines(*window);
    const QByteArray before = stateOf(*window);
    const qsizetype asked = prompter.messages().size();

    const QString second = dir.filePath(QStringLiteral("second.csv"));
    writeBytes(second, "Surname,First Name,Club,Course\r\nEaves,Bo,YOC,Long\r\nFry,Al,YOC,Long\r\n");
    prompter.answerOpenFile(second);
    prompter.answerMsgDialog(u'N');
    control<QPushButton>(window.get(), "PreBtn")->click();

    QCOMPARE(prompter.messages().size(), asked + 1);
    const ScriptedPrompter::Message &question = prompter.messages().back();
    QCOMPARE(question.caption, QStringLiteral("Replace Pre-Entries?"));
    QCOMPARE(question.message, QStringLiteral("The pre-entry list holds 1 entries already;Replace them by the 2 "
                                              "entries of %1?;Yes replaces them, No keeps them")
                                   .arg(QDir::toNativeSeparators(second)));
    QVERIFY(stateOf(*window) == before);
    QCOMPARE(historyLines(*window), lines);
    QVERIFY(prompter.allAnswered());
}

// A journal as the version before this one left it after a file of four columns was read into the
// empty pre-entry table of three and taken back: the table kept four columns over rows of three.
// It recovers the event and its whole history, and Redo and Undo of the file go on from there.
void TestHistoryWindow::aJournalOfAnUndoneWiderFileIsRecoveredWithItsHistory()
{
    ProgramDir next;
    const QDir backups(next.filePath(QStringLiteral("Backup Files")));
    QVERIFY(QDir().mkpath(backups.path()));
    QVERIFY(QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/journal-undone-wider-preentries.qfj"),
                        backups.filePath(QStringLiteral("WinterParks journal 2026-12-13 17.25.00.qfj"))));
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QCOMPARE(window->session().event().details.eventName, QStringLiteral("Winter Parks Series"));
    QCOMPARE(window->session().event().EntList.rowCount(), 3); // Birch and Cedar
    QCOMPARE(window->session().event().StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    QCOMPARE(window->session().event().PrentTbl.columnCount(), 3);
    QCOMPARE(shownPreEntryHeader(*window).size(), 3);
    QCOMPARE(withoutTimes(historyLines(*window)), (QStringList{"Start Event||", "Timer ON||", "START|Ash, Tom|",
                                                               "Read Pre-Entries||undone", "Undo|Read Pre-Entries|"}));

    trigger(*window, prompter, "RedoAction", u'R');
    QCOMPARE(window->session().event().PrentTbl.columnCount(), 4);
    QCOMPARE(window->session().event().PrentTbl.cell(0, 2), QStringLiteral("Eaves"));
    QCOMPARE(shownPreEntryHeader(*window), window->session().event().PrentTbl.rowCells(0));
    trigger(*window, prompter, "UndoAction", u'U');
    trigger(*window, prompter, "UndoAction", u'U');
    QCOMPARE(window->session().event().PrentTbl.columnCount(), 3);
    QCOMPARE(window->session().event().StartList.cell(core::EntrantColumn::Surname, 1), QString());
    QVERIFY(prompter.allAnswered());
    QVERIFY2(!prompter.messageTexts().join(u'\n').contains(QStringLiteral("cannot")),
             qPrintable(prompter.messageTexts().join(u'\n')));
}

// Backup Tables changes no participant and no field: after an Undo, Redo still reaches what was
// taken back. A command that changes the event (START) ends it.
void TestHistoryWindow::aBackupLeavesRedoWhereACommandEndsIt()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    setUpRace(*window);
    window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Ash
    window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Birch
    trigger(*window, prompter, "UndoAction", u'U');
    auto *redo = window->findChild<QAction *>(QStringLiteral("RedoAction"));
    control<QPushButton>(window.get(), "BackUpBtn")->click();
    QVERIFY(redo->isEnabled());
    trigger(*window, prompter, "RedoAction", u'R');
    QCOMPARE(window->session().event().StartList.rowCount(), 3);

    trigger(*window, prompter, "UndoAction", u'U');
    window->EntListButtonClick(core::EntrantColumn::StFin, 1);
    QVERIFY(!redo->isEnabled());
    QVERIFY(prompter.allAnswered());
}

void TestHistoryWindow::aDamagedHistoryKeepsItsLinesBeforeTheDamage_data()
{
    QTest::addColumn<HistoryDamage>("damage");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a line's bytes changed") << HistoryDamage([](journal::SqliteDatabase &db, qint64 line) {
        QVERIFY(db.run("UPDATE history SET data = substr(data, 1, length(data) - 1) WHERE line = ?", {line}));
    }) << "The event history is damaged";
    QTest::newRow("a line that is no record") << HistoryDamage([](journal::SqliteDatabase &db, qint64 line) {
        const QByteArray bytes("QHR9 not a record");
        QVERIFY(db.run("UPDATE history SET data = ?, checksum = ? WHERE line = ?",
                       {bytes, journal::recordChecksum(bytes), line}));
    }) << "The event history cannot be read to its end";
}

// A history damaged part way keeps its lines up to the damage, and the event is recovered whole;
// Undo reaches only what is done from now, since the tables hold changes the lost lines told.
void TestHistoryWindow::aDamagedHistoryKeepsItsLinesBeforeTheDamage()
{
    QFETCH(HistoryDamage, damage);
    QFETCH(QString, problem);
    ProgramDir crashed;
    ProgramDir next;
    QByteArray state;
    QStringList linesBefore;
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(crashed.path(), &prompter);
        setUpRace(*window);
        window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Ash
        linesBefore = withoutTimes(historyLines(*window));
        window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Birch
        window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Cedar
        waitForTheOperator();
        state = stateOf(*window);
        leaveJournalOfCrashIn(*window, next.path());
        const QString journal = QDir(next.filePath(QStringLiteral("Backup Files")))
                                    .filePath(QFileInfo(window->session().journal()->path()).fileName());
        damageHistoryLine(journal, QStringLiteral("START"), QStringLiteral("Birch, Tom"), damage);
    }
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(stateOf(*window) == state);
    QCOMPARE(withoutTimes(historyLines(*window)), linesBefore);
    QCOMPARE(prompter.messages().back().text(),
             QStringLiteral("Recover Event|!|%1;The event is recovered whole; its history keeps what was read "
                            "before that, and Undo reaches only what is done from now|OK")
                 .arg(problem));
    QVERIFY(!window->findChild<QAction *>(QStringLiteral("UndoAction"))->isEnabled());
    pressFinish(*window, 1); // a FINISH made now can be taken back
    QVERIFY(window->findChild<QAction *>(QStringLiteral("UndoAction"))->isEnabled());
}

void TestHistoryWindow::aStartWhoseSignalEndsInAQuestionWaitsForIt_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<QChar>("answer");
    QTest::addColumn<Command>("command");
    QTest::addColumn<QStringList>("stands"); // where each stands once the command and the START are done
    QTest::addColumn<bool>("davisFinishReplaced");
    QTest::addColumn<QStringList>("lines");   // the history from the command on, without times
    QTest::addColumn<QStringList>("notices"); // what the operator is told in passing
    const Command finishDavis = [](TDezi5Frm &w, AtQuestion &) {
        pressFinish(w, startedRowOf(w, QStringLiteral("Davis")));
    };
    const QStringList allStarted{"Adams|S", "Brown|S", "Clark|Entered", "Davis|X"};
    QTest::newRow("FINISH again, Replace Finish Time? Yes")
        << "Replace Finish Time?" << QChar(u'Y') << finishDavis << allStarted << true
        << QStringList{"FINISH|Davis, Tom|", "START|Adams, Tom|"} << QStringList();
    QTest::newRow("FINISH again, Replace Finish Time? No")
        << "Replace Finish Time?" << QChar(u'N') << finishDavis << allStarted << false
        << QStringList{"START|Adams, Tom|"} << QStringList();
    QTest::newRow("Delete Entrant") << "Delete Entry" << QChar(u'D') << Command([](TDezi5Frm &w, AtQuestion &) {
        w.findChild<GridView *>(QStringLiteral("EntList"))->setCurrentCell(core::EntrantColumn::Surname, 2);
        QMetaObject::invokeMethod(&w, "DeleteEntrant1Click");
    }) << QStringList{"Adams|S", "Brown|S", "Davis|X"}
                                    << false << QStringList{"Delete Entrant|Clark, Tom|", "START|Adams, Tom|"}
                                    << QStringList();
    QTest::newRow("Reset to Entry level")
        << "Reset to Entry" << QChar(u'R') << Command([](TDezi5Frm &w, AtQuestion &) {
               w.findChild<GridView *>(QStringLiteral("StartList"))
                   ->setCurrentCell(core::EntrantColumn::Surname, startedRowOf(w, QStringLiteral("Brown")));
               QMetaObject::invokeMethod(&w, "ResettoEntrylevel1Click");
           })
        << QStringList{"Adams|S", "Brown|Entered", "Clark|Entered", "Davis|X"} << false
        << QStringList{"Reset to Entry level|Brown, Tom|", "START|Adams, Tom|"} << QStringList();
    // Without a question: the command is made while the signal sounds, and the signal ends after it.
    QTest::newRow("a phone's finish press") << QString() << QChar() << Command([](TDezi5Frm &w, AtQuestion &) {
        QString time;
        QString error;
        QVERIFY2(w.session().phoneFinish(QStringLiteral("127.0.0.2"), time, error), qPrintable(error));
        QCOMPARE(w.session().event().FinTble.cell(0, 0), time); // on the pad at once: the signal holds no input
    }) << allStarted << false << QStringList{"Finish Time to ScratchPad||", "START|Adams, Tom|"}
                                            << QStringList();
    QTest::newRow("Undo") << QString() << QChar() << Command([](TDezi5Frm &w, AtQuestion &) {
        w.findChild<QAction *>(QStringLiteral("UndoAction"))->trigger();
    }) << allStarted << false
                          << QStringList{"START|Adams, Tom|"} << QStringList{"Wait until the start signal has ended"};
}

// Adams's START signal ends while another command's question is open: that command acts on the
// participant it named, and the START waits until it has ended, then starts Adams at the time his
// signal ended, as a command of its own; its Undo takes back Adams's START and nobody else's. A
// command without a question is made while the signal sounds, or refused with a word while it does.
void TestHistoryWindow::aStartWhoseSignalEndsInAQuestionWaitsForIt()
{
    QFETCH(QString, question);
    QFETCH(QChar, answer);
    QFETCH(Command, command);
    QFETCH(QStringList, stands);
    QFETCH(bool, davisFinishReplaced);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, notices);
    ProgramDir dir;
    AtQuestion prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    window->session().setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                     std::make_unique<timing::InstantToneOutput>());
    setUpAndEnter(*window,
                  {QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Clark"), QStringLiteral("Davis")});
    control<QPushButton>(window.get(), "TimerON")->click();
    window->EntListButtonClick(core::EntrantColumn::StFin, 4); // Davis
    window->EntListButtonClick(core::EntrantColumn::StFin, 2); // Brown
    pressFinish(*window, startedRowOf(*window, QStringLiteral("Davis")));
    const auto davisFinish = [&window] {
        return window->session().event().StartList.cell(core::EntrantColumn::Finish, startedRowOf(*window, "Davis"));
    };
    const QString finishBefore = davisFinish();
    QTest::qWait(1100); // a new finish a second later is another time
    QCOMPARE(whereEachStands(*window), (QStringList{"Adams|Entered", "Brown|S", "Clark|Entered", "Davis|X"}));
    const int linesBefore = int(historyLines(*window).size());

    auto signal = std::make_unique<RecordingToneOutput>();
    RecordingToneOutput *adamsSignal = signal.get();
    window->session().setToneOutputs(std::move(signal), std::make_unique<timing::InstantToneOutput>());
    window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Adams
    QString signalEnded;
    const auto endSignal = [&] {
        adamsSignal->end();
        signalEnded = window->session().event().clock.ReadClockTime().value_or(QString());
    };
    const qsizetype noticesBefore = prompter.notices().size();
    if (question.isEmpty()) {
        command(*window, prompter);
        QVERIFY(timing::startSignalSounding(window->session().screen()));
        endSignal();
    } else {
        prompter.caption = question;
        prompter.meanwhile = endSignal;
        prompter.answerMsgDialog(answer);
        command(*window, prompter);
        QVERIFY2(!prompter.meanwhile, "the question was never asked");
    }
    QTRY_VERIFY(!timing::startSignalSounding(window->session().screen()));

    QCOMPARE(whereEachStands(*window), stands);
    QCOMPARE(davisFinish() != finishBefore, davisFinishReplaced);
    QCOMPARE(window->session().event().StartList.cell(core::EntrantColumn::Start, startedRowOf(*window, "Adams")),
             signalEnded);
    QCOMPARE(withoutTimes(historyLines(*window)).mid(linesBefore), lines);
    QCOMPARE(prompter.notices().mid(noticesBefore), notices);

    trigger(*window, prompter, "UndoAction", u'U');
    stands.replaceInStrings(QStringLiteral("Adams|S"), QStringLiteral("Adams|Entered"));
    QCOMPARE(whereEachStands(*window), stands);
    QCOMPARE(window->session().event().EntList.button(core::EntrantColumn::StFin, 1)->caption, QStringLiteral("START"));
    QCOMPARE(davisFinish() != finishBefore, davisFinishReplaced);
    QVERIFY(prompter.allAnswered());
}

// The program is killed while a question keeps a START whose signal has ended waiting: the
// START is in the journal, and "Recover" starts that entrant at the time the signal ended, not at
// the time of the recovery, with a line of its own in the history.
void TestHistoryWindow::aStartKeptWaitingByAQuestionIsRecovered()
{
    ProgramDir crashed;
    ProgramDir next;
    QStringList linesBeforeTheStart;
    QString startedAt;
    {
        AtQuestion prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(crashed.path(), &prompter);
        setUpRace(*window);
        window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Ash
        pressFinish(*window, 1);
        auto signal = std::make_unique<RecordingToneOutput>();
        RecordingToneOutput *birchSignal = signal.get();
        window->session().setToneOutputs(std::move(signal), std::make_unique<timing::InstantToneOutput>());
        window->EntListButtonClick(core::EntrantColumn::StFin, 1); // Birch
        linesBeforeTheStart = withoutTimes(historyLines(*window));
        prompter.caption = QStringLiteral("Replace Finish Time?");
        prompter.meanwhile = [&] {
            birchSignal->end();
            QCOMPARE(whereEachStands(*window), (QStringList{"Ash|X", "Birch|Entered", "Cedar|Entered"}));
            leaveJournalOfCrashIn(*window, next.path());
        };
        prompter.answerMsgDialog(u'N');
        pressFinish(*window, 1); // Ash again
        QVERIFY2(!prompter.meanwhile, "the question was never asked");
        startedAt =
            window->session().event().StartList.cell(core::EntrantColumn::Start, startedRowOf(*window, "Birch"));
        QVERIFY(!startedAt.isEmpty());
    }
    QTest::qWait(1100); // a START at the recovery's own time would show another second

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(whereEachStands(*window), (QStringList{"Ash|X", "Birch|S", "Cedar|Entered"}));
    QCOMPARE(window->session().event().StartList.cell(core::EntrantColumn::Start, startedRowOf(*window, "Birch")),
             startedAt);
    const QStringList lines = historyLines(*window);
    QCOMPARE(withoutTimes(lines), linesBeforeTheStart + QStringList{"START|Birch, Tom|"});
    QCOMPARE(lines.back().section(u'|', 4, 4), QStringLiteral("(Long) ") + startedAt);
}

void TestHistoryWindow::aCorrectionAsksFirstThenMakesItsCommand_data()
{
    QTest::addColumn<QString>("action");  // the menu entry
    QTest::addColumn<QString>("view");    // the table it is on
    QTest::addColumn<QString>("surname"); // the participant of the current row
    QTest::addColumn<QString>("asked");   // the question: caption|message
    QTest::addColumn<QChar>("proceed");   // its answer that goes ahead; none for the group's number
    QTest::addColumn<QString>("name");    // the history's name of the command
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("onAParticipant"); // the view's current row holds one
    QTest::addColumn<bool>("goesAhead");

    using K = core::CommandKind;
    struct Case
    {
        const char *action;
        const char *view;
        const char *surname;
        const char *asked;
        QChar proceed;
        const char *name;
        K kind;
    };
    const Case cases[] = {
        {"ResettoEntrylevel1", "StartList", "Birch", "Reset to Entry|Confirm reset entry status;for Tom Birch", u'R',
         "Reset to Entry level", K::ResetToEntered},
        {"ResettoStartedlevel1", "StartList", "Birch", "Reset to Started|Confirm reset Started status;for Tom Birch",
         u'R', "Reset to Started level", K::ResetToRunning},
        {"RecalculateTimetaken1", "StartList", "Birch", "Recalculate Time|Confirm time recalculation;for Tom Birch",
         u'R', "Recalculate Time", K::RecalculateTime},
        {"PasteTimefromClipboard1", "StartList", "Birch",
         "Paste Calculated Time|Confirm replacing contents of current cell", u'O', "Paste Time", K::PasteTime},
        {"ResetFin", "FinList", "Ash", "Reset to Started|Confirm reset Started status;for Tom Ash", u'R',
         "Reset Finisher", K::ResetFinisher},
        {"RecalculateTimetaken2", "FinList", "Ash", "Recalculate Time|Confirm time recalculation;for Tom Ash", u'R',
         "Recalculate Time", K::RecalculateTime},
        {"DeleteFinisherEntry1", "FinList", "Ash", "Delete Entry|Confirm deletion of entry;for Tom Ash", u'D',
         "Delete Finisher", K::DeleteFinisher},
        {"PasteTimefromClipboard2", "FinList", "Ash",
         "Paste Calculated Time|Confirm replacing contents of current cell", u'O', "Paste Time", K::PasteTime},
        {"ResetSSIstatus1", "EntList", "Cedar", "Reset to SSST status|Confirm reset SST status;for Tom Cedar", u'R',
         "Reset SST status", K::ResetSst},
        {"DeleteEntrant1", "EntList", "Cedar", "Delete Entry|Confirm deletion of entry;for Tom Cedar", u'D',
         "Delete Entrant", K::DeleteEntrant},
        {"AddSelectedtoGroup1", "EntList", "Cedar", "Nominate the Group|Enter a group number;from 1 to 1", QChar(),
         "Add Selected to Group", K::AddSelectedToGroup},
    };
    for (const Case &c : cases) {
        for (const bool goesAhead : {true, false})
            QTest::addRow("%s, %s", c.action, goesAhead ? "gone ahead" : "cancelled")
                << c.action << c.view << c.surname << c.asked << c.proceed << c.name << int(c.kind) << true
                << goesAhead;
        QTest::addRow("%s, no current row", c.action)
            << c.action << c.view << c.surname << c.asked << c.proceed << c.name << int(c.kind) << false << true;
    }
}

// Each correction of the participant tables asks its question of the participant on the current
// row first; gone ahead, it is one command that names that participant, recorded in the history
// under its name. Cancelled, nothing is made.
void TestHistoryWindow::aCorrectionAsksFirstThenMakesItsCommand()
{
    QFETCH(QString, action);
    QFETCH(QString, view);
    QFETCH(QString, surname);
    QFETCH(QString, asked);
    QFETCH(QChar, proceed);
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(bool, onAParticipant);
    QFETCH(bool, goesAhead);
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    setUpRace(*window);
    // Ash finished and confirmed, Birch finished, Cedar entered and marked SST; one group.
    window->EntListButtonClick(core::EntrantColumn::StFin, 1);
    window->EntListButtonClick(core::EntrantColumn::StFin, 1);
    waitForTheOperator();
    pressFinish(*window, startedRowOf(*window, QStringLiteral("Ash")));
    window->UpFinBtnClick();
    pressFinish(*window, startedRowOf(*window, QStringLiteral("Birch")));
    window->EntListCheckBoxChange(core::EntrantColumn::Extra, 1, true);
    core::Event &event = fixtureEvent(window->session());
    QCOMPARE(whereEachStands(*window), (QStringList{"Birch|X", "Cedar|Entered"}));
    QCOMPARE(event.FinList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Ash"));
    event.counters.groups = 1;
    const core::Grid &table = view == QLatin1String("EntList")     ? event.EntList
                              : view == QLatin1String("StartList") ? event.StartList
                                                                   : event.FinList;
    // A time taken to work out again, and a time on the clipboard.
    event.StartList.setCell(core::EntrantColumn::Time, 1, QString());
    event.FinList.setCell(core::EntrantColumn::Time, 1, QString());
    prompter.setClipboardText(QStringLiteral("12:34"));
    window->findChild<GridView *>(view)->setCurrentCell(core::EntrantColumn::Finish, 1);
    QCOMPARE(table.cell(core::EntrantColumn::Surname, 1), surname);
    const core::Identity participant = table.identity(1);
    QVERIFY(participant != 0);
    const QByteArray before = stateOf(*window);
    const size_t records = window->session().history()->records().size();
    const qsizetype asking = prompter.messages().size();
    const qsizetype told = prompter.notices().size();
    if (!onAParticipant) {
        // Nobody to correct: nothing is asked, and nothing made.
        window->findChild<GridView *>(view)->setCurrentIndex({});
        window->findChild<QAction *>(action)->trigger();
        QCOMPARE(prompter.messages().size(), asking);
        QCOMPARE(prompter.notices().size(), told);
        QCOMPARE(window->session().history()->records().size(), records);
        QCOMPARE(stateOf(*window), before);
        return;
    }

    if (proceed.isNull())
        prompter.answerInput(goesAhead, QStringLiteral("1"));
    else
        prompter.answerMsgDialog(goesAhead ? proceed : QChar(u'C'));
    window->findChild<QAction *>(action)->trigger();

    QVERIFY(prompter.allAnswered());
    QCOMPARE(prompter.messages().size(), asking + 1);
    QCOMPARE(prompter.messages().back().caption + u'|' + prompter.messages().back().message, asked);
    const std::vector<command::Record> &history = window->session().history()->records();
    if (!goesAhead) {
        QCOMPARE(history.size(), records);
        QCOMPARE(stateOf(*window), before);
        return;
    }
    QVERIFY(stateOf(*window) != before);
    QVERIFY(history.size() > records);
    const command::Record &made = history.back();
    QCOMPARE(made.name, name);
    QCOMPARE(made.participants, surname + QStringLiteral(", Tom"));
    QCOMPARE(made.description, QStringLiteral("(Long)"));
    QVERIFY(made.command);
    QCOMPARE(int(made.command->kind), kind);
    QCOMPARE(made.command->participants, std::vector<core::Identity>{participant});
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
