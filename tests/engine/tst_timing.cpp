/*
 * Drives the by-hand timing flow through a Race fixture. Entrants are started from the Entered
 * table with a start signal and finished from the Started table or through the scratch pad.
 * Finishers are then confirmed into the Finished table, with checks at each step on cells, button
 * captions, colours, counters, captions and the prompter's messages and notices. A start takes two
 * steps: recordStart only sets the signal going, and the Started row is written when
 * r.signal.end() is called, so tests advance the clock, press, and then end the signal in that
 * order. A second group applies core::Command values through event::applyCommand and checks the
 * history text, a standings summary of every table, and the serialized event byte for byte. Speed
 * texts and surname search close the file.
 */
#include "Commands.h"
#include "EventState.h"
#include "RaceOnTheClock.h"
#include "TimingByHand.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/core/TimeTexts.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"

#include <QTest>

#include <functional>

using Setup = std::function<void(Race &)>;
using Make = std::function<core::Command(core::Event &)>;
// Declaring the std::function aliases as metatypes lets them serve as columns in a QTest data
// table, so a row can carry its own setup code and its own command builder.
Q_DECLARE_METATYPE(Setup)
Q_DECLARE_METATYPE(Make)

class TestTiming : public QObject
{
    Q_OBJECT

private slots:
    void startIsReadWhenTheSignalEnds_data();
    void startIsReadWhenTheSignalEnds();
    void startRefusals_data();
    void startRefusals();
    void noSecondStartWhileASignalSounds();
    void sstRowsStartTogether();
    void unmarkedRowStartsAlone();
    void groupStartsAndFinishesTogether();
    void onlyEntrantStartedLeavesTheBlankRow();
    void startIntoAnEmptiedStartedTable();
    void finishRecordsTimeAndBeepsWhenIdle();
    void finishAndPadRefusedWithoutClock();
    void aSleepOfTheComputerCountsInTheTimeTaken();
    void scratchPadRows();
    void fullPadGrowsRatherThanLoseATime();
    void nameOnAPadRowWithoutTime();
    void aFinishNeedsAStartThatIsATime_data();
    void aFinishNeedsAStartThatIsATime();
    void confirmFinishers();
    void inputCommands_data();
    void inputCommands();
    void speedText_data();
    void speedText();
    void findSurname();
};

void TestTiming::startIsReadWhenTheSignalEnds_data()
{
    // The option values follow the row names: 0 for no beep, 1 for a single beep, and 2 for the
    // pre-start beeps.
    QTest::addColumn<int>("option");
    // steps is the size of the sequence the signal played for this start.
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("start");

    // Pressed at 10.2 s on the clock; the start is read when the signal ends, to the nearest second.
    QTest::newRow("no beep") << 0 << 0 << "18:00:10";
    // 10.2 s + 0.4 s = 10.6 s, which rounds to 11.
    QTest::newRow("single beep: 0.4 s after the press, 10.6 s rounds up") << 1 << 1 << "18:00:11";
    // 10.2 s + 6 s = 16.2 s, which rounds to 16.
    QTest::newRow("pre-start beeps: 6 s after the press") << 2 << 6 << "18:00:16";
}

void TestTiming::startIsReadWhenTheSignalEnds()
{
    QFETCH(int, option);
    QFETCH(int, steps);
    QFETCH(QString, start);
    Race r;
    // advance counts milliseconds, so 200 brings the clock to the 10.2 s that the rows assume.
    r.time.advance(200);
    r.event.details.startSignal = option;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    bool called = false;
    // The callback is run only once the signal ends, as the check after r.signal.end() shows;
    // before that, called stays false.
    QVERIFY(byHand::recordStart(r.event, r.screen, 1, r.prompter, r.signal, [&called] { called = true; }));
    QCOMPARE(r.signal.played.back().size(), steps);
    QVERIFY(timing::startSignalSounding(r.screen));
    // Nothing changes before the signal has ended: a command made meanwhile records no part of it.
    QCOMPARE(r.screen.startPendingRow, r.event.EntList.rowId(1));
    QCOMPARE(r.event.EntList.button(core::EntrantColumn::StFin, 1)->caption, QStringLiteral("START"));
    QVERIFY(r.event.StartList.isEmpty());

    // Ending the signal is what reads the clock and moves the row into the Started table.
    r.signal.end();
    QVERIFY(called);
    QVERIFY(!timing::startSignalSounding(r.screen));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Start, 1), start);
    // A started row holds S in St/Fin and a FINISH button in the finish colour, with its Dnf box
    // unticked.
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::StFin, 1), QStringLiteral("S"));
    QCOMPARE(r.event.StartList.button(core::EntrantColumn::StFin, 1)->caption, QStringLiteral("FINISH"));
    QCOMPARE(r.event.StartList.cellColour(core::EntrantColumn::StFin, 1),
             std::optional<core::Colour>(core::StateColour::FinishButton));
    QCOMPARE(r.event.StartList.checkBox(core::EntrantColumn::Dnf, 1), std::optional<bool>(false));
    // Starting also puts "Surname|Given" on the scratch pad's list of names (FinTble column 1),
    // ready for naming a pad time.
    QCOMPARE(r.event.FinTble.columnItems(1), QStringList{QStringLiteral("Ash|Tom")});
}

void TestTiming::startRefusals_data()
{
    QTest::addColumn<bool>("clockRunning");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("notice");

    // Only one row checks the wording of a dialog; the other two expect a one-line notice instead.
    QTest::newRow("clock not running") << false << ""
                                       << "Sacre Bleu!"
                                       << "";
    QTest::newRow("has finished") << true << "X"
                                  << ""
                                  << "Tom Ash has finished";
    // An entrant still in the Entered table that already holds S in St/Fin is refused as faulty.
    QTest::newRow("faulty") << true << "S"
                            << ""
                            << "This entry is faulty";
}

void TestTiming::startRefusals()
{
    QFETCH(bool, clockRunning);
    QFETCH(QString, status);
    QFETCH(QString, message);
    QFETCH(QString, notice);
    Race r;
    // A freshly built RaceClock is not running, which is what makes the start refused with "Sacre
    // Bleu!".
    if (!clockRunning)
        r.event.clock = core::RaceClock(r.time.clock());
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.event.EntList.setCell(core::EntrantColumn::StFin, 1, status);
    // The refusal happens before any signal starts, so the empty callback is never needed.
    QVERIFY(!byHand::recordStart(r.event, r.screen, 1, r.prompter, r.signal, {}));
    QVERIFY(r.signal.played.isEmpty());
    QCOMPARE(r.event.EntList.button(core::EntrantColumn::StFin, 1)->caption, QStringLiteral("START"));
    if (!message.isEmpty()) {
        QCOMPARE(r.prompter.messages().back().caption, message);
        QCOMPARE(r.prompter.messages().back().message,
                 QStringLiteral("You forgot to START the Timer!;Switch it on and try again!;"
                                "The switch, Timer OFF, is at the bottom left of the Entered page"));
    }
    // The notices are compared as a whole list, so a refusal that gives a dialog must give no
    // notice, and the other way round.
    QCOMPARE(r.prompter.notices(), notice.isEmpty() ? QStringList() : QStringList{notice});
    QVERIFY(r.event.StartList.isEmpty());
}

void TestTiming::noSecondStartWhileASignalSounds()
{
    Race r;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.enter(QStringLiteral("Birch"), QStringLiteral("Ann"));
    QVERIFY(byHand::recordStart(r.event, r.screen, 1, r.prompter, r.signal, {}));
    // While one signal sounds, a second press is refused, and no second sequence is played.
    QVERIFY(!byHand::recordStart(r.event, r.screen, 2, r.prompter, r.signal, {}));
    QCOMPARE(r.signal.played.size(), 1);
    // An entrant added and the table sorted while the signal sounds: the pressed row still starts.
    r.enter(QStringLiteral("Aaron"), QStringLiteral("Zed"));
    core::sortParticipants(r.event.EntList, core::EntrantColumn::Surname);
    r.signal.end();
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Surname), QStringList{QStringLiteral("Ash")});
    QCOMPARE(r.column(r.event.EntList, core::EntrantColumn::Surname), (QStringList{"Aaron", "Birch"}));
}

void TestTiming::sstRowsStartTogether()
{
    Race r;
    for (const char *name : {"Ash", "Birch", "Cedar", "Dale"})
        r.enter(QLatin1String(name), QStringLiteral("X"));
    // rowOf finds each row by surname, because the rows do not follow the order of this list.
    for (const char *name : {"Ash", "Cedar", "Dale"})
        timing::markSst(r.event, r.rowOf(r.event.EntList, QLatin1String(name)), true);
    // A marked row shows the text SST in Extra and has no check box there; the unticked box seen
    // on Birch's row after the start belongs to the unmarked row.
    QCOMPARE(r.event.EntList.cell(core::EntrantColumn::Extra, 1), QStringLiteral("SST"));
    QVERIFY(!r.event.EntList.checkBox(core::EntrantColumn::Extra, 1));

    // Pressing any one marked row starts every marked row together, all with the same start time.
    QVERIFY(r.start(QStringLiteral("Cedar")));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Surname), (QStringList{"Ash", "Cedar", "Dale"}));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Start),
             (QStringList{"18:00:10", "18:00:10", "18:00:10"}));
    QCOMPARE(r.column(r.event.EntList, core::EntrantColumn::Surname), QStringList{QStringLiteral("Birch")});
    QCOMPARE(r.event.EntList.checkBox(core::EntrantColumn::Extra, 1), std::optional<bool>(false));
    QCOMPARE(r.event.counters.started, 3);
    // In the captions, the first number stays at the 4 entered and the bracketed number counts
    // each table's rows: 1 left in Entered and 3 in Started.
    QCOMPARE(r.screen.captions.entered, QStringLiteral("Entered 4(1)"));
    QCOMPARE(r.screen.captions.started, QStringLiteral("Started 4(3)"));
}

void TestTiming::unmarkedRowStartsAlone()
{
    Race r;
    for (const char *name : {"Ash", "Birch", "Cedar"})
        r.enter(QLatin1String(name), QStringLiteral("X"));
    timing::markSst(r.event, 1, true);
    timing::markSst(r.event, 3, true);
    // An unmarked row starts alone, and the marked rows 1 and 3 stay in Entered with their SST
    // text.
    QVERIFY(r.start(QStringLiteral("Birch")));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Surname), QStringList{QStringLiteral("Birch")});
    QCOMPARE(r.column(r.event.EntList, core::EntrantColumn::Extra), (QStringList{"SST", "SST"}));
}

void TestTiming::groupStartsAndFinishesTogether()
{
    Race r;
    // The third argument is a group label; Ash, Birch and Dale share group 3.
    r.enter(QStringLiteral("Ash"), QStringLiteral("A"), QStringLiteral("3(1)"));
    r.enter(QStringLiteral("Birch"), QStringLiteral("B"), QStringLiteral("3(2)"));
    r.enter(QStringLiteral("Cedar"), QStringLiteral("C"));
    r.enter(QStringLiteral("Dale"), QStringLiteral("D"), QStringLiteral("3(3)"));
    r.enter(QStringLiteral("Elm"), QStringLiteral("E"), QStringLiteral("31(1)"));
    // Starting Birch brings in Ash and Dale. Cedar, with no label, stays behind, and so does Elm,
    // whose label 31(1) begins with 3 but is not group 3.
    QVERIFY(r.start(QStringLiteral("Birch")));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Surname), (QStringList{"Ash", "Birch", "Dale"}));
    QCOMPARE(r.event.counters.started, 3);
    QCOMPARE(r.event.FinTble.columnItems(1).size(), 3);

    // 41 * 60000 + 32000 ms = 41 min 32 s. Finishing any member finishes the whole group: 18:00:10
    // + 41:32 = 18:41:42.
    r.time.advance(41 * 60000 + 32000);
    r.finish(QStringLiteral("Dale"));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::StFin), (QStringList{"X", "X", "X"}));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Finish),
             (QStringList{"18:41:42", "18:41:42", "18:41:42"}));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Time), (QStringList{"41:32", "41:32", "41:32"}));
    for (int row = 1; row <= 3; ++row) {
        // A finished row shows FINAL on its button and is coloured as awaiting confirmation until
        // Confirm Finishers moves it.
        QCOMPARE(r.event.StartList.button(core::EntrantColumn::StFin, row)->caption, QStringLiteral("FINAL"));
        QCOMPARE(r.event.StartList.rowColour(row),
                 std::optional<core::Colour>(core::StateColour::AwaitingConfirmation));
    }
    // Finishing takes each finisher's name off the pad's list, so the list ends up empty.
    QVERIFY(r.event.FinTble.columnItems(1).isEmpty());
}

void TestTiming::onlyEntrantStartedLeavesTheBlankRow()
{
    Race r;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    QVERIFY(r.start(QStringLiteral("Ash")));
    const core::Grid &entered = r.event.EntList;
    // Two rows remain, yet isEmpty holds: the blank row 1 keeps the table's shape, with no button,
    // check box or colour.
    QCOMPARE(entered.rowCount(), 2);
    QVERIFY(entered.isEmpty());
    QVERIFY(!entered.button(core::EntrantColumn::StFin, 1));
    QVERIFY(!entered.checkBox(core::EntrantColumn::Dnf, 1));
    QVERIFY(!entered.rowColour(1));
    QCOMPARE(r.screen.captions.entered, QStringLiteral("Entered 1(0)"));
}

void TestTiming::startIntoAnEmptiedStartedTable()
{
    Race r;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.enter(QStringLiteral("Birch"), QStringLiteral("Ann"));
    QVERIFY(r.start(QStringLiteral("Ash")));
    r.finish(QStringLiteral("Ash"));
    // MoveFinishers moves the X row out, leaving the Started table as a single blank row with no
    // button.
    timing::MoveFinishers(r.event, r.screen.captions);
    QVERIFY(r.event.StartList.isEmpty());
    QVERIFY(!r.event.StartList.button(core::EntrantColumn::StFin, 1));
    QVERIFY(r.start(QStringLiteral("Birch")));
    // The next start fills that blank row 1 instead of appending below it, so the table keeps two
    // rows.
    QCOMPARE(r.event.StartList.rowCount(), 2);
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Surname, 1), QStringLiteral("Birch"));
}

void TestTiming::finishRecordsTimeAndBeepsWhenIdle()
{
    Race r;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.enter(QStringLiteral("Birch"), QStringLiteral("Ann"));
    r.start(QStringLiteral("Ash"));
    r.start(QStringLiteral("Birch"));
    r.time.advance(60000);
    // Ash's finish is 10.8 + 60 = 70.8 s, which rounds to 18:01:11, and 71 - 10 = 61 s is shown as
    // 1:01.
    r.finish(QStringLiteral("Ash")); // started at 10.4 s, Birch's signal ended at 10.8 s
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Time, 1), QStringLiteral("1:01"));
    // Only a finish made while no beep is sounding plays a beep.
    QCOMPARE(r.beep.played.size(), 1);
    QCOMPARE(r.event.FinTble.columnItems(1), QStringList{QStringLiteral("Birch|Ann")});
    // The beep of the first finish still sounds: the second finish is not held up by it.
    r.finish(QStringLiteral("Birch"));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::StFin, 2), QStringLiteral("X"));
    QCOMPARE(r.beep.played.size(), 1);

    // Pressed again on a row showing FINAL, FINISH asks before it replaces the recorded time.
    r.time.advance(5000);
    // The answer is queued before the press, because FINISH on a FINAL row opens its dialog during
    // the call.
    r.prompter.answerMsgDialog(u'N');
    r.finish(QStringLiteral("Ash"));
    QCOMPARE(r.prompter.messages().back().caption, QStringLiteral("Replace Finish Time?"));
    QCOMPARE(r.prompter.messages().back().message,
             QStringLiteral("Tom Ash has finished at 18:01:11;Replace it by the new finish 18:01:16?;"
                            "Yes replaces it, No keeps it"));
    // With No, the cells keep 18:01:11 and 1:01, and no beep is played.
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Finish, 1), QStringLiteral("18:01:11"));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Time, 1), QStringLiteral("1:01"));
    QCOMPARE(r.beep.played.size(), 1);

    r.prompter.answerMsgDialog(u'Y');
    r.finish(QStringLiteral("Ash"));
    // With Yes, the new finish 18:01:16 replaces the old one: 76 - 10 = 66 s = 1:06.
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Time, 1), QStringLiteral("1:06"));
    // allAnswered confirms that both queued answers were used, one for each dialog.
    QVERIFY(r.prompter.allAnswered());
}

// A closed lid while a participant is out: the race clock counts the sleep, the sleep is seen
// once, and the time taken is the whole time out.
void TestTiming::aSleepOfTheComputerCountsInTheTimeTaken()
{
    Race r;
    // The watch is taken before the sleep so that it can report the gap.
    core::SleepWatch watch = r.time.sleepWatch();
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.start(QStringLiteral("Ash")); // 18:00:10, 0.4 s after the press
    r.time.advance(20 * 60000);
    // Ordinary advancing is no sleep, so look reports nothing.
    QCOMPARE(watch.look(), std::nullopt);
    r.time.sleep(5 * 60000);
    QCOMPARE(watch.look(), std::optional<qint64>(5 * 60000));
    // The sleep is reported once; a second look reports nothing.
    QCOMPARE(watch.look(), std::nullopt);
    r.time.advance(10 * 60000);
    r.finish(QStringLiteral("Ash"));
    // 20 + 5 + 10 = 35 minutes after the start, so the finish is 18:35:10 and the time taken is
    // 35:00, with the sleep included.
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Finish, 1), QStringLiteral("18:35:10"));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Time, 1), QStringLiteral("35:00"));
}

void TestTiming::finishAndPadRefusedWithoutClock()
{
    Race r;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.start(QStringLiteral("Ash"));
    // With the clock stopped, both ways of taking a finish are refused, and each shows its own
    // dialog.
    r.event.clock.stop();
    r.finish(QStringLiteral("Ash"));
    byHand::finishTimeToScratchPad(r.event, r.prompter);
    // One message comes from FINISH and one from the pad press; the last is the clock's "Sacre
    // Bleu!".
    QCOMPARE(r.prompter.messages().size(), 2);
    QCOMPARE(r.prompter.messages().back().caption, QStringLiteral("Sacre Bleu!"));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::StFin, 1), QStringLiteral("S"));
    QCOMPARE(r.event.FinTble.cell(0, 0), QString());
}

void TestTiming::scratchPadRows()
{
    Race r;
    for (const char *name : {"Ash", "Birch"})
        r.enter(QLatin1String(name), QStringLiteral("X"));
    r.start(QStringLiteral("Ash"));
    r.start(QStringLiteral("Birch"));
    // After the two starts the clock stands at 10.8 s, so presses at 11.8, 12.8 and 13.8 s round
    // to 18:00:12, 13 and 14.
    for (int i = 0; i < 3; ++i) {
        r.time.advance(1000);
        byHand::finishTimeToScratchPad(r.event, r.prompter);
    }
    const core::Grid &pad = r.event.FinTble;
    // The column helper starts one row below pad row 0, which is why this list begins with
    // 18:00:13 and row 0 is checked on its own with cell(0, 0).
    QCOMPARE(r.column(pad, 0).mid(0, 3), (QStringList{"18:00:13", "18:00:14", ""}));
    QCOMPARE(pad.cell(0, 0), QStringLiteral("18:00:12"));
    // nextPadRow points just past the last filled row.
    QCOMPARE(r.event.counters.nextPadRow, 3);

    // Naming pad row 1 gives Birch that row's time as a finish, then clears both of the row's
    // cells and takes Birch off the list of names.
    r.namePadTime(1, QStringLiteral("Birch|X"));
    QCOMPARE(pad.cell(0, 1), QString());
    QCOMPARE(pad.cell(1, 1), QString());
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Finish, 2), QStringLiteral("18:00:13"));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::StFin, 2), QStringLiteral("X"));
    QCOMPARE(pad.columnItems(1), QStringList{QStringLiteral("Ash|X")});

    r.time.advance(1000);
    byHand::finishTimeToScratchPad(r.event, r.prompter);
    // A new pad time goes to the first empty row: row 1, just emptied by naming, comes before the
    // unused row 3.
    QCOMPARE(pad.cell(0, 1), QStringLiteral("18:00:15"));
    r.time.advance(1000);
    byHand::finishTimeToScratchPad(r.event, r.prompter);
    QCOMPARE(pad.cell(0, 3), QStringLiteral("18:00:16"));

    // A name no longer in the Started table stands for no one: the time stays.
    r.namePadTime(3, QStringLiteral("Gone|Y"));
    QCOMPARE(pad.cell(0, 3), QStringLiteral("18:00:16"));
    QCOMPARE(pad.columnItems(1), QStringList{QStringLiteral("Ash|X")});
}

void TestTiming::fullPadGrowsRatherThanLoseATime()
{
    Race r;
    // One more press than ScratchPadRows overfills the pad.
    for (int i = 0; i < core::ScratchPadRows + 1; ++i) {
        r.time.advance(1000);
        byHand::finishTimeToScratchPad(r.event, r.prompter);
    }
    // The pad grows by a row instead of dropping the oldest time or refusing the press.
    QCOMPARE(r.event.FinTble.rowCount(), core::ScratchPadRows + 1);
    // Each press adds one second, so the times run from 18:00:11 in row 0 to ScratchPadRows
    // seconds later in the last row.
    QCOMPARE(r.event.FinTble.cell(0, core::ScratchPadRows), QStringLiteral("18:00:36"));
    QCOMPARE(r.event.FinTble.cell(0, 0), QStringLiteral("18:00:11"));
}

void TestTiming::nameOnAPadRowWithoutTime()
{
    Race r;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.start(QStringLiteral("Ash"));
    // Pad row 4 was never filled, so the naming is refused and nothing changes.
    r.namePadTime(4, QStringLiteral("Ash|Tom"));

    QCOMPARE(r.prompter.messages().size(), 1);
    QCOMPARE(r.prompter.messages().front().caption, QStringLiteral("No Finish Time"));
    // The message counts pad rows from 1, so index 4 appears as row 5.
    QVERIFY(r.prompter.messages().front().message.startsWith(QStringLiteral("Scratch pad row 5 holds no finish time")));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::StFin, 1), QStringLiteral("S"));
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Finish, 1), QString());
    QCOMPARE(r.event.StartList.cell(core::EntrantColumn::Time, 1), QString());
    QCOMPARE(r.event.FinTble.cell(1, 4), QString());
    QCOMPARE(r.event.FinTble.columnItems(1), QStringList{QStringLiteral("Ash|Tom")});

    // Confirm Finishers then moves nobody: no finisher was made.
    timing::MoveFinishers(r.event, r.screen.captions);
    QVERIFY(r.event.FinList.isEmpty());
}

void TestTiming::aFinishNeedsAStartThatIsATime_data()
{
    // The start text replaces the Start cell after the start has been recorded, so only the finish
    // step is tested.
    QTest::addColumn<QString>("start"); // typed over Ash's Start
    QTest::addColumn<bool>("fromThePad");
    QTest::addColumn<bool>("finishes");

    QTest::newRow("FINISH, a start typed as a time") << "18:00:05" << false << true;
    QTest::newRow("pad, a start typed as a time") << "18:00:05" << true << true;
    // Both mistyped starts are among the texts that readCellTime refuses in tst_timetexts.
    QTest::newRow("FINISH, a mistyped start") << "23:61:7x" << false << false;
    QTest::newRow("pad, a mistyped start") << "23:61:7x" << true << false;
    QTest::newRow("pad, minutes past 59") << "18:61:07" << true << false;
    QTest::newRow("FINISH, an emptied start") << "" << false << false;
}

// A finish whose start is no time of day gives no time taken: the runner runs on, the operator is
// told why, and the finish time waits on the pad with her name on its list.
void TestTiming::aFinishNeedsAStartThatIsATime()
{
    QFETCH(QString, start);
    QFETCH(bool, fromThePad);
    QFETCH(bool, finishes);

    Race r;
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.start(QStringLiteral("Ash"));
    core::Grid &started = r.event.StartList;
    started.setCell(core::EntrantColumn::Start, 1, start);
    r.time.advance(60000);
    // The clock text read here is the finish that either path should record.
    const QString finish = r.event.clock.ReadClockTime().value();
    if (fromThePad) {
        byHand::finishTimeToScratchPad(r.event, r.prompter);
        // The pad was empty, so the pad press wrote row 0, which is the row named here.
        r.namePadTime(0, QStringLiteral("Ash|Tom"));
    } else {
        r.finish(QStringLiteral("Ash"));
    }

    QCOMPARE(started.cell(core::EntrantColumn::StFin, 1), finishes ? QStringLiteral("X") : QStringLiteral("S"));
    QCOMPARE(started.cell(core::EntrantColumn::Finish, 1), finishes ? finish : QString());
    QCOMPARE(started.cell(core::EntrantColumn::Time, 1), finishes ? core::TimeTaken(start, finish) : QString());
    QCOMPARE(started.cell(core::EntrantColumn::Start, 1), start);
    // When the finish is refused, its time is left in pad row 0 on both paths, so it can be named
    // once the start is corrected.
    QCOMPARE(r.event.FinTble.cell(0, 0), finishes ? QString() : finish);
    QCOMPARE(r.event.FinTble.cell(1, 0), QString());
    QCOMPARE(r.event.FinTble.columnItems(1), finishes ? QStringList() : QStringList{QStringLiteral("Ash|Tom")});
    // Only the FINISH button beeps; the pad press never does.
    QCOMPARE(r.beep.played.size(), finishes && !fromThePad ? 1 : 0);
    QCOMPARE(r.prompter.messages().size(), finishes ? 0 : 1);
    if (!finishes) {
        QCOMPARE(r.prompter.messages().front().caption, QStringLiteral("No Time Taken"));
        QVERIFY(r.prompter.messages().front().message.startsWith(QStringLiteral("Tom Ash: the Start cell ")));
    }
}

void TestTiming::confirmFinishers()
{
    Race r;
    for (const char *name : {"Ash", "Birch", "Cedar", "Dale", "Elm"})
        r.enter(QLatin1String(name), QStringLiteral("X"));
    for (const char *name : {"Ash", "Birch", "Cedar", "Dale", "Elm"})
        r.start(QLatin1String(name));

    // Nothing marked: no row moves, the speeds and captions are still worked out.
    timing::MoveFinishers(r.event, r.screen.captions);
    // Five started rows plus the blank row give 6, and nothing moves because no row holds X.
    QCOMPARE(r.event.StartList.rowCount(), 6);
    QCOMPARE(r.screen.captions.started, QStringLiteral("Started 5(5)"));
    QCOMPARE(r.screen.captions.finished, QStringLiteral("Finished 5(0)"));

    r.time.advance(41 * 60000 + 32000);
    for (const char *name : {"Elm", "Birch", "Cedar"})
        r.finish(QLatin1String(name));
    timing::MoveFinishers(r.event, r.screen.captions);
    // "Started 5(2)" and "Finished 5(3)" count the two runners still out and the three confirmed.
    QCOMPARE(r.screen.captions.started, QStringLiteral("Started 5(2)"));
    QCOMPARE(r.screen.captions.finished, QStringLiteral("Finished 5(3)"));
    // The rows do not arrive in the order they finished (Elm, Birch, Cedar).
    QCOMPARE(r.column(r.event.FinList, core::EntrantColumn::Surname), (QStringList{"Birch", "Cedar", "Elm"}));
    QCOMPARE(r.column(r.event.FinList, core::EntrantColumn::StFin), (QStringList{"FINAL", "FINAL", "FINAL"}));
    // Each finisher's Extra holds a speed text. For 5.2 km in 41:32, 5.2 / (2492 / 3600) = 7.5
    // km/h and 41.53 / 5.2 = 8.0 minutes per km.
    QCOMPARE(r.column(r.event.FinList, core::EntrantColumn::Extra),
             (QStringList{" 7.5|| 8.0", " 7.5|| 8.0", " 7.5|| 8.0"}));
    // A confirmed row keeps FINAL as text but has no button.
    QVERIFY(!r.event.FinList.button(core::EntrantColumn::StFin, 1));
    QCOMPARE(r.column(r.event.StartList, core::EntrantColumn::Surname), (QStringList{"Ash", "Dale"}));

    // Every speed is worked out anew: a changed course length shows on the old finishers too.
    r.event.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("12"));
    // This 60:00 on Finished row 1 appears at row 2 once Ash and Dale join. There, 12 km in an
    // hour gives 12.0 km/h and 60 / 12 = 5.0 minutes per km.
    r.event.FinList.setCell(core::EntrantColumn::Time, 1, QStringLiteral("60:00"));
    r.finish(QStringLiteral("Ash"));
    r.finish(QStringLiteral("Dale"));
    timing::MoveFinishers(r.event, r.screen.captions);
    QCOMPARE(r.event.FinList.cell(core::EntrantColumn::Extra, 2), QStringLiteral("12.0|| 5.0"));
    QVERIFY(r.event.StartList.isEmpty());
    QVERIFY(!r.event.StartList.button(core::EntrantColumn::StFin, 1));
    QVERIFY(!r.event.StartList.checkBox(core::EntrantColumn::Dnf, 1));
}

namespace {

// Where each participant stands, table by table: "Surname|St/Fin|Start|Finish", then the pad's
// times and its list of names.
QStringList standings(const core::Event &event)
{
    QStringList lines;
    // Blank rows are skipped, so the trailing blank row of each table adds no line.
    for (const core::Grid *table : {&event.EntList, &event.StartList, &event.FinList})
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
            if (!table->isBlankRow(row))
                lines << QStringList{table->cell(core::EntrantColumn::Surname, row),
                                     table->cell(core::EntrantColumn::StFin, row),
                                     table->cell(core::EntrantColumn::Start, row),
                                     table->cell(core::EntrantColumn::Finish, row)}
                             .join(u'|');
    QStringList times;
    // Only filled pad rows are listed, so the empty rows a fresh pad holds leave "pad: " with
    // nothing after it.
    for (int row = 0; row < event.FinTble.rowCount(); ++row)
        if (!event.FinTble.cell(0, row).isEmpty())
            times << event.FinTble.cell(0, row);
    return lines << QStringLiteral("pad: ") + times.join(u' ')
                 << QStringLiteral("names: ") + event.FinTble.columnItems(1).join(u' ');
}

core::Identity identityOf(const core::Event &event, const QString &surname)
{
    // The search runs through all three tables, so a participant is found wherever a command has
    // moved them.
    for (const core::Grid *table : {&event.EntList, &event.StartList, &event.FinList})
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
            if (table->cell(core::EntrantColumn::Surname, row) == surname)
                return table->identity(row);
    // 0 stands for no one found; input() then leaves the command with no participant.
    return 0;
}

core::Command input(core::CommandKind kind, core::Identity participant, const QString &race)
{
    core::Command command{kind};
    // An identity of 0 leaves participants empty, which is how pad-time commands and the "Gone"
    // row name no one.
    if (participant != 0)
        command.participants = {participant};
    // The moment is fixed, so both runs in inputCommands get the same input and can be compared
    // byte for byte.
    command.moment = core::Moment{race, QDateTime(QDate(2026, 11, 14), QTime(18, 0, 40))};
    return command;
}

// Ash and Birch entered, Ash started at 18:00:10 (his signal ended then).
void twoEntered(Race &r)
{
    r.enter(QStringLiteral("Ash"), QStringLiteral("Tom"));
    r.enter(QStringLiteral("Birch"), QStringLiteral("Ann"));
    r.start(QStringLiteral("Ash"));
    // Identities are given after the setup rows exist; identityOf and the commands below rely on
    // them.
    core::giveIdentities(r.event);
}

void ashFinishedAt30(Race &r)
{
    twoEntered(r);
    event::applyCommand(r.event, r.screen,
                        input(core::CommandKind::Finish, identityOf(r.event, QStringLiteral("Ash")), "18:00:30"));
}

void padTimeAt25(Race &r)
{
    twoEntered(r);
    event::applyCommand(r.event, r.screen, input(core::CommandKind::PadTime, 0, "18:00:25"));
}

Make on(core::CommandKind kind, const QString &surname, const QString &race, const QString &answers = {},
        const QString &replaces = {})
{
    // The lambda captures by value and looks up the identity in whichever event it is given, so
    // each fresh Race in inputCommands gets its own lookup.
    return [=](core::Event &event) {
        core::Command command = input(kind, identityOf(event, surname), race);
        // answers supplies the operator's replies to any dialog. texts carries the finish the
        // operator was asked about, which must match the one still recorded for a replacement to
        // go ahead.
        command.answers = answers;
        if (!replaces.isEmpty())
            command.texts = {replaces};
        return command;
    };
}

Make naming(int padRow, const QString &surname, const QString &answers = {}, const QString &replaces = {})
{
    return [=](core::Event &event) {
        core::Command command{core::CommandKind::NamePadTime};
        // row is the index of the scratch pad row being named.
        command.row = padRow;
        command.participants = {identityOf(event, surname)};
        command.answers = answers;
        if (!replaces.isEmpty())
            command.texts = {replaces};
        return command;
    };
}

} // namespace

void TestTiming::inputCommands_data()
{
    QTest::addColumn<Setup>("before");
    QTest::addColumn<Make>("command");
    // Each after entry is one standings line; the Entered table comes first, so Birch is listed
    // before Ash once Ash has moved on.
    QTest::addColumn<QStringList>("after"); // empty: the event as it was
    QTest::addColumn<QString>("said");      // the history's "participants|description", or "refused: why"
    using K = core::CommandKind;
    // These strings are standings lines in the form Surname|St/Fin|Start|Finish.
    const QString ash = QStringLiteral("Ash|S|18:00:10|");
    const QString ashAt30 = QStringLiteral("Ash|X|18:00:10|18:00:30");
    const QString birch = QStringLiteral("Birch|||");
    const QString noPad = QStringLiteral("pad: ");

    // The race text of the command becomes the start time, 18:00:20, and Birch joins the pad's
    // list of names.
    QTest::newRow("START") << Setup(twoEntered) << on(K::Start, "Birch", "18:00:20")
                           << QStringList{ash, "Birch|S|18:00:20|", noPad, "names: Ash|Tom Birch|Ann"}
                           << "Birch, Ann|(Long) 18:00:20";
    QTest::newRow("START of an entrant deleted while the signal sounded")
        << Setup(twoEntered) << on(K::Start, "Gone", "18:00:20") << QStringList()
        << "refused: The entrant is no longer in the Entered table: it was deleted while the start signal sounded, "
           "and no one was started";
    // An empty race text is refused with the clock's day-overrun message.
    QTest::newRow("START whose signal ended past the clock's day")
        << Setup(twoEntered) << on(K::Start, "Birch", "") << QStringList()
        << "refused: " + core::RaceClock::dayOverrunMessage();
    // The history gives the finish and the time taken: 18:00:30 - 18:00:10 = 0:20.
    QTest::newRow("FINISH") << Setup(twoEntered) << on(K::Finish, "Ash", "18:00:30")
                            << QStringList{birch, ashAt30, noPad, "names: "}
                            << QString::fromUtf8("Ash, Tom|(Long) 18:00:30 \u2192 0:20");
    // With no answer and no asked-about finish, a runner who has already finished is refused and
    // the 18:00:30 finish is kept.
    QTest::newRow("FINISH on a runner who finished meanwhile")
        << Setup(ashFinishedAt30) << on(K::Finish, "Ash", "18:00:35") << QStringList()
        << "refused: Tom Ash has finished meanwhile, at 18:00:30, which is kept";
    // Answer Y together with the finish still recorded (18:00:30) lets 18:00:35 replace it, giving
    // 0:25.
    QTest::newRow("FINISH replacing the finish the operator was asked about")
        << Setup(ashFinishedAt30) << on(K::Finish, "Ash", "18:00:35", "Y", "18:00:30")
        << QStringList{birch, "Ash|X|18:00:10|18:00:35", noPad, "names: "}
        << QString::fromUtf8("Ash, Tom|(Long) 18:00:35 \u2192 0:25");
    // Here the asked-about finish, 18:00:28, differs from the one now recorded, so even a Y is
    // refused.
    QTest::newRow("FINISH replacing a finish that changed meanwhile")
        << Setup(ashFinishedAt30) << on(K::Finish, "Ash", "18:00:35", "Y", "18:00:28") << QStringList()
        << "refused: Tom Ash has finished meanwhile at 18:00:30, not at 18:00:28 as asked: the finish 18:00:30 is "
           "kept";
    QTest::newRow("FINISH of a runner no longer in the Started table")
        << Setup(twoEntered) << on(K::Finish, "Birch", "18:00:30") << QStringList()
        << "refused: The runner is no longer in the Started table";
    // An empty surname gives identity 0, so the history's participant part is empty and the text
    // starts with "|".
    QTest::newRow("time to the pad") << Setup(twoEntered) << on(K::PadTime, "", "18:00:25")
                                     << QStringList{birch, ash, "pad: 18:00:25", "names: Ash|Tom"} << "|18:00:25";
    QTest::newRow("a phone's press") << Setup(twoEntered) << Make([](core::Event &) {
        core::Command press = input(core::CommandKind::PhoneFinish, 0, "18:00:26");
        // The phone's address, given in texts, appears in the history.
        press.texts = {QStringLiteral("127.0.0.2")};
        return press;
    }) << QStringList{birch, ash, "pad: 18:00:26", "names: Ash|Tom"}
                                     << "|18:00:26 from a phone at 127.0.0.2";
    QTest::newRow("pad time named") << Setup(padTimeAt25) << naming(0, "Ash")
                                    << QStringList{birch, "Ash|X|18:00:10|18:00:25", noPad, "names: "}
                                    << "Ash|Tom|18:00:25";
    // Pad row 1 holds no time, and the refusal counts rows from 1, so it names row 2.
    QTest::newRow("pad row without a time named")
        << Setup(padTimeAt25) << naming(1, "Ash") << QStringList() << "refused: Scratch pad row 2 holds no finish time";
    QTest::newRow("pad time named for a runner who finished meanwhile") << Setup([](Race &r) {
        ashFinishedAt30(r);
        event::applyCommand(r.event, r.screen, input(core::CommandKind::PadTime, 0, "18:00:25"));
    }) << naming(0, "Ash") << QStringList() << "refused: Tom Ash has finished meanwhile, at 18:00:30, which is kept";
    // ConfirmFinishers needs no participant; Ash moves on and shows FINAL.
    QTest::newRow("Confirm Finishers") << Setup(ashFinishedAt30)
                                       << Make([](core::Event &) { return core::Command{K::ConfirmFinishers}; })
                                       << QStringList{birch, "Ash|FINAL|18:00:10|18:00:30", noPad, "names: "}
                                       << "|1 confirmed";
}

// Each input and pad command applied to an event as it stands: what it changes and what the
// history says, or why it changed nothing. Applied twice from the same event it gives the same
// bytes, and every participant keeps its identity wherever it moved.
void TestTiming::inputCommands()
{
    QFETCH(Setup, before);
    QFETCH(Make, command);
    QFETCH(QStringList, after);
    QFETCH(QString, said);
    // Two fresh races get the same setup and command, and their final states must match byte for
    // byte.
    QByteArray bytes[2];
    for (QByteArray &applied : bytes) {
        Race r;
        before(r);
        // The state is recorded before the command so that a refusal can be shown to have left it
        // untouched.
        const QByteArray start = eventStateBytes(r.run);
        const QStringList standingBefore = standings(r.event);
        const core::Identity ash = identityOf(r.event, QStringLiteral("Ash"));
        const core::Applied result = event::applyCommand(r.event, r.screen, command(r.event));
        // An applied command is summed up as participants|description, a refused one as "refused:
        // " plus the reason.
        QCOMPARE(result.applied() ? result.participants + u'|' + result.description
                                  : QStringLiteral("refused: ") + result.refusal,
                 said);
        QCOMPARE(standings(r.event), after.isEmpty() ? standingBefore : after);
        if (!result.applied())
            QCOMPARE(eventStateBytes(r.run), start);
        // Ash keeps the identity he had before the command, whichever table he ends up in.
        QCOMPARE(identityOf(r.event, QStringLiteral("Ash")), ash);
        // None of these commands may open a dialog, even those that carry answers.
        QVERIFY(r.prompter.allAnswered() && r.prompter.messages().isEmpty());
        applied = eventStateBytes(r.run);
    }
    // Equal bytes from the two runs show that the result depends only on the event and the
    // command.
    QCOMPARE(bytes[1], bytes[0]);
}

void TestTiming::speedText_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("speed");

    // For 5.2 km in 41:32, 5.2 / (2492 / 3600) = 7.5 km/h and 41.53 / 5.2 = 8.0 minutes per km.
    QTest::newRow("5.2 km in 41:32") << "Long"
                                     << "41:32"
                                     << " 7.5|| 8.0";
    // The length "2,5" is read with a comma as the decimal mark: 2.5 km in 15 minutes gives 10.0
    // km/h and 6.0 minutes per km.
    QTest::newRow("2,5 km in 15:00") << "Sprint"
                                     << "15:00"
                                     << "10.0|| 6.0";
    // A time of 9999 gives no speed.
    QTest::newRow("not finished") << "Long"
                                  << "9999"
                                  << "";
    QTest::newRow("no such course") << "Short"
                                    << "41:32"
                                    << "";
    // Course names are matched with case counting, so "long" finds no course.
    QTest::newRow("course name in another case") << "long"
                                                 << "41:32"
                                                 << "";
    QTest::newRow("no time") << "Long"
                             << ""
                             << "";
}

void TestTiming::speedText()
{
    QFETCH(QString, course);
    QFETCH(QString, time);
    QFETCH(QString, speed);
    Race r;
    // Three rows make course row 2 available for Sprint, beside the course in row 1 that the
    // fixture supplies.
    r.event.courseTable.setRowCount(3);
    r.event.courseTable.setCell(core::CourseColumn::Name, 2, QStringLiteral("Sprint"));
    r.event.courseTable.setCell(core::CourseColumn::Length, 2, QStringLiteral("2,5"));
    // addRow returns the index of the new row, which is where the course and time cells are
    // written.
    const int row = r.event.FinList.addRow();
    r.event.FinList.setCell(core::EntrantColumn::Course, row, course);
    r.event.FinList.setCell(core::EntrantColumn::Time, row, time);
    QCOMPARE(timing::SpeedText(r.event, row), speed);
}

void TestTiming::findSurname()
{
    Race r;
    for (const char *name : {"Ash", "Birch", "Birchall"})
        r.enter(QLatin1String(name), QStringLiteral("X"));
    // The match is on the start of the surname with case ignored, and the first matching row wins:
    // "bir" finds Birch in row 2 before Birchall.
    QCOMPARE(timing::findSurname(r.event.EntList, QStringLiteral("bir")), 2);
    // Adding letters narrows the match to Birchall in row 3; with no match, findSurname returns
    // -1.
    QCOMPARE(timing::findSurname(r.event.EntList, QStringLiteral("Bircha")), 3);
    QCOMPARE(timing::findSurname(r.event.EntList, QStringLiteral("Oak")), -1);
}

QTEST_APPLESS_MAIN(TestTiming)
#include "tst_timing.moc"
