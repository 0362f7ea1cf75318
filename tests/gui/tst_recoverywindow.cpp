// The journal in the program itself: a crashed run offered for recovery at the next start-up, a
// run ended through Quit not, and a sleep of the computer told to the operator.

#include "CrashImage.h"
#include "EventThroughWindow.h"
#include "FakeTime.h"
#include "FileBytes.h"
#include "FindControl.h"
#include "FullDiskVfs.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/JournalReader.h"
#include "engine/registration/EntryForm.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFileInfo>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Sets an event up through the window and enters three participants.
void setUpAndEnter(TDezi5Frm &window)
{
    setUpAndEnter(window, {QStringLiteral("Ash"), QStringLiteral("Birch"), QStringLiteral("Cedar")});
    QVERIFY(window.session().screen().participantPagesShown);
}

// The window's event loop runs until it waits for the operator, as after every click.
void waitForTheOperator()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

// The names and bytes of every file under a folder.
QMap<QString, QByteArray> folderContents(const QString &path)
{
    QMap<QString, QByteArray> contents;
    QDirIterator files(path, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        contents.insert(file, readBytes(file));
    }
    return contents;
}

// A run killed after entering three participants leaves its journal in the program folder.
void leaveACrashedRunIn(const ProgramDir &dir)
{
    ProgramDir crashed;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(crashed.path(), &prompter);
    setUpAndEnter(*window);
    waitForTheOperator();
    const QString journal = window->session().journal()->path();
    const QString backups = dir.filePath(QStringLiteral("Backup Files"));
    QVERIFY(QDir().mkpath(backups));
    copyCrashImage(journal, QDir(backups).filePath(QFileInfo(journal).fileName()));
}

} // namespace

class TestRecoveryWindow : public QObject
{
    Q_OBJECT

private slots:
    void aCrashedRunIsOfferedAtTheNextStartUp();
    void aRunEndedThroughQuitIsNotOffered();
    void theOperatorHearsOnceOfASleep();
    void aSecondCopyOnTheFolderTouchesNothing();
    void aFullDiskIsToldOnceAndSoIsItsEnd();
    void onlyQuitEndsTheJournal_data();
    void onlyQuitEndsTheJournal();
};

void TestRecoveryWindow::aCrashedRunIsOfferedAtTheNextStartUp()
{
    ProgramDir crashed;
    ProgramDir next;
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(crashed.path(), &prompter);
        setUpAndEnter(*window);
        waitForTheOperator(); // and the journal is brought up to date
        QVERIFY(window->session().journal());
        const QString journal = window->session().journal()->path();
        QVERIFY2(
            QFileInfo(journal).fileName().startsWith(window->session().event().fileRoot + QStringLiteral(" journal ")),
            qPrintable(journal));
        leaveJournalOfCrashIn(*window, next.path());
    }

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(next.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(prompter.messages().front().caption, QStringLiteral("Recover Event"));
    QVERIFY2(prompter.messages().front().message.contains(
                 QStringLiteral("Event: Winter Parks Series;Last recorded action at ")),
             qPrintable(prompter.messages().front().message));
    QVERIFY(prompter.messages().front().message.endsWith(QStringLiteral("Entered 3, started 0, finished 0")));
    const core::Event &event = window->session().event();
    QCOMPARE(event.EntList.rowCount(), 4);
    QCOMPARE(event.EntList.cell(core::EntrantColumn::Surname, 2), QStringLiteral("Birch"));
    QVERIFY(event.EntList.button(core::EntrantColumn::StFin, 2));
    QVERIFY(window->pages()->isTabVisible(TDezi5Frm::EnteredPage));
    QCOMPARE(window->pages()->tabText(TDezi5Frm::EnteredPage), window->session().screen().captions.entered);
    QVERIFY(control<QPushButton>(window.get(), "TimerON")->isEnabled());
    // The recovered run keeps its own journal, which holds the recovered event from the start;
    // the journal it came from is put aside, and is no longer offered.
    QVERIFY(window->session().journal());
    QVERIFY(window->session().journal()->actions() >= 1);
    QCOMPARE(journal::JournalFiles::journalsIn(next.filePath(QStringLiteral("Backup Files"))),
             QStringList{window->session().journal()->path()});
}

void TestRecoveryWindow::aRunEndedThroughQuitIsNotOffered()
{
    ProgramDir dir;
    {
        ScriptedPrompter prompter;
        const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
        window->show();
        setUpAndEnter(*window);
        waitForTheOperator();
        prompter.answerMsgDialog(u'Q'); // the results are not saved: quit all the same
        prompter.answerMsgDialog(u'Q');
        QVERIFY(window->close());
        QVERIFY(prompter.allAnswered());
        QVERIFY(!window->session().journal());
    }
    const QStringList journals = journal::JournalFiles::journalsIn(dir.filePath(QStringLiteral("Backup Files")));
    QCOMPARE(journals.size(), 1);
    QVERIFY(!QFileInfo::exists(journals.front() + QStringLiteral("-wal")));

    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    QVERIFY(window->startedUp());
    QVERIFY(prompter.messages().isEmpty());
    QVERIFY(window->session().event().EntList.isEmpty());
}

void TestRecoveryWindow::theOperatorHearsOnceOfASleep()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    FakeTime time;
    fixtureEvent(window->session()).clock = time.clock();
    window->session().setSleepWatch(time.sleepWatch());

    // Asleep before the clock runs: nothing to tell.
    time.sleep(60000);
    window->session().lookForSleep();
    QVERIFY(prompter.messages().isEmpty());

    fixtureEvent(window->session()).clock.switchOn();
    time.advance(30000);
    time.sleep(5 * 60000 + 12000);
    window->session().lookForSleep();
    window->session().lookForSleep();
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages().front().caption, QStringLiteral("Race Clock"));
    QCOMPARE(prompter.messages().front().message,
             QStringLiteral("The computer slept for 5 min 12 s while the race clock ran;"
                            "The race clock counted the time: times taken stay right"));
    QCOMPARE(window->session().event().clock.elapsedMs(), 30000 + 5 * 60000 + 12000);
}

// A second copy of the program on a folder in use says so and ends: it neither puts the first's
// live journal aside nor offers its event for recovery, and the first goes on recording.
void TestRecoveryWindow::aSecondCopyOnTheFolderTouchesNothing()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> first = createProgram(dir.path(), &prompter);
    setUpAndEnter(*first);
    waitForTheOperator();
    const QString journal = first->session().journal()->path();
    const qint64 recorded = first->session().journal()->actions();
    const QMap<QString, QByteArray> before = folderContents(dir.path());

    ScriptedPrompter secondPrompter;
    const std::unique_ptr<TDezi5Frm> second = createProgram(dir.path(), &secondPrompter);
    QVERIFY(!second->startedUp());
    QVERIFY(!second->session().journal());
    QCOMPARE(secondPrompter.messages().size(), 1);
    QCOMPARE(secondPrompter.messages().front().text(),
             QStringLiteral("Error!|!|Quillfen Event Control is already running on the folder;%1;"
                            "Use the program that is open, or Quit it first;This copy will end and changes nothing|OK")
                 .arg(QDir::toNativeSeparators(QDir(dir.path()).absolutePath())));
    QCOMPARE(folderContents(dir.path()), before);

    fixtureEvent(first->session()).details.comments.append(QStringLiteral("Wet"));
    waitForTheOperator();
    QCOMPARE(first->session().journal()->path(), journal);
    QCOMPARE(first->session().journal()->actions(), recorded + 1);
}

void TestRecoveryWindow::onlyQuitEndsTheJournal_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("Recover, then Locate the missing member list") << "locate member list";
    QTest::newRow("Recover, then the window closed before the start-up went through") << "closed in start-up";
    QTest::newRow("Recover, then the configuration file missing at the next start") << "configuration missing";
}

// A recovered event goes on being offered until a Quit goes through, however else the program
// ended: it is never lost by ending the program.
void TestRecoveryWindow::onlyQuitEndsTheJournal()
{
    QFETCH(QString, ending);
    ProgramDir dir;
    leaveACrashedRunIn(dir);
    const QString memberList = dir.filePath(QStringLiteral("membernameList.txt"));
    const QByteArray members = readBytes(memberList);
    {
        ScriptedPrompter prompter;
        prompter.answerMsgDialog(u'R');
        if (ending == QLatin1String("locate member list")) {
            QVERIFY(QFile::remove(memberList));
            prompter.answerMsgDialog(u'L');
        }
        const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
        QVERIFY(prompter.allAnswered());
        QCOMPARE(window->session().event().counters.registered, 3);
        if (ending == QLatin1String("locate member list"))
            QVERIFY(!window->startedUp());
        if (ending == QLatin1String("closed in start-up")) {
            window->abandonStartUp();
            QVERIFY(window->close());
        }
    }
    if (ending == QLatin1String("configuration missing")) {
        const QByteArray ini = readBytes(dir.iniPath());
        QVERIFY(QFile::remove(dir.iniPath()));
        ScriptedPrompter prompter;
        prompter.answerMsgDialog(u'O');
        QVERIFY(!createProgram(dir.path(), &prompter)->startedUp());
        writeBytes(dir.iniPath(), ini);
    }
    writeBytes(memberList, members);

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    QVERIFY(prompter.allAnswered());
    QCOMPARE(prompter.messages().front().caption, QStringLiteral("Recover Event"));
    QCOMPARE(window->session().event().counters.registered, 3);
    QCOMPARE(window->session().event().EntList.cell(core::EntrantColumn::Surname, 2), QStringLiteral("Birch"));
}

// A disk full from the start-up on: the operator hears once that the event is not protected,
// timing goes on, and once space is free the journal is set up in its one file and says so.
void TestRecoveryWindow::aFullDiskIsToldOnceAndSoIsItsEnd()
{
    FullDiskVfs disk;
    disk.setFull(true);
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    setUpAndEnter(*window);
    for (int wakeUp = 0; wakeUp < 5; ++wakeUp) {
        fixtureEvent(window->session()).details.comments.append(QStringLiteral("Wet"));
        waitForTheOperator();
    }
    const QString folder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("Backup Files")));
    const QString failing = QStringLiteral("Journal|!|The journal cannot be written in;%1;The disk is full;Until it "
                                           "can, the event is not protected against a crash: the program tries again "
                                           "after every change|OK")
                                .arg(folder);
    QCOMPARE(prompter.messageTexts().filter(QStringLiteral("Journal|")), QStringList{failing});

    disk.setFull(false);
    fixtureEvent(window->session()).details.comments.append(QStringLiteral("Dry"));
    waitForTheOperator();
    waitForTheOperator();
    QCOMPARE(prompter.messageTexts().filter(QStringLiteral("Journal|")),
             QStringList({failing, QStringLiteral("Journal|I|The journal is written again in;%1;The event is "
                                                  "protected against a crash again|OK")
                                       .arg(folder)}));
    const QStringList journals = journal::JournalFiles::journalsIn(dir.filePath(QStringLiteral("Backup Files")));
    QCOMPARE(journals.size(), 1);
    const journal::JournalImage image = journal::readJournal(journals.front());
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    QCOMPARE(image.summary.entered, 3);
}

QTEST_MAIN(TestRecoveryWindow)
#include "tst_recoverywindow.moc"
