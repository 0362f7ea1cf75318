// Backup Tables and Save this Setup against the program killed (SIGKILL) while they replace a set:
// a set of 300 participants is written, then one of 226 over it, and the child is killed between
// two renames of the second writing. Restore then refuses the files that do not belong together,
// and changes nothing; killed before its first rename, the earlier set restores whole.

#include "EventState.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SetTaken.h"
#include "engine/backup/BackupSets.h"
#include "engine/core/RunData.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <signal.h>

class TestBackupKill : public QObject
{
    Q_OBJECT

private slots:
    void restoreAfterKillBetweenRenames_data();
    void restoreAfterKillBetweenRenames();
};

void TestBackupKill::restoreAfterKillBetweenRenames_data()
{
    // renamed: the files of the second writing in place when the child is killed; refused: the
    // markers of the files the refusal names, none when the set restores.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("renamed");
    QTest::addColumn<QStringList>("refused");

    const int backup = int(backup::SetKind::Backup);
    const int setup = int(backup::SetKind::Setup);
    QTest::newRow("backup killed before its first rename") << backup << 0 << QStringList{};
    QTest::newRow("backup killed after the course file") << backup << 1 << QStringList{"EDs", "CT"};
    QTest::newRow("backup killed after the entry file") << backup << 2 << QStringList{"EDs", "CT", "EN"};
    QTest::newRow("backup killed after the start file") << backup << 3 << QStringList{"EDs", "CT", "EN", "ST"};
    QTest::newRow("backup killed after the finish file") << backup << 4 << QStringList{"EDs", "CT", "EN", "ST", "FN"};
    QTest::newRow("setup killed before its first rename") << setup << 0 << QStringList{};
    QTest::newRow("setup killed after the course file") << setup << 1 << QStringList{"EDs", "CT"};
    QTest::newRow("setup killed after the entry file") << setup << 2 << QStringList{"EDs", "CT", "EN"};
}

void TestBackupKill::restoreAfterKillBetweenRenames()
{
    QFETCH(int, kind);
    QFETCH(int, renamed);
    QFETCH(QStringList, refused);

    const backup::SetKind setKind = backup::SetKind(kind);
    ProgramDir dir;
    QProcess child;
    child.start(QStringLiteral(BACKUP_KILLCHILD),
                {dir.path(), backup::setExtension(setKind), QString::number(renamed)});
    QVERIFY(child.waitForStarted());
    const QByteArray cut = "cut " + QByteArray::number(renamed) + '\n';
    QByteArray output;
    while (!output.contains(cut) && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    QVERIFY2(output.contains(cut), output.constData());
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    core::RunData run;
    dir.placeEvent(run);
    ScriptedPrompter prompter;
    const QStringList names = backup::setFileNames(QStringLiteral("Rivers20142811"), setKind);
    prompter.answerOpenFile(QDir(run.paths.backupFolder).filePath(names.front()));
    const SetTaken result = askAndTakeSet(run, setKind, prompter);

    if (refused.isEmpty()) {
        QVERIFY(result.complete);
        QCOMPARE(run.event.counters.registered, 300);
        return;
    }
    QVERIFY(!result.changed);
    // The event is a program's fresh one, but for the open-file dialog prepared for the set.
    core::RunData fresh;
    dir.placeEvent(fresh);
    fresh.screen.openDialog = run.screen.openDialog;
    QCOMPARE(eventStateBytes(run), eventStateBytes(fresh));
    QCOMPARE(prompter.messages().size(), 1);
    QStringList named;
    for (const QString &marker : refused)
        named << QStringLiteral("Rivers20142811_%1.%2").arg(marker, backup::setExtension(setKind));
    const QStringList lines = prompter.messages().front().message.split(u';');
    QCOMPARE(lines.mid(1, named.size()), named);
}

QTEST_GUILESS_MAIN(TestBackupKill)
#include "tst_backupkill.moc"
