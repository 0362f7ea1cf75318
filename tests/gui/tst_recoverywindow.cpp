// The journal in the program itself: a crashed run offered for recovery at the next start-up, a
// run ended through Quit not, and a sleep of the computer told to the operator.

#include "FakeTime.h"
#include "FileBytes.h"
#include "FindControl.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "app/CreateProgram.h"
#include "app/TDezi5Frm.h"
#include "core/ParticipantTables.h"
#include "journal/EventJournal.h"
#include "journal/JournalFiles.h"
#include "registration/EntryForm.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

// Sets an event up through the window and enters three participants.
void setUpAndEnter(TDezi5Frm &window)
{
    EventData &event = window.event();
    event.details.eventName = QStringLiteral("Winter Parks Series");
    event.details.map = QStringLiteral("Riverside Park");
    event.details.organiser = QStringLiteral("Alison Thwaite");
    event.details.setter = QStringLiteral("Bob Hart");
    event.details.club = QStringLiteral("Brackenholt Orienteers");
    event.courseTable.setCell(CourseColumn::Name, 1, QStringLiteral("Long"));
    event.courseTable.setCell(CourseColumn::Length, 1, QStringLiteral("5.2"));
    event.courseTable.setCell(CourseColumn::Controls, 1, QStringLiteral("12"));
    window.StartBtnClick();
    QVERIFY(event.participantPagesShown);
    for (const char *surname : {"Ash", "Birch", "Cedar"}) {
        EntryForm form;
        form.surname = QLatin1String(surname);
        form.firstName = QStringLiteral("Tom");
        form.course = QStringLiteral("Long");
        AppendEntrants(event, form);
    }
}

// The window's event loop runs until it waits for the operator, as after every click.
void waitForTheOperator()
{
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

class TestRecoveryWindow : public QObject
{
    Q_OBJECT

private slots:
    void aCrashedRunIsOfferedAtTheNextStartUp();
    void aRunEndedThroughQuitIsNotOffered();
    void theOperatorHearsOnceOfASleep();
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
        QVERIFY(window->journal());
        const QString journal = window->journal()->path();
        QVERIFY2(QFileInfo(journal).fileName().startsWith(window->event().fnroot + QStringLiteral(" journal ")),
                 qPrintable(journal));
        QVERIFY(QDir().mkpath(next.filePath(QStringLiteral("Backup Files"))));
        // What a killed program leaves: the journal and its log as they are at this moment.
        for (const char *suffix : {"", "-wal"})
            QVERIFY(QFile::copy(journal + QLatin1String(suffix),
                                QDir(next.filePath(QStringLiteral("Backup Files")))
                                    .filePath(QFileInfo(journal).fileName() + QLatin1String(suffix))));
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
    const EventData &event = window->event();
    QCOMPARE(event.EntList.rowCount(), 4);
    QCOMPARE(event.EntList.cell(EntrantColumn::Surname, 2), QStringLiteral("Birch"));
    QVERIFY(event.EntList.button(EntrantColumn::StFin, 2));
    QVERIFY(window->pages()->isTabVisible(TDezi5Frm::EnteredPage));
    QCOMPARE(window->pages()->tabText(TDezi5Frm::EnteredPage), event.captions.entered);
    QVERIFY(control<QPushButton>(window.get(), "TimerON")->isEnabled());
    // The recovered run keeps its own journal, which holds the recovered event from the start.
    QVERIFY(window->journal());
    QVERIFY(window->journal()->actions() >= 1);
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
        QVERIFY(!window->journal());
    }
    const QStringList journals = JournalFiles::journalsIn(dir.filePath(QStringLiteral("Backup Files")));
    QCOMPARE(journals.size(), 1);
    QVERIFY(!QFileInfo::exists(journals.front() + QStringLiteral("-wal")));

    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    QVERIFY(window->startedUp());
    QVERIFY(prompter.messages().isEmpty());
    QVERIFY(window->event().EntList.isEmpty());
}

void TestRecoveryWindow::theOperatorHearsOnceOfASleep()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    FakeTime time;
    window->event().clock = time.clock();
    window->setSleepWatch(time.sleepWatch());

    // Asleep before the clock runs: nothing to tell.
    time.sleep(60000);
    window->lookForSleep();
    QVERIFY(prompter.messages().isEmpty());

    window->event().clock.switchOn();
    time.advance(30000);
    time.sleep(5 * 60000 + 12000);
    window->lookForSleep();
    window->lookForSleep();
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages().front().caption, QStringLiteral("Race Clock"));
    QCOMPARE(prompter.messages().front().message,
             QStringLiteral("The computer slept for 5 min 12 s while the race clock ran;"
                            "The race clock counted the time: times taken stay right"));
    QCOMPARE(window->event().clock.elapsedMs(), 30000 + 5 * 60000 + 12000);
}

QTEST_MAIN(TestRecoveryWindow)
#include "tst_recoverywindow.moc"
