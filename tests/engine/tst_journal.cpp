#include "CrashImage.h"
#include "EarlierJournals.h"
#include "EventState.h"
#include "FileBytes.h"
#include "FolderClosedToNewFiles.h"
#include "FullDiskVfs.h"
#include "JournaledEvent.h"
#include "ProgramDir.h"
#include "ScriptedEvent.h"
#include "ScriptedPrompter.h"
#include "TimingByHand.h"
#include "engine/core/Command.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/CommandApply.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/JournalReader.h"
#include "engine/journal/LayoutChunks.h"
#include "engine/journal/Recovery.h"
#include "engine/journal/SqliteDatabase.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Starting.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

namespace {

// A reader of a journal in the middle of its read, which keeps the journal's actions in its log.
class HeldJournal
{
public:
    explicit HeldJournal(const QString &path)
    {
        QVERIFY(m_db.open(path, journal::SqliteDatabase::Mode::ReadOnly));
        QVERIFY(m_db.exec("BEGIN"));
        QVERIFY(m_db.query("SELECT count(*) FROM rowblocks", {}, [](const QVariantList &) { return true; }));
    }
    ~HeldJournal() { m_db.exec("COMMIT"); }

private:
    journal::SqliteDatabase m_db;
};

// Gives a journal the layout of versions 1 and 2 back: each table's row stamps whole in its
// record, no chunks.
void keepLayoutsWhole(journal::SqliteDatabase &db)
{
    QHash<qint64, QByteArray> chunks;
    QVERIFY(db.query("SELECT key, stamps FROM chunks", {}, [&chunks](const QVariantList &row) {
        chunks.insert(row.value(0).toLongLong(), row.value(1).toByteArray());
        return true;
    }));
    QVariantList tables; // each table's slot, settings and chunk keys
    QVERIFY(db.query("SELECT slot, settings, chunks FROM tables", {}, [&tables](const QVariantList &row) {
        tables += row;
        return true;
    }));
    QVERIFY(db.exec("ALTER TABLE tables ADD COLUMN layout BLOB"));
    for (qsizetype at = 0; at < tables.size(); at += 3) {
        const QByteArray settings = tables[at + 1].toByteArray();
        QByteArray layout;
        QCOMPARE(journal::layoutFromChunks(tables[at + 2].toByteArray(), chunks, layout), QString());
        QVERIFY(db.run("UPDATE tables SET layout = ?, checksum = ? WHERE slot = ?",
                       {layout, journal::recordChecksum(settings + layout), tables[at]}));
    }
    QVERIFY(db.exec("ALTER TABLE tables DROP COLUMN chunks; DROP TABLE chunks;"));
}

// The next program's event in its folder, and in its "Backup Files" the journal as a kill would
// leave it now, where that program's start-up finds it; gives the journal's path there.
QString crashedInto(const JournaledEvent &journaled, const ProgramDir &next, core::RunData &run)
{
    next.placeEvent(run);
    const QString image = QDir(run.paths.backupFolder).filePath(QFileInfo(journaled.journal.path()).fileName());
    copyCrashImage(journaled.journal.path(), image);
    return image;
}

} // namespace

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recoveryRebuildsTheEventAsItStood_data();
    void recoveryRebuildsTheEventAsItStood();
    void anUnchangedEventWritesNothing();
    void theGroupListIsKeptWhileThePanelIsOpen_data();
    void theGroupListIsKeptWhileThePanelIsOpen();
    void theJournalIsNamedAfterTheEvent();
    void aStartCutOffWhileItsSignalSoundedIsUndone();
    void damagedJournals_data();
    void damagedJournals();
    void recoverEventTellsWhatTheJournalHolds();
    void startAfreshKeepsTheJournalAside();
    void aRunEndedWithAnInputWaitingIsOffered();
    void aJournalPutAsideAsRecoveredIsOfferedUntilARunTakesItUp_data();
    void aJournalPutAsideAsRecoveredIsOfferedUntilARunTakesItUp();
    void nothingIsOfferedAfterQuit();
    void aJournalThatCannotBeReadIsRefused();
    void aFullDiskIsOutlivedInTheSameFile_data();
    void aFullDiskIsOutlivedInTheSameFile();
    void theDatabaseFileAloneHoldsEveryAction();
    void aLogOfAnotherJournalIsRefused();
    void anInputIsKeptUntilItsCommandIsRecorded();
    void anInputKeepsItsCommandAndAnEarlierInboxIsRead();
    void aRecoveredClockIgnoresAChangedTimeOfDay_data();
    void aRecoveredClockIgnoresAChangedTimeOfDay();
    void aJournalOfTheEarlierLayoutIsRead();
    void aJournalOfANewerVersionIsLeftAlone();
    void aJournalThatCannotBePutAsideIsToldOfOnce();
    void whatKeepsTheJournalFromItsFolder_data();
    void whatKeepsTheJournalFromItsFolder();

private:
    // An event journaled through 400 actions, shared by the damage cases, and what its files held.
    std::unique_ptr<ProgramDir> m_dir;
    std::unique_ptr<JournaledEvent> m_run;
    QByteArray m_journalBytes;
    QByteArray m_logBytes;
};

void TestJournal::initTestCase()
{
    m_dir = std::make_unique<ProgramDir>();
    m_run = std::make_unique<JournaledEvent>(*m_dir, JournaledEvent::States::Kept);
    m_run->runTo(300);
    {
        // The journal moves every action into its database file at once, unless a reader holds
        // it: then the last hundred actions stay in the log, as the last one does in a program
        // killed between the two steps.
        HeldJournal held(m_run->journal.path());
        m_run->runTo(400);
        m_journalBytes = readBytes(m_run->journal.path());
        m_logBytes = readBytes(m_run->journal.path() + QStringLiteral("-wal"));
    }
    QVERIFY(!m_journalBytes.isEmpty() && !m_logBytes.isEmpty());
}

void TestJournal::recoveryRebuildsTheEventAsItStood_data()
{
    QTest::addColumn<int>("actions");
    QTest::newRow("set up, timer on") << 2;
    QTest::newRow("pre-entries loaded") << 5;
    QTest::newRow("entrants and a group added") << 154;
    QTest::newRow("starts, finishes, a DNF, a reset") << 320;
    QTest::newRow("Confirm Finishers, corrections") << 600;
    QTest::newRow("every runner in") << 10000;
}

void TestJournal::recoveryRebuildsTheEventAsItStood()
{
    QFETCH(int, actions);
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(actions);
    const QString image = dir.filePath(QStringLiteral("crash.qfj"));
    copyCrashImage(journaled.journal.path(), image);

    FakeTime time;
    time.wall = journaled.script.time().wall;
    core::RunData recovered = recoveredFrom(image, dir, time);
    QCOMPARE(eventStateBytes(recovered), eventStateBytes(journaled.run));
    // The race clock reads what it read in the run, and runs on.
    QCOMPARE(recovered.event.clock.isRunning(), journaled.event.clock.isRunning());
    QCOMPARE(recovered.event.clock.elapsedMs(), journaled.event.clock.elapsedMs());
    time.advance(1000);
    journaled.script.time().advance(1000);
    QCOMPARE(recovered.event.clock.ReadClockTime(), journaled.event.clock.ReadClockTime());
}

void TestJournal::anUnchangedEventWritesNothing()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(160);
    const qint64 actions = journaled.journal.actions();
    const QByteArray wal = readBytes(journaled.journal.path() + QStringLiteral("-wal"));
    journaled.script.time().advance(60000); // the clock runs on: that alone is no action
    journaled.record();
    QCOMPARE(journaled.journal.actions(), actions);
    QCOMPARE(readBytes(journaled.journal.path() + QStringLiteral("-wal")), wal);

    // A row sorted into another place is a change, though no row's text changed.
    core::sortParticipants(journaled.event.EntList, core::EntrantColumn::FirstName);
    journaled.record();
    QCOMPARE(journaled.journal.actions(), actions + 1);
}

void TestJournal::theGroupListIsKeptWhileThePanelIsOpen_data()
{
    QTest::addColumn<bool>("panelOpen");
    QTest::newRow("open: the list and its ticks come back") << true;
    QTest::newRow("closed: the list is made afresh when the panel opens") << false;
}

void TestJournal::theGroupListIsKeptWhileThePanelIsOpen()
{
    QFETCH(bool, panelOpen);
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(60); // pre-entries loaded: the group list holds every entrant
    // A second entrant of the name of row 1, and the line of that second one ticked.
    core::Grid &entered = journaled.event.EntList;
    const int namesakeRow =
        core::addCopiedRow(entered, entered, 1, {core::EntrantColumn::Surname, core::EntrantColumn::FirstName});
    // Another participant of that name, with an identity of its own.
    entered.setIdentity(namesakeRow, 0);
    core::giveIdentities(journaled.event);
    const quint64 namesake = entered.rowId(namesakeRow);
    core::sortParticipants(entered, core::EntrantColumn::Surname);
    registration::UpdateGroupSelection(journaled.event, journaled.screen);
    QVERIFY(journaled.screen.groupChoices.size() > 10);
    for (core::GroupChoice &choice : journaled.screen.groupChoices)
        choice.ticked = choice.rowId == namesake;
    journaled.screen.groupPanelShown = panelOpen;
    journaled.record();
    const QString image = dir.filePath(QStringLiteral("crash.qfj"));
    copyCrashImage(journaled.journal.path(), image);

    FakeTime time;
    core::RunData recovered = recoveredFrom(image, dir, time);
    QCOMPARE(recovered.screen.groupPanelShown, panelOpen);
    if (!panelOpen) {
        QVERIFY(recovered.screen.groupChoices.empty());
        return;
    }
    QCOMPARE(recovered.screen.groupChoices.size(), journaled.screen.groupChoices.size());
    for (size_t i = 0; i < recovered.screen.groupChoices.size(); ++i) {
        QCOMPARE(recovered.screen.groupChoices[i].entry, journaled.screen.groupChoices[i].entry);
        QCOMPARE(recovered.screen.groupChoices[i].selectable, journaled.screen.groupChoices[i].selectable);
        QCOMPARE(recovered.screen.groupChoices[i].ticked, journaled.screen.groupChoices[i].ticked);
    }

    // The tick comes back on its own row, not on the other of the same name.
    const auto grpNos = [](const core::Event &event) {
        QStringList values;
        for (int row = 1; row < event.EntList.rowCount(); ++row)
            values << event.EntList.cell(core::EntrantColumn::GrpNo, row);
        return values;
    };
    QStringList expected = grpNos(journaled.event);
    for (int row = 1; row < entered.rowCount(); ++row)
        if (entered.rowId(row) == namesake)
            expected[row - 1] = QStringLiteral("%1(1)").arg(journaled.event.counters.groups + 1);
    event::applyCommand(journaled.event, journaled.screen, registration::setAsGroup(journaled.event, journaled.screen));
    event::applyCommand(recovered.event, recovered.screen, registration::setAsGroup(recovered.event, recovered.screen));
    QCOMPARE(grpNos(journaled.event), expected);
    QCOMPARE(grpNos(recovered.event), expected);
}

void TestJournal::theJournalIsNamedAfterTheEvent()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    QCOMPARE(QFileInfo(journaled.journal.path()).fileName(),
             QStringLiteral("New event journal 2026-12-12 18.00.00.qfj"));
    journaled.runTo(1); // Start Event gives the event its file-name root
    QCOMPARE(QFileInfo(journaled.journal.path()).fileName(),
             journaled.event.fileRoot + QStringLiteral(" journal 2026-12-12 18.00.00.qfj"));
    QCOMPARE(journal::JournalFiles::journalsIn(journaled.paths.backupFolder), QStringList{journaled.journal.path()});
    journaled.runTo(3);
    const QString image = dir.filePath(QStringLiteral("crash.qfj"));
    copyCrashImage(journaled.journal.path(), image);
    QCOMPARE(journal::readJournal(image).summary.eventName, QStringLiteral("Kill Test Series"));
}

void TestJournal::aStartCutOffWhileItsSignalSoundedIsUndone()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(160);
    const QByteArray beforePress = eventStateBytes(journaled.run);
    ScriptedPrompter prompter;
    RecordingToneOutput signal;
    QVERIFY(byHand::recordStart(journaled.event, journaled.screen, 1, prompter, signal, {}));
    journaled.record(); // the program stops while the signal sounds
    const QString image = dir.filePath(QStringLiteral("crash.qfj"));
    copyCrashImage(journaled.journal.path(), image);

    FakeTime time;
    time.wall = journaled.script.time().wall;
    core::RunData recovered = recoveredFrom(image, dir, time);
    QCOMPARE(eventStateBytes(recovered), beforePress);
    QVERIFY(!timing::startSignalSounding(recovered.screen));
    QCOMPARE(recovered.event.EntList.button(core::EntrantColumn::StFin, 1)->caption, QStringLiteral("START"));
}

void TestJournal::damagedJournals_data()
{
    QTest::addColumn<QString>("file");   // "journal" or "log"
    QTest::addColumn<QString>("damage"); // "cut", "zero page", "foreign", "other database"
    QTest::addColumn<double>("where");   // a fraction of the file

    // The write-ahead log cut anywhere: SQLite's frame checksums give the last whole action.
    for (double where : {0.0, 0.013, 0.25, 0.5, 0.77, 0.999, 1.0})
        QTest::addRow("log cut at %.3f", where) << "log"
                                                << "cut" << where;
    // The database itself cut or with a page of zeros: recovered or refused.
    for (double where : {0.0, 0.1, 0.4, 0.6, 0.95})
        QTest::addRow("journal cut at %.2f", where) << "journal"
                                                    << "cut" << where;
    for (double where : {0.0, 0.2, 0.5, 0.9})
        QTest::addRow("journal page of zeros at %.1f", where) << "journal"
                                                              << "zero page" << where;
    for (double where : {0.3, 0.8})
        QTest::addRow("log page of zeros at %.1f", where) << "log"
                                                          << "zero page" << where;
    // And at random bytes, the same on every run.
    QRandomGenerator random(2026);
    for (int i = 0; i < 6; ++i) {
        const QString file = i % 2 ? QStringLiteral("log") : QStringLiteral("journal");
        const double where = random.generateDouble();
        QTest::addRow("%s cut at random %.4f", qPrintable(file), where) << file << "cut" << where;
    }
    QTest::newRow("a text file") << "journal"
                                 << "foreign" << 0.0;
    QTest::newRow("another program's database") << "journal"
                                                << "other database" << 0.0;
}

void TestJournal::damagedJournals()
{
    QFETCH(QString, file);
    QFETCH(QString, damage);
    QFETCH(double, where);
    const ProgramDir &dir = *m_dir;
    const JournaledEvent &journaled = *m_run;
    const QString image = dir.filePath(QStringLiteral("damaged.qfj"));
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(image + QLatin1String(suffix));
    writeBytes(image, m_journalBytes);
    writeBytes(image + QStringLiteral("-wal"), m_logBytes);
    const bool inLog = file == QLatin1String("log");
    const QString target = inLog ? image + QStringLiteral("-wal") : image;
    QByteArray bytes = inLog ? m_logBytes : m_journalBytes;
    QVERIFY(!bytes.isEmpty());
    const qsizetype at = qsizetype(where * double(bytes.size()));
    constexpr qsizetype page = 4096;
    if (damage == QLatin1String("cut")) {
        bytes.truncate(at);
    } else if (damage == QLatin1String("zero page")) {
        const qsizetype start = qMin(at / page * page, bytes.size() - page);
        bytes.replace(start, page, QByteArray(page, '\0'));
    } else if (damage == QLatin1String("foreign")) {
        bytes = "Surname,First Name,Club,Course\r\nAsh,Tom,YOC,Long\r\n";
        QFile::remove(image + QStringLiteral("-wal"));
    }
    QFile::remove(target);
    if (damage == QLatin1String("other database")) {
        QFile::remove(image + QStringLiteral("-wal"));
        journal::SqliteDatabase other;
        QVERIFY(other.open(image, journal::SqliteDatabase::Mode::ReadWriteCreate));
        QVERIFY(other.exec("CREATE TABLE journal(x); INSERT INTO journal VALUES(1);"));
    } else {
        writeBytes(target, bytes);
    }
    const QByteArray before = readBytes(image);

    const journal::JournalImage read = journal::readJournal(image);
    FakeTime time;
    time.wall = m_run->script.time().wall;
    core::RunData recovered = recoveredFrom(image, dir, time);
    if (read.status == journal::JournalImage::Status::Complete) {
        QVERIFY2(journaled.states.contains(digest(recovered)), "recovered to a state the run never had");
    } else {
        QVERIFY(read.status != journal::JournalImage::Status::Ended);
        core::RunData untouched = placedRun(dir);
        untouched.event.clock = time.clock();
        QCOMPARE(eventStateBytes(recovered), eventStateBytes(untouched));
    }
    if (damage == QLatin1String("cut") && file == QLatin1String("log") && where == 1.0)
        QCOMPARE(eventStateBytes(recovered), eventStateBytes(journaled.run));
    if (damage == QLatin1String("foreign") || damage == QLatin1String("other database"))
        QCOMPARE(read.status, journal::JournalImage::Status::Damaged);
    // Reading changed nothing of the file.
    QCOMPARE(readBytes(image), before);
}

void TestJournal::recoverEventTellsWhatTheJournalHolds()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(500);
    journaled.event.details.comments.append(QStringLiteral("Wet")); // a last action at a known moment
    journaled.record();
    ProgramDir next;
    core::RunData run;
    const QString image = crashedInto(journaled, next, run);

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    FakeTime time;
    time.wall = journaled.script.time().wall.addSecs(90);
    run.event.clock = time.clock();
    journal::KeptBeside kept;
    QVERIFY(journal::offerRecovery(run, prompter, time.wall, &kept));
    QVERIFY(prompter.allAnswered());
    const ScriptedPrompter::Message &asked = prompter.messages().back();
    QCOMPARE(asked.caption, QStringLiteral("Recover Event"));
    QCOMPARE(asked.buttons, QStringLiteral("Recover Start_Afresh"));
    const core::Counters &c = journaled.event.counters;
    QCOMPARE(asked.message, QStringLiteral("The program did not end through Quit last time.;Event: Kill Test Series;"
                                           "Last recorded action at %1;Entered %2, started %3, finished %4")
                                .arg(journaled.script.time().wall.time().toString(QStringLiteral("HH:mm:ss")))
                                .arg(c.registered)
                                .arg(c.started)
                                .arg(c.finished));
    QVERIFY(c.started > 0 && c.finished > 0);

    // Everything as it stood, the paths of this run, and the clock run on 90 seconds.
    QCOMPARE(run.event.EntList.rowCount(), journaled.event.EntList.rowCount());
    QCOMPARE(run.paths.backupFolder, next.filePath(QStringLiteral("Backup Files")));
    QCOMPARE(run.event.clock.elapsedMs(), journaled.event.clock.elapsedMs() + 90000);
    QCOMPARE(eventStateBytes(run), eventStateBytes(journaled.run));

    // The journal recovered from stays where it is until the new run's journal holds the event;
    // then it is kept aside, and no longer offered.
    QCOMPARE(kept.journal, image);
    QCOMPARE(journal::JournalFiles::journalsIn(next.filePath(QStringLiteral("Backup Files"))), QStringList{image});
    journal::putAsideRecovered(kept.journal, prompter, time.wall);
    QCOMPARE(journal::JournalFiles::journalsIn(next.filePath(QStringLiteral("Backup Files"))), QStringList());
    const QStringList aside =
        QDir(next.filePath(QStringLiteral("Backup Files"))).entryList({QStringLiteral("*.qfjold")});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(aside.front().contains(QStringLiteral("(recovered 2026-12-12 ")), qPrintable(aside.front()));
}

void TestJournal::startAfreshKeepsTheJournalAside()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(200);
    ProgramDir next;
    core::RunData run;
    const QString image = crashedInto(journaled, next, run);
    const QByteArray journalBytes = readBytes(image);
    const QByteArray logBytes = readBytes(image + QStringLiteral("-wal"));
    const QByteArray fresh = eventStateBytes(run);

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'S');
    QVERIFY(!journal::offerRecovery(run, prompter, QDateTime(QDate(2026, 12, 13), QTime(7, 5, 9))));
    QCOMPARE(eventStateBytes(run), fresh);
    const QString aside = image.chopped(4) + QStringLiteral(" (set aside 2026-12-13 07.05.09).qfjold");
    QCOMPARE(readBytes(aside), journalBytes);
    QCOMPARE(readBytes(aside + QStringLiteral("-wal")), logBytes);
    QVERIFY(!QFileInfo::exists(image));
    // Put aside, it can still be read whole.
    QCOMPARE(journal::readJournal(aside).status, journal::JournalImage::Status::Complete);
}

void TestJournal::aJournalPutAsideAsRecoveredIsOfferedUntilARunTakesItUp_data()
{
    QTest::addColumn<QString>("nextRun"); // how the run after the one put aside began, if one did
    QTest::addColumn<bool>("offered");
    QTest::newRow("no run after it") << QString() << true;
    QTest::newRow("a fresh run after it") << "fresh" << true;
    QTest::newRow("a run that recovered it") << "recovered" << false;
}

// A journal put aside as recovered from, with no run that took it up (the program was killed
// while the recovery still spoke), holds the event: it is offered, and recovered whole. Once
// recovered from, or given up with "Start Afresh", it is offered no more.
void TestJournal::aJournalPutAsideAsRecoveredIsOfferedUntilARunTakesItUp()
{
    QFETCH(QString, nextRun);
    QFETCH(bool, offered);
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(200);
    ProgramDir next;
    core::RunData run;
    const QString image = crashedInto(journaled, next, run);
    QString error;
    const QString aside = journal::JournalFiles::setAside(image, QStringLiteral("recovered"),
                                                          journaled.script.time().wall.addSecs(30), error);
    QVERIFY2(!aside.isEmpty(), qPrintable(error));
    if (!nextRun.isEmpty()) {
        journal::EventJournal later(run.paths.backupFolder, journaled.script.time().wall.addSecs(30), nextRun);
        QVERIFY2(later.record(run.event, run.screen, journaled.script.time().wall.addSecs(40), error),
                 qPrintable(error));
        later.end();
    }

    ScriptedPrompter prompter;
    if (!offered) {
        QVERIFY(!journal::offerRecovery(run, prompter));
        QVERIFY(prompter.messages().isEmpty());
        return;
    }
    prompter.answerMsgDialog(u'R');
    FakeTime time;
    time.wall = journaled.script.time().wall.addSecs(90);
    run.event.clock = time.clock();
    journal::KeptBeside kept;
    QVERIFY(journal::offerRecovery(run, prompter, time.wall, &kept));
    QCOMPARE(prompter.messages().front().caption, QStringLiteral("Recover Event"));
    QCOMPARE(eventStateBytes(run), eventStateBytes(journaled.run));
    QCOMPARE(kept.journal, aside);

    // Given up instead, it is put aside for good.
    prompter.answerMsgDialog(u'S');
    core::RunData again;
    next.placeEvent(again);
    QVERIFY(!journal::offerRecovery(again, prompter, QDateTime(QDate(2026, 12, 13), QTime(7, 5, 9))));
    QVERIFY(prompter.allAnswered());
    QVERIFY(!QFileInfo::exists(aside));
    QVERIFY(QFileInfo::exists(aside.chopped(7) + QStringLiteral(" (set aside 2026-12-13 07.05.09).qfjold")));
    ScriptedPrompter after;
    QVERIFY(!journal::offerRecovery(again, after));
    QVERIFY(after.messages().isEmpty());
}

void TestJournal::nothingIsOfferedAfterQuit()
{
    ProgramDir dir;
    {
        JournaledEvent journaled(dir);
        journaled.runTo(100);
        journaled.journal.end();
        QVERIFY(!QFileInfo::exists(journaled.journal.path() + QStringLiteral("-wal")));
    }
    core::RunData run;
    dir.placeEvent(run);
    ScriptedPrompter prompter;
    QVERIFY(!journal::offerRecovery(run, prompter));
    QVERIFY(prompter.messages().isEmpty());
    QCOMPARE(journal::JournalFiles::journalsIn(run.paths.backupFolder).size(), 1);
}

// A journal marked ended with a press still waiting in its inbox holds a time the event has not
// taken: the next start offers the event, and the recovery puts the press on the pad.
void TestJournal::aRunEndedWithAnInputWaitingIsOffered()
{
    ProgramDir dir;
    {
        JournaledEvent journaled(dir);
        journaled.runTo(100);
        QString error;
        QVERIFY2(journaled.journal.receive({journal::InputKind::phoneFinish, "10:31:05", "192.168.43.20", {}}, error),
                 qPrintable(error));
        journaled.journal.end();
    }
    core::RunData run;
    dir.placeEvent(run);
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    journal::KeptBeside kept;
    QVERIFY(journal::offerRecovery(run, prompter, QDateTime::currentDateTime(), &kept));
    QVERIFY(prompter.messages().front().message.startsWith(
        QStringLiteral("The program ended last time with times received and not recorded.;")));
    QCOMPARE(kept.inputs.size(), size_t(1));
    QCOMPARE(kept.inputs[0].time, QStringLiteral("10:31:05"));
}

void TestJournal::aJournalThatCannotBeReadIsRefused()
{
    ProgramDir dir;
    core::RunData run;
    dir.placeEvent(run);
    const QString path =
        QDir(run.paths.backupFolder).filePath(QStringLiteral("Rivers20261212 journal 2026-12-12 18.00.00.qfj"));
    writeBytes(path, QByteArray(10000, 'x'));
    const QByteArray fresh = eventStateBytes(run);
    ScriptedPrompter prompter;
    QVERIFY(!journal::offerRecovery(run, prompter, QDateTime(QDate(2026, 12, 13), QTime(7, 0))));
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages().front().caption, QStringLiteral("Recover Event"));
    QVERIFY(prompter.messages().front().message.startsWith(
        QStringLiteral("The journal Rivers20261212 journal 2026-12-12 18.00.00.qfj cannot be recovered;")));
    QCOMPARE(eventStateBytes(run), fresh);
    QCOMPARE(readBytes(path.chopped(4) + QStringLiteral(" (damaged 2026-12-13 07.00.00).qfjold")),
             QByteArray(10000, 'x'));
}

void TestJournal::aFullDiskIsOutlivedInTheSameFile_data()
{
    QTest::addColumn<int>("fullAfter"); // actions recorded before the disk filled
    QTest::addColumn<int>("fullFor");   // actions done while it was full
    QTest::newRow("full at start-up") << 0 << 40;
    QTest::newRow("full during the event") << 150 << 40;
    QTest::newRow("full for a single action") << 150 << 1;
}

// A journal that could not be set up, or could not write, is set up again in the same file once
// there is space: one file in the folder, and the event whole in it.
void TestJournal::aFullDiskIsOutlivedInTheSameFile()
{
    QFETCH(int, fullAfter);
    QFETCH(int, fullFor);
    FullDiskVfs disk;
    ProgramDir dir;
    core::RunData run = placedRun(dir);
    ScriptedEvent script(run, dir.path());
    journal::EventJournal journal(run.paths.backupFolder, script.time().wall, QStringLiteral("fresh"));
    journal.setDurability(journal::EventJournal::Durability::SurvivesCrash);
    QString error;
    for (int n = 0; n <= fullAfter; ++n)
        QVERIFY2((n == 0 || script.next()) && journal.record(run.event, run.screen, script.time().wall, error),
                 qPrintable(error));

    disk.setFull(true);
    for (int n = 0; n < fullFor; ++n) {
        QVERIFY(script.next());
        QVERIFY(!journal.record(run.event, run.screen, script.time().wall, error));
        QCOMPARE(error, QStringLiteral("The disk is full"));
    }
    disk.setFull(false);
    QVERIFY(script.next());
    QVERIFY2(journal.record(run.event, run.screen, script.time().wall, error), qPrintable(error));

    QCOMPARE(QDir(run.paths.backupFolder).entryList({QStringLiteral("*.qfj")}), {QFileInfo(journal.path()).fileName()});
    FakeTime time = script.time();
    const core::RunData recovered = recoveredFrom(journal.path(), dir, time);
    QCOMPARE(eventStateBytes(recovered), eventStateBytes(run));
}

// A journal copied without its log, as a program leaves it between two actions, is the event as
// it stood after the last of them.
void TestJournal::theDatabaseFileAloneHoldsEveryAction()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(300);
    const QString alone = dir.filePath(QStringLiteral("alone.qfj"));
    QVERIFY(QFile::copy(journaled.journal.path(), alone));
    FakeTime time = journaled.script.time();
    const core::RunData recovered = recoveredFrom(alone, dir, time);
    QCOMPARE(eventStateBytes(recovered), eventStateBytes(journaled.run));
}

// Inputs received are in the journal at once, in the file alone, and are read back until the
// record of the command that applied them; one damaged on the disk is counted, not read.
void TestJournal::anInputIsKeptUntilItsCommandIsRecorded()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(20);
    const auto inputsIn = [&dir](const QString &journal) {
        const QString alone = dir.filePath(QStringLiteral("alone.qfj"));
        QFile::remove(alone);
        if (!QFile::copy(journal, alone))
            return journal::JournalImage{};
        return journal::readJournal(alone);
    };
    QString error;
    const std::optional<qint64> first =
        journaled.journal.receive({journal::InputKind::phoneFinish, "10:31:05", "192.168.43.20", {}}, error);
    const std::optional<qint64> second =
        journaled.journal.receive({journal::InputKind::phoneFinish, "10:31:09", "192.168.43.21", {}}, error);
    QVERIFY2(first && second, qPrintable(error));
    journal::JournalImage image = inputsIn(journaled.journal.path());
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    QCOMPARE(image.inputs.size(), size_t(2));
    QCOMPARE(image.inputs[0].time, QStringLiteral("10:31:05"));
    QCOMPARE(image.inputs[1].source, QStringLiteral("192.168.43.21"));

    journaled.script.next();
    QVERIFY(
        journaled.journal.record(journaled.event, journaled.screen, journaled.script.time().wall, error, {}, {*first}));
    image = inputsIn(journaled.journal.path());
    QCOMPARE(image.inputs.size(), size_t(1));
    QCOMPARE(image.inputs[0].time, QStringLiteral("10:31:09"));

    {
        journal::SqliteDatabase db;
        QVERIFY(db.open(journaled.journal.path(), journal::SqliteDatabase::Mode::ReadWriteCreate));
        QVERIFY(db.run("UPDATE inbox SET time = '10:31:00' WHERE number = ?", {*second}));
        QVERIFY(db.exec("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    image = inputsIn(journaled.journal.path());
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    QVERIFY(image.inputs.empty());
    QCOMPARE(image.damagedInputs, 1);
}

// An input is kept with the command that applies it; the inbox of an earlier version, which kept
// no command, is read still.
void TestJournal::anInputKeepsItsCommandAndAnEarlierInboxIsRead()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(20);
    core::Command finish{core::CommandKind::Finish};
    finish.participants = {7};
    finish.moment = core::Moment{QStringLiteral("10:31:05"), journaled.script.time().wall};
    finish.answers = QStringLiteral("Y");
    finish.texts = {QStringLiteral("10:30:00")};
    QString error;
    QVERIFY2(journaled.journal.receive({journal::InputKind::finish, "10:31:05", "Ash, Tom", core::commandBytes(finish)},
                                       error),
             qPrintable(error));
    const QString copy = dir.filePath(QStringLiteral("copy.qfj"));
    copyCrashImage(journaled.journal.path(), copy);
    journal::JournalImage image = journal::readJournal(copy);
    QCOMPARE(image.inputs.size(), size_t(1));
    QCOMPARE(core::commandFromBytes(image.inputs[0].command), std::optional<core::Command>(finish));

    const QString earlier = dir.filePath(QStringLiteral("earlier.qfj"));
    copyCrashImage(journaled.journal.path(), earlier);
    {
        journal::SqliteDatabase db;
        QVERIFY(db.open(earlier, journal::SqliteDatabase::Mode::ReadWriteCreate));
        QVERIFY2(db.exec("DELETE FROM inbox; ALTER TABLE inbox DROP COLUMN command;"), qPrintable(db.error()));
        const journal::Input input{
            journal::InputKind::finish, QStringLiteral("10:31:05"), QStringLiteral("Ash, Tom"), {}};
        QVERIFY(db.run("INSERT INTO inbox VALUES(1, ?, ?, ?, 0, ?)",
                       {input.kind, input.time, input.source, journal::recordChecksum(journal::inputBytes(input))}));
    }
    image = journal::readJournal(earlier);
    QCOMPARE(image.damagedInputs, 0);
    QCOMPARE(image.inputs.size(), size_t(1));
    QCOMPARE(image.inputs[0].source, QStringLiteral("Ash, Tom"));
    QVERIFY(image.inputs[0].command.isEmpty());
}

// The log of another journal, copied in beside this one, brings actions of another run: the
// journal is refused rather than read as a mixture.
void TestJournal::aLogOfAnotherJournalIsRefused()
{
    ProgramDir dir;
    JournaledEvent other(dir);
    other.runTo(100);
    QByteArray otherLog;
    {
        HeldJournal held(other.journal.path());
        other.runTo(150);
        otherLog = readBytes(other.journal.path() + QStringLiteral("-wal"));
    }
    QVERIFY(!otherLog.isEmpty());
    const QString image = dir.filePath(QStringLiteral("mixed.qfj"));
    writeBytes(image, m_journalBytes);
    writeBytes(image + QStringLiteral("-wal"), otherLog);
    const journal::JournalImage read = journal::readJournal(image);
    QCOMPARE(read.status, journal::JournalImage::Status::Damaged);
}

void TestJournal::aRecoveredClockIgnoresAChangedTimeOfDay_data()
{
    QTest::addColumn<bool>("restarted");
    QTest::addColumn<qint64>("shiftMs"); // the computer's time of day changed during the event
    QTest::addColumn<QString>("told");   // what the operator is told of the clock

    const qint64 hour = 3600000;
    QTest::newRow("same boot, put back an hour") << false << -hour << QString();
    QTest::newRow("same boot, set right by 5 min") << false << qint64(300000) << QString();
    QTest::newRow("restarted, put back an hour")
        << true << -hour
        << "Race Clock|!|The computer was restarted since the last recorded action;The race clock runs on by the "
           "computer's time of day, which was changed by 60 min 00 s while the race clock ran;Check the race clock "
           "against a watch before taking more times|OK";
    QTest::newRow("restarted, nothing changed") << true << qint64(0) << QString();
}

// A clock put back or set right while the race clock runs, then a kill: in the same boot the
// recovered clock runs on exactly; after a restart the operator is told when it cannot.
void TestJournal::aRecoveredClockIgnoresAChangedTimeOfDay()
{
    QFETCH(bool, restarted);
    QFETCH(qint64, shiftMs);
    QFETCH(QString, told);
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(250);
    QVERIFY(journaled.event.clock.isRunning());
    journaled.script.time().wall = journaled.script.time().wall.addMSecs(shiftMs);
    journaled.runTo(300);
    ProgramDir next;
    core::RunData run;
    crashedInto(journaled, next, run);

    FakeTime time = journaled.script.time();
    time.advance(90000);
    if (restarted)
        time.restart(QStringLiteral("second boot"));
    run.event.clock = time.clock();
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    QVERIFY(journal::offerRecovery(run, prompter, time.wall));
    QCOMPARE(run.event.clock.elapsedMs(), journaled.event.clock.elapsedMs() + 90000);
    QStringList clockMessages = prompter.messageTexts().filter(QStringLiteral("Race Clock|"));
    QCOMPARE(clockMessages, told.isEmpty() ? QStringList() : QStringList{told});
}

// A journal of the first layout, before actions carried the clock's boot and identity and before
// tables were kept in chunks, as a crashed run of that version left it, is recovered whole, its
// clock run on by the time of day.
void TestJournal::aJournalOfTheEarlierLayoutIsRead()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(200);
    const QString earlier = dir.filePath(QStringLiteral("earlier.qfj"));
    copyInEarlierLayout(journaled.journal.path(), earlier, [](journal::SqliteDatabase &db) {
        keepLayoutsWhole(db);
        keepRowsApart(db);
        QVERIFY2(db.exec("ALTER TABLE action DROP COLUMN monotonic; ALTER TABLE action DROP COLUMN boot;"
                         "ALTER TABLE action DROP COLUMN journal; DELETE FROM journal WHERE key = 'identity';"
                         "UPDATE journal SET value = 1 WHERE key = 'version';"),
                 qPrintable(db.error()));
    });
    FakeTime time = journaled.script.time();
    time.advance(60000);
    core::RunData run = placedRun(dir);
    run.event.clock = time.clock();
    journal::JournalImage image = journal::readJournal(earlier);
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    QVERIFY(!journal::takeJournalImage(run, std::move(image)).exact);
    QCOMPARE(run.event.clock.elapsedMs(), journaled.event.clock.elapsedMs() + 60000);
    QCOMPARE(eventStateBytes(run), eventStateBytes(journaled.run));
}

// A journal that a newer version of the program wrote is not this version's to read or put
// aside: the operator hears of it once, and it stays as it is for that version.
void TestJournal::aJournalOfANewerVersionIsLeftAlone()
{
    ProgramDir dir;
    core::RunData run;
    dir.placeEvent(run);
    const QString path =
        QDir(run.paths.backupFolder).filePath(QStringLiteral("Rivers20301212 journal 2030-12-12 18.00.00.qfj"));
    {
        journal::SqliteDatabase newer;
        QVERIFY(newer.open(path, journal::SqliteDatabase::Mode::ReadWriteCreate));
        QVERIFY(newer.exec("CREATE TABLE journal(key TEXT PRIMARY KEY, value);"
                           "INSERT INTO journal VALUES('format', 'Quillfen event journal');"
                           "INSERT INTO journal VALUES('version', 6);"));
    }
    const QByteArray bytes = readBytes(path);
    const QByteArray fresh = eventStateBytes(run);
    for (int start = 0; start < 2; ++start) {
        ScriptedPrompter prompter;
        QVERIFY(!journal::offerRecovery(run, prompter));
        QCOMPARE(prompter.messageTexts(),
                 start == 0 ? QStringList{QStringLiteral(
                                  "Recover Event|!|The journal Rivers20301212 journal 2030-12-12 18.00.00.qfj was "
                                  "written by a newer version of the program;It is left as it is, for that version to "
                                  "recover|OK")}
                            : QStringList());
    }
    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(eventStateBytes(run), fresh);
}

// A journal that cannot be renamed (an immutable file) after its event was recovered is told of
// once; the next start does not offer the same event again.
void TestJournal::aJournalThatCannotBePutAsideIsToldOfOnce()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(100);
    ProgramDir next;
    core::RunData run;
    const QString image = crashedInto(journaled, next, run);
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), image}) != 0)
        QSKIP("a file cannot be made immutable here");
    const auto mutableAgain = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), image});
    });

    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    journal::KeptBeside kept;
    QVERIFY(journal::offerRecovery(run, prompter, QDateTime::currentDateTime(), &kept));
    // Once the new run's journal holds the event.
    journal::putAsideRecovered(kept.journal, prompter, QDateTime::currentDateTime());
    QVERIFY(prompter.messageTexts().filter(QStringLiteral(";The journal cannot be put aside;")).size() == 1);
    QVERIFY(prompter.messageTexts().filter(QStringLiteral("It stays where it is and is not offered again")).size() ==
            1);

    core::RunData again;
    next.placeEvent(again);
    ScriptedPrompter nextStart;
    QVERIFY(!journal::offerRecovery(again, nextStart));
    QVERIFY(nextStart.messages().isEmpty());
}

void TestJournal::whatKeepsTheJournalFromItsFolder_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("told");
    QTest::newRow("a file in the folder's place") << "file"
                                                  << "A file of that name is in the way";
    QTest::newRow("a folder closed to new files") << "closed"
                                                  << "There is no permission to write in it";
    QTest::newRow("a parent closed to new folders") << "closed parent"
                                                    << "There is no permission to make it in %1";
}

// The journal's message says what is wrong with its folder, in the operator's words.
void TestJournal::whatKeepsTheJournalFromItsFolder()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, told);
    ProgramDir dir;
    const QString parent = dir.filePath(QStringLiteral("Event"));
    const QString folder = QDir(parent).filePath(QStringLiteral("Backup Files"));
    QVERIFY(QDir().mkpath(obstacle == QLatin1String("file") ? parent : folder));
    if (obstacle == QLatin1String("file"))
        writeBytes(folder, "not a folder");
    std::unique_ptr<FolderClosedToNewFiles> closed;
    if (obstacle != QLatin1String("file")) {
        if (obstacle == QLatin1String("closed parent"))
            QVERIFY(QDir(folder).removeRecursively());
        closed = std::make_unique<FolderClosedToNewFiles>(obstacle == QLatin1String("closed") ? folder : parent);
        if (!closed->isClosed())
            QSKIP("a folder cannot be closed to new files here");
    }
    core::Event event;
    core::ScreenState screen;
    journal::EventJournal journal(folder, QDateTime(QDate(2026, 12, 12), QTime(18, 0)), QStringLiteral("fresh"));
    QString error;
    QVERIFY(!journal.record(event, screen, QDateTime(QDate(2026, 12, 12), QTime(18, 0)), error));
    QCOMPARE(error, told.arg(QDir::toNativeSeparators(parent)));
}

QTEST_GUILESS_MAIN(TestJournal)
#include "tst_journal.moc"
