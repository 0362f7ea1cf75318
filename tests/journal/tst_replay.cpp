// The replay of an event's history: every command in it, applied again to the event as it stood
// before it, gives what its record changed; what does not (a change the command does not make, a
// command left out of its record, a table changed outside any command) is named with its record.
// A journal of the version before commands were kept is recovered whole and replays as recorded.

#include "Commands.h"
#include "ProgramDir.h"
#include "RowOfSurname.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/command/History.h"
#include "engine/command/RecordBytes.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Replay.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/Recovery.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/StartSignal.h"

#include <QDir>
#include <QTest>

#include <functional>

namespace {

using Made = std::function<void(core::RunData &, command::History &)>;

// Three runners out on the Started table and two entrants.
void smallEvent(core::Event &event)
{
    // Each of the three runners is added to the Started table as already out, with a start of
    // 10:00:00, so the DNF tick in the rows below has a runner to tick.
    for (const char *name : {"Ashworth", "Calder", "Dunmore"}) {
        const int row = event.StartList.addRow();
        event.StartList.setCell(core::EntrantColumn::Surname, row, QLatin1String(name));
        event.StartList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
        event.StartList.setCell(core::EntrantColumn::Start, row, QStringLiteral("10:00:00"));
        core::setRunningControls(event.StartList, row);
    }
    for (const char *name : {"Fenwick", "Gallagher"}) {
        const int row = event.EntList.addRow();
        event.EntList.setCell(core::EntrantColumn::Surname, row, QLatin1String(name));
        core::setEnteredControls(event.EntList, row);
    }
    // Identities are given only after both tables are filled; the replay compares each row's
    // identity with what the command gives, as the identity row below shows.
    core::giveIdentities(event);
}

// The tick carries a fixed moment, so every run of the test builds the same command with the same
// time.
core::Command dnfOn(core::Event &event, int row)
{
    core::Command tick = commandOn(event, core::CommandKind::DnfTick, event.StartList, row);
    tick.state = true;
    tick.moment = core::Moment{QStringLiteral("10:41:07"), QDateTime(QDate(2026, 11, 14), QTime(10, 41, 7))};
    return tick;
}

// The record time for every history entry, undo and redo in these tests.
const QDateTime now(QDate(2026, 11, 14), QTime(10, 42));

// A DNF tick applied and recorded with its command, as the session records one.
void tickAndRecord(core::RunData &run, command::History &history, const std::function<void()> &besides = {})
{
    // The besides step runs after the tick is applied and before it is recorded, so its change
    // lands in the record as if the tick had made it; the replay must then find that the command
    // does not give it.
    const core::Command tick = dnfOn(run.event, 2);
    const core::Applied applied = timing::applyDnfTick(run.event, tick);
    if (besides)
        besides();
    // Passing Undoable::Yes and the tick itself keeps the command in the record, which is what the
    // replay applies again.
    history.record(QStringLiteral("DNF"), applied.participants, applied.description, now,
                   command::History::Undoable::Yes, tick);
}

// The records as a journal keeps them and reads them back.
std::vector<command::Record> throughBytes(const std::vector<command::Record> &records, bool commandsNotKept)
{
    // Each record goes through its bytes and back, as a journal would keep it; a record that fails
    // to decode stops the test here.
    std::vector<command::Record> read;
    // The record is taken by value, so setting the flag leaves the history's own records as they
    // were.
    for (command::Record record : records) {
        record.commandsNotKept = commandsNotKept;
        read.push_back(command::recordFromBytes(command::recordBytes(record)).value());
    }
    return read;
}

} // namespace

Q_DECLARE_METATYPE(Made)

class TestReplay : public QObject
{
    Q_OBJECT

private slots:
    // QtTest feeds each row of the _data slot to the slot of the same name without the suffix.
    void aHistoryReplaysOrNamesWhereItDiffers_data();
    void aHistoryReplaysOrNamesWhereItDiffers();
    void aJournalOfTheVersionBeforeCommandsIsRecoveredAndReplays();
    void aLongEventThroughTheSessionReplays();
};

void TestReplay::aHistoryReplaysOrNamesWhereItDiffers_data()
{
    // Each row builds a history on the small event; the replay then runs over that history as the
    // journal would read it.
    QTest::addColumn<Made>("made");
    QTest::addColumn<bool>("commandsNotKept"); // a history written before records kept their commands
    QTest::addColumn<QString>("failure");      // the first failure's text; empty when the history holds

    QTest::newRow("a DNF tick recorded with its command")
        << Made([](core::RunData &run, command::History &history) { tickAndRecord(run, history); }) << false
        << QString();
    // Undo, Redo and Undo again leave the tick undone; each step is a record of its own, and all
    // of them must replay.
    QTest::newRow("its Undo and Redo") << Made([](core::RunData &run, command::History &history) {
        tickAndRecord(run, history);
        QVERIFY(history.undo(now));
        QVERIFY(history.redo(now));
        QVERIFY(history.undo(now));
    }) << false << QString();
    // A change to the window's state alone, kept as its own record before the tick, must not count
    // as a failure, unlike the table change in the last row.
    QTest::newRow("the window's state changed outside any command")
        << Made([](core::RunData &run, command::History &history) {
               run.screen.participantPagesShown = true;
               QVERIFY(history.keepUnnamedChanges(now));
               tickAndRecord(run, history);
           })
        << false << QString();
    // The Course cell of row 3 is set between the tick and its record, so the record holds "Long"
    // where the command gives nothing.
    QTest::newRow("a cell its command does not change") << Made([](core::RunData &run, command::History &history) {
        tickAndRecord(run, history,
                      [&run] { run.event.StartList.setCell(core::EntrantColumn::Course, 3, QStringLiteral("Long")); });
    }) << false << "record 0 (DNF): StartList row 3 column 7 (Course): the command gives \"\", its record \"Long\"";
    QTest::newRow("an identity its command does not give") << Made([](core::RunData &run, command::History &history) {
        tickAndRecord(run, history, [&run] { run.event.StartList.setIdentity(2, 77); });
    }) << false << "record 0 (DNF): StartList row 2 identity: the command gives 4, its record 77";
    // A field the tick never touches, set in the same record, is named by the replay as txtsaved.
    QTest::newRow("a field its command does not change") << Made([](core::RunData &run, command::History &history) {
        tickAndRecord(run, history, [&run] { run.event.textResultsSaved = true; });
    }) << false << "record 0 (DNF): the field txtsaved";
    // The tick is applied but recorded with no command, so the replay has nothing to apply and
    // names the record.
    QTest::newRow("a command recorded without its value") << Made([](core::RunData &run, command::History &history) {
        timing::applyDnfTick(run.event, dnfOn(run.event, 1));
        history.record(QStringLiteral("DNF"), {}, {}, now);
    }) << false << "record 0 (DNF): recorded without its command";
    // The same history marked as written before commands were kept holds, because such a record is
    // not asked for its command.
    QTest::newRow("the same in a history that kept no commands")
        << Made([](core::RunData &run, command::History &history) {
               timing::applyDnfTick(run.event, dnfOn(run.event, 1));
               history.record(QStringLiteral("DNF"), {}, {}, now);
           })
        << true << QString();
    // The tick is record 0, so the table change kept after it is record 1.
    QTest::newRow("a table changed outside any command") << Made([](core::RunData &run, command::History &history) {
        tickAndRecord(run, history);
        run.event.EntList.setCell(core::EntrantColumn::Club, 1, QStringLiteral("BRK"));
        QVERIFY(history.keepUnnamedChanges(now));
    }) << false << "record 1 (changes outside any command): changed outside any command: EntList";
}

void TestReplay::aHistoryReplaysOrNamesWhereItDiffers()
{
    QFETCH(Made, made);
    QFETCH(bool, commandsNotKept);
    QFETCH(QString, failure);
    core::RunData run;
    smallEvent(run.event);
    command::History history(run);
    made(run, history);
    // A failed QVERIFY inside the lambda returns only from the lambda, so the test has to stop
    // here itself.
    if (QTest::currentTestFailed())
        return;

    // The replay runs against the event and window as they stand after every record.
    const event::ReplayResult replay =
        event::replayHistory(throughBytes(history.records(), commandsNotKept), run.event, run.screen);
    // Every record is counted, the failing ones too.
    QCOMPARE(replay.records, int(history.records().size()));
    if (failure.isEmpty()) {
        QVERIFY2(replay.holds(), qPrintable(replay.summary()));
        return;
    }
    QVERIFY(!replay.holds());
    // Only the first failure's text is compared; later failures are not checked.
    QCOMPARE(replay.failures.front().text(), failure);
}

// The fixture was written by the version before commands were kept: Ashworth started and
// finished, Calder started and ticked DNF, Dunmore started and the START taken back by Undo.
void TestReplay::aJournalOfTheVersionBeforeCommandsIsRecoveredAndReplays()
{
    // A journal read leaves SQLite's files beside it: it is read where a start-up finds it.
    ProgramDir dir;
    // The queued answer goes to the recovery's message; allAnswered below checks that it was used.
    ScriptedPrompter prompter;
    prompter.answerMsgDialog(u'R');
    event::Session session(prompter);
    placeEventIn(fixtureRun(session), dir.path());
    // The old journal is copied into the backup folder, where offerRecovery looks for journals at
    // start-up.
    const QString copy = QDir(session.paths().backupFolder).filePath(QStringLiteral("OldJournal.qfj"));
    QVERIFY(QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/journal-before-commands.qfj"), copy));
    // As written, all six records replay, five of them marked as keeping no command, and no
    // command is applied again.
    const event::ReplayResult asWritten = event::replayJournal(copy);
    QVERIFY2(asWritten.holds(), qPrintable(asWritten.summary()));
    QCOMPARE(asWritten.records, 6);
    QCOMPARE(asWritten.withoutCommands, 5);
    QCOMPARE(asWritten.commandsReplayed, 0);

    journal::KeptBeside kept;
    // The journal is recovered whole, and the session begins from what the recovery kept beside
    // it.
    QVERIFY(journal::offerRecovery(fixtureRun(session), prompter, QDateTime::currentDateTime(), &kept));
    session.begin(true, kept);
    QVERIFY(prompter.allAnswered());
    // Recovering a journal from before commands were kept must raise no complaint about its
    // history.
    for (const ScriptedPrompter::Message &message : prompter.messages())
        QVERIFY2(!message.message.contains(QLatin1String("history")), qPrintable(message.message));
    const std::vector<command::Record> &records = session.history()->records();
    QCOMPARE(records.size(), size_t(6));
    QCOMPARE(records.back().kind, command::Record::Kind::Undo);
    // The last record is an Undo, so there is something to redo.
    QVERIFY(session.history()->toRedo());
    const core::Event &event = session.event();
    QCOMPARE(
        event.StartList.cell(core::EntrantColumn::StFin, rowOfSurname(event.StartList, QStringLiteral("Ashworth"))),
        core::RowStatus::Finished);
    QCOMPARE(event.StartList.cell(core::EntrantColumn::Dnf, rowOfSurname(event.StartList, QStringLiteral("Calder"))),
             QStringLiteral("dnf"));
    // Dunmore's START was undone, so Dunmore is found on the Entered table again.
    QVERIFY(rowOfSurname(event.EntList, QStringLiteral("Dunmore")) > 0);

    // Written again whole into the new run's journal, the old records still say they kept no
    // commands.
    const QString path = session.journal()->path();
    // The session is closed first, so the replay reads the journal as the session left it.
    session.close();
    const event::ReplayResult rewritten = event::replayJournal(path);
    QVERIFY2(rewritten.holds(), qPrintable(rewritten.summary()));
    QCOMPARE(rewritten.withoutCommands, 5);
}

// A long event through the session as the window drives it: starts, finishes, times for the
// scratch pad, DNF ticks, Confirm Finishers, Undo and Redo; its journal replays.
void TestReplay::aLongEventThroughTheSessionReplays()
{
    ProgramDir dir;
    ScriptedPrompter prompter;
    event::Session session(prompter);
    placeEventIn(fixtureRun(session), dir.path());
    // The tone outputs are replaced before the session begins, so the starts below use these.
    session.setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                           std::make_unique<timing::InstantToneOutput>());
    core::Event &event = fixtureEvent(session);
    for (int n = 0; n < 120; ++n) {
        const int row = event.EntList.addRow();
        // Since 37 and 120 share no factor, n*37 % 120 takes each value from 0 to 119 once, in a
        // stirred order (n=1 gives 37, n=2 gives 74, n=3 gives 111, n=4 gives 28); the names are
        // padded to three characters, so they are all different and sort out of entry order.
        event.EntList.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Runner%1").arg(n * 37 % 120, 3));
        event.EntList.setCell(core::EntrantColumn::Course, row, QStringLiteral("Long"));
        core::setEnteredControls(event.EntList, row);
    }
    event.clock.switchOn();
    session.begin(false, {});
    // The first Started row from row 1 onward, or -1 when no runner is out.
    const auto runnerOut = [&event] {
        for (int row = 1; row < event.StartList.rowCount(); ++row)
            if (event.StartList.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Started)
                return row;
        return -1;
    };
    // 200 steps cycle through ten kinds: four starts, two finishes, a scratch-pad finish, a DNF
    // tick, an Undo with its Redo, and Confirm Finishers.
    for (int n = 0; n < 200; ++n) {
        switch (n % 10) {
        case 0:
        case 1:
        case 2:
        case 3:
            if (!event.EntList.isEmpty())
                session.start(1 + n * 7 % (event.EntList.rowCount() - 1));
            break;
        case 4:
        case 5:
            if (runnerOut() > 0)
                session.finish(runnerOut());
            break;
        case 6:
            session.finishToScratchPad();
            break;
        case 7:
            if (runnerOut() > 0)
                session.perform(dnfTick(event, runnerOut(), true));
            break;
        case 8:
            // Each answer is queued just before its step, and allAnswered after the loop checks
            // that every one was used.
            prompter.answerMsgDialog(u'U');
            session.stepThroughHistory(command::Record::Kind::Undo);
            prompter.answerMsgDialog(u'R');
            session.stepThroughHistory(command::Record::Kind::Redo);
            break;
        case 9:
            session.perform(core::Command{core::CommandKind::ConfirmFinishers});
            break;
        }
    }
    QVERIFY(prompter.allAnswered());
    // More than 20 rows on the Started table shows that the starts kept ahead of the finishes and
    // undos.
    QVERIFY(event.StartList.rowCount() > 20);
    const QString path = session.journal()->path();
    session.close();
    const event::ReplayResult replay = event::replayJournal(path);
    // More than 150 records means most of the 200 steps left a record to replay.
    QVERIFY(replay.records > 150);
    QVERIFY2(replay.holds(), qPrintable(replay.summary()));
}

QTEST_GUILESS_MAIN(TestReplay)
#include "tst_replay.moc"
