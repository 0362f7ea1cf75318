// The journal against the worst a laptop in a field does: the program killed (SIGKILL) at random
// points of a scripted event of 300 participants. After each kill the journal is recovered and
// its backup set must be byte for byte the backup of an uninterrupted run stopped after the same
// action: the last one the child reported done, or the one it was doing when the journal had
// already taken it but the report had not gone out. Each recovered journal's history replays:
// every command in it, applied again, gives what its record changed.

#include "CrashImage.h"
#include "EventState.h"
#include "FileBytes.h"
#include "JournaledEvent.h"
#include "ProgramDir.h"
#include "ScriptedEvent.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/backup/BackupSets.h"
#include "engine/event/Replay.h"
#include "engine/event/Session.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/JournalReader.h"
#include "engine/journal/Recovery.h"
#include "engine/journal/SqliteDatabase.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

#include <signal.h>

namespace {

constexpr int Kills = 50;

struct Kill
{
    int target = 0;    // the action whose "begin" set the kill off
    int reported = -1; // the last action the child reported done
    journal::JournalImage image;
};

// The backup set of an event as the program writes it, at a given moment, and its state.
struct Outcome
{
    QList<QByteArray> backup;
    QByteArray state;
};

Outcome outcomeOf(core::RunData &run, const QDateTime &now)
{
    ScriptedPrompter prompter;
    Outcome outcome;
    const std::optional<core::Command> written =
        backup::writeSet(run.event, run.paths, backup::SetKind::Backup, prompter, now);
    if (!written)
        return outcome;
    backup::applyBackupWritten(run.event, *written);
    for (const QString &name : backup::setFileNames(run.event.fileRoot, backup::SetKind::Backup))
        outcome.backup.append(readBytes(QDir(run.paths.backupFolder).filePath(name)));
    outcome.state = eventStateBytes(run);
    return outcome;
}

void removeJournals(const QString &folder)
{
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.qfj*")}, QDir::Files))
        QFile::remove(QDir(folder).filePath(name));
}

// Runs the child until it begins the target action, waits a random few microseconds, kills it.
Kill killAt(const QString &dir, int target, QRandomGenerator &random)
{
    Kill kill;
    kill.target = target;
    QProcess child;
    child.start(QStringLiteral(JOURNAL_KILLCHILD), {dir});
    if (!child.waitForStarted())
        return kill;
    const QByteArray trigger = "begin " + QByteArray::number(target) + '\n';
    QByteArray output;
    while (!output.contains(trigger) && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    QThread::usleep(random.bounded(300));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    output += child.readAllStandardOutput();
    for (const QByteArray &line : output.split('\n'))
        if (line.startsWith("done "))
            kill.reported = line.mid(5).toInt();
    const QStringList journals = journal::JournalFiles::journalsIn(QDir(dir).filePath(QStringLiteral("Backup Files")));
    if (journals.size() == 1)
        kill.image = journal::readJournal(journals.front());
    return kill;
}

// What was done to a crashed run's journal, by its last action, before the next start.
using Mishap = std::function<void(JournaledEvent &)>;

// The recovery of the journal in the folder, killed at its first message: that message.
QString recoveryKilledAtItsMessage(const QString &dir)
{
    QProcess child;
    child.start(QStringLiteral(JOURNAL_KILLCHILD), {QStringLiteral("recover"), dir});
    if (!child.waitForStarted())
        return {};
    QByteArray output;
    while (!output.contains('\n') && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    const QByteArray line = output.left(output.indexOf('\n'));
    return line.startsWith("showing ") ? QString::fromUtf8(line.mid(8)) : QString::fromUtf8("no message: " + line);
}

} // namespace

Q_DECLARE_METATYPE(Mishap)

class TestJournalKill : public QObject
{
    Q_OBJECT

private slots:
    void recoveryAfterEveryKillIsAnUninterruptedRun();
    void aRecoveryKilledAtItsMessageIsOfferedAgain_data();
    void aRecoveryKilledAtItsMessageIsOfferedAgain();
};

void TestJournalKill::recoveryAfterEveryKillIsAnUninterruptedRun()
{
    const quint32 seed = qEnvironmentVariableIsSet("QUILLFEN_KILL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("QUILLFEN_KILL_SEED"))
                             : QRandomGenerator::global()->generate();
    qInfo("kill seed %u (set QUILLFEN_KILL_SEED to repeat)", seed);
    QRandomGenerator random(seed);

    ProgramDir dir;
    core::RunData plan;
    ScriptedEvent script(plan, dir.path());
    const int actions = script.actionCount();
    QVERIFY(actions > 700);

    // Every kill point is random; a few are the actions that change most at once.
    std::vector<int> targets;
    for (int n = 1; n <= actions; ++n) {
        const QString name = script.actionName(n - 1);
        if (name == QLatin1String("load pre-entries") || name == QLatin1String("Confirm Finishers"))
            targets.push_back(n);
    }
    std::shuffle(targets.begin(), targets.end(), random);
    targets.resize(std::min<size_t>(targets.size(), 8));
    while (int(targets.size()) < Kills)
        targets.push_back(1 + int(random.bounded(quint32(actions))));

    std::vector<Kill> kills;
    const QString backups = QDir(dir.path()).filePath(QStringLiteral("Backup Files"));
    for (int target : targets) {
        kills.push_back(killAt(dir.path(), target, random));
        removeJournals(backups);
        const Kill &kill = kills.back();
        QVERIFY2(kill.reported >= 0,
                 qPrintable(QStringLiteral("the child reported nothing before action %1").arg(kill.target)));
        QVERIFY2(kill.image.status == journal::JournalImage::Status::Complete,
                 qPrintable(QStringLiteral("kill at action %1: %2").arg(kill.target).arg(kill.image.problem)));
    }

    // One uninterrupted run, stopped after each action that a kill may have left the journal at.
    std::map<int, Outcome> expected;
    std::map<int, FakeTime> moment;
    for (const Kill &kill : kills)
        for (int n : {kill.reported, kill.reported + 1})
            if (n <= actions)
                expected[n];
    core::RunData reference;
    dir.placeEvent(reference);
    ScriptedEvent uninterrupted(reference, dir.path());
    for (auto &[n, outcome] : expected) {
        while (uninterrupted.done() < n)
            uninterrupted.next();
        moment[n] = uninterrupted.time();
        outcome = outcomeOf(reference, moment[n].wall);
        QVERIFY(!outcome.backup.isEmpty());
    }

    QStringList inside;
    for (const Kill &kill : kills) {
        if (kill.reported < kill.target)
            inside.append(script.actionName(kill.target - 1));
        // The recovered event, read at the moment the uninterrupted run stopped, is that run
        // after the action last reported done or after the next one.
        bool matched = false;
        for (int n : {kill.reported, kill.reported + 1}) {
            if (!expected.count(n))
                continue;
            // Recovered in the same boot, at the moment the uninterrupted run stopped.
            FakeTime time = moment[n];
            core::RunData recovered;
            dir.placeEvent(recovered);
            recovered.event.clock = time.clock();
            journal::takeJournalImage(recovered, journal::JournalImage(kill.image));
            const Outcome got = outcomeOf(recovered, time.wall);
            if (got.state == expected[n].state) {
                QCOMPARE(got.backup, expected[n].backup);
                matched = true;
            }
        }
        QVERIFY2(matched, qPrintable(QStringLiteral("kill at action %1 (%2): the child reported %3 done, and the "
                                                    "recovered event is neither that run nor the next")
                                         .arg(kill.target)
                                         .arg(script.actionName(kill.target - 1))
                                         .arg(kill.reported)));
    }
    // Kills that all fell between actions would not test a journal cut off inside one.
    QVERIFY(!inside.isEmpty());
    qInfo("%d kills, %d of them inside an action: %s", int(kills.size()), int(inside.size()),
          qPrintable(inside.join(QStringLiteral(", "))));

    QStringList unreplayed;
    for (const Kill &kill : kills)
        if (const event::ReplayResult replay = event::replayJournal(journal::JournalImage(kill.image)); !replay.holds())
            unreplayed << QStringLiteral("kill at action %1: %2").arg(kill.target).arg(replay.summary());
    QVERIFY2(unreplayed.isEmpty(), qPrintable(unreplayed.mid(0, 2).join(u'\n')));
}

void TestJournalKill::aRecoveryKilledAtItsMessageIsOfferedAgain_data()
{
    QTest::addColumn<Mishap>("mishap");
    QTest::addColumn<QString>("told"); // caption|start of the message the recovery is killed at
    QTest::newRow("the last line of the history damaged") << Mishap([](JournaledEvent &run) {
        QString error;
        QVERIFY2(run.journal.record(run.event, run.screen, run.script.time().wall, error, {{0, "a line"}}),
                 qPrintable(error));
        journal::SqliteDatabase db;
        QVERIFY(db.open(run.journal.path(), journal::SqliteDatabase::Mode::ReadWriteCreate));
        QVERIFY(db.run("UPDATE history SET checksum = checksum + 1 WHERE line = 0", {}));
        QVERIFY(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    }) << "Recover Event|The event history is damaged;The event is recovered whole";
    QTest::newRow("the time of day moved 60 s while the race clock ran, then a restart")
        << Mishap([](JournaledEvent &run) {
               QVERIFY(run.event.clock.isRunning());
               run.script.time().wall = run.script.time().wall.addSecs(60);
               run.runTo(run.script.done() + 20);
           })
        << "Race Clock|The computer was restarted since the last recorded action;The race clock runs on by the "
           "computer's time of day, which was changed by 1 min 00 s";
    QTest::newRow("a press damaged in the inbox") << Mishap([](JournaledEvent &run) {
        QString error;
        const std::optional<qint64> press =
            run.journal.receive({journal::InputKind::phoneFinish, "10:31:05", "192.168.43.20", {}}, error);
        QVERIFY2(press, qPrintable(error));
        journal::SqliteDatabase db;
        QVERIFY(db.open(run.journal.path(), journal::SqliteDatabase::Mode::ReadWriteCreate));
        QVERIFY(db.run("UPDATE inbox SET time = '10:31:00' WHERE number = ?", {*press}));
        QVERIFY(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    }) << "Recover Event|1 times pressed before the program stopped are damaged";
}

// A real kill while the recovery shows one of its messages: the journal recovered from is still
// offered at the next start, holding the event as it was, and the recovery tells the same again.
// Recovered through then, it is put aside and the new run's journal alone holds the event.
void TestJournalKill::aRecoveryKilledAtItsMessageIsOfferedAgain()
{
    QFETCH(Mishap, mishap);
    QFETCH(QString, told);
    ProgramDir dir;
    ProgramDir next;
    const QString backups = next.filePath(QStringLiteral("Backup Files"));
    QVERIFY(QDir().mkpath(backups));
    journal::JournalSummary before;
    {
        JournaledEvent crashed(dir);
        crashed.runTo(300);
        mishap(crashed);
        if (QTest::currentTestFailed())
            return;
        const QString image = QDir(backups).filePath(QFileInfo(crashed.journal.path()).fileName());
        copyCrashImage(crashed.journal.path(), image);
        before = journal::readJournal(image).summary;
    }

    const QString shown = recoveryKilledAtItsMessage(next.path());
    QVERIFY2(shown.startsWith(told), qPrintable(shown));

    const QStringList offered = journal::JournalFiles::journalsIn(backups);
    QCOMPARE(offered.size(), 1);
    const journal::JournalImage image = journal::readJournal(offered.front());
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    QCOMPARE(image.summary.lastActionAt, before.lastActionAt);
    QCOMPARE(image.summary.actions, before.actions);
    QCOMPARE(image.summary.finished, before.finished);

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    event::Session session(prompter);
    placeEventIn(fixtureRun(session), next.path());
    journal::KeptBeside kept;
    QVERIFY(journal::offerRecovery(fixtureRun(session), prompter, QDateTime::currentDateTime(), &kept));
    session.begin(true, kept);
    QVERIFY(prompter.allAnswered());
    QStringList messages;
    for (const ScriptedPrompter::Message &message : prompter.messages())
        messages.append(message.caption + u'|' + message.message);
    QVERIFY2(std::any_of(messages.begin(), messages.end(),
                         [&told](const QString &message) { return message.startsWith(told); }),
             qPrintable(messages.join(u'\n')));
    QCOMPARE(session.event().counters.finished, before.finished);
    QCOMPARE(journal::JournalFiles::journalsIn(backups), QStringList{session.journal()->path()});
}

QTEST_GUILESS_MAIN(TestJournalKill)
#include "tst_journalkill.moc"
