/*
 * Tests core::RaceClock against a FakeTime, whose advance() moves time on for the clocks it makes,
 * while its wall member is the time of day, which a test can also set or shift on its own. The
 * clock counts elapsed time from switchOn and reports it in tenths. It reads a time of day as the
 * switch-on time, with its fraction dropped, plus the elapsed time rounded to whole seconds, and
 * it gives no reading once that reaches a day. Further tests cover switching on again, stopping,
 * SleepWatch reporting a sleep once, and resume() rebuilding a clock from a kept State and the
 * last Reading: exactly on the same boot, and from the time of day after a restart.
 */
#include "FakeTime.h"
#include "engine/core/RaceClock.h"
#include "engine/core/TimeTexts.h"

#include <QTest>

class TestRaceClock : public QObject
{
    Q_OBJECT

private slots:
    void beforeSwitchOn();
    void elapsedTenths_data();
    void elapsedTenths();
    void readClockTime_data();
    void readClockTime();
    void aDayOrMoreCannotBeATimeOfDay();
    void wallClockChangesDoNotMoveTheClock();
    void restartKeepsTimesTaken();
    void stopFreezesTheElapsedTime();
    void sleepsAreSeenOnce_data();
    void sleepsAreSeenOnce();
    void resumeRunsOnFromTheLastReading_data();
    void resumeRunsOnFromTheLastReading();
};

void TestRaceClock::beforeSwitchOn()
{
    // The fake time starts with a fraction of a second, 700 ms, which later tests show is dropped
    // from the switch-on time.
    FakeTime time(QTime(18, 0, 0, 700));
    core::RaceClock clock = time.clock();
    // A minute passes before any switch-on, and it must not show in any reading below.
    time.advance(60000);
    QVERIFY(!clock.isRunning());
    QCOMPARE(clock.ElapsedTenths(), 0);
    QCOMPARE(clock.ReadClockTime().value_or(QStringLiteral("none")), QStringLiteral("00:00:00"));
    QCOMPARE(clock.SWstarted(), QString());
    // Before switch-on the start part is empty and the present part is the zero O-Time.
    QCOMPARE(clock.statusMessage(), QStringLiteral("Timer Started: ;Timer at Present:  0: 0: 0"));
}

void TestRaceClock::elapsedTenths_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<qint64>("tenths");
    QTest::addColumn<QString>("oTime");

    // Tenths are truncated, so 12345 ms gives 123, while the O-Time rounds the tenths to whole
    // seconds: 124 tenths (12.4 s) give 12 and 125 tenths give 13.
    QTest::newRow("12 345 ms") << qint64(12345) << qint64(123) << " 0: 0:12";
    QTest::newRow("12 450 ms") << qint64(12450) << qint64(124) << " 0: 0:12";
    QTest::newRow("12 500 ms") << qint64(12500) << qint64(125) << " 0: 0:13";
    // 599 tenths are 59.9 s, which round to a whole minute; each field is padded with blanks to
    // two places.
    QTest::newRow("59 950 ms") << qint64(59950) << qint64(599) << " 0: 1: 0";
    // 35999 tenths round to 3600 s, so the hours field turns over to 1.
    QTest::newRow("3 599 960 ms") << qint64(3599960) << qint64(35999) << " 1: 0: 0";
}

void TestRaceClock::elapsedTenths()
{
    QFETCH(qint64, ms);
    QFETCH(qint64, tenths);
    QFETCH(QString, oTime);
    FakeTime time(QTime(18, 0, 0, 700));
    core::RaceClock clock = time.clock();
    clock.switchOn();
    time.advance(ms);
    QCOMPARE(clock.ElapsedTenths(), tenths);
    QCOMPARE(core::FormatOTime(clock.ElapsedTenths()), oTime);
    // The start shows as 18:00:00 although the fake time began at 18:00:00.700.
    QCOMPARE(clock.statusMessage(), QStringLiteral("Timer Started: 18:00:00;Timer at Present: ") + oTime);
}

void TestRaceClock::readClockTime_data()
{
    QTest::addColumn<QTime>("switchedOn");
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("timeOfDay");

    // The base 18:00:00.700 becomes 18:00:00; 9960 ms are 99 tenths (9.9 s), which round to 10 s,
    // giving 18:00:10.
    QTest::newRow("fraction of the base dropped, O-Time rounded") << QTime(18, 0, 0, 700) << qint64(9960) << "18:00:10";
    QTest::newRow("at switch-on") << QTime(18, 0, 0, 700) << qint64(0) << "18:00:00";
    // 1500 ms are 15 tenths, and 1.5 s rounds up to 2 s, so 09:59:59 reads 10:00:01.
    QTest::newRow("half a second rounds up") << QTime(9, 59, 59) << qint64(1500) << "10:00:01";
    // The time of day wraps at midnight: 23:30 plus 45 minutes reads 00:15:00.
    QTest::newRow("past midnight") << QTime(23, 30, 0) << qint64(45 * 60000) << "00:15:00";
    // 86399400 ms are 86399.4 s, which round down and stay within the day at 23:59:59.
    QTest::newRow("just under a day") << QTime(0, 0, 0) << qint64(86399400) << "23:59:59";
}

void TestRaceClock::readClockTime()
{
    QFETCH(QTime, switchedOn);
    QFETCH(qint64, ms);
    QFETCH(QString, timeOfDay);
    FakeTime time(QTime(18, 0, 0, 700));
    // The time of day is set before the clock is made and switched on, so the switch-on takes this
    // as its start.
    time.wall.setTime(switchedOn);
    core::RaceClock clock = time.clock();
    clock.switchOn();
    QCOMPARE(clock.SWstarted(), switchedOn.toString(QStringLiteral("HH:mm:ss")));
    time.advance(ms);
    QCOMPARE(clock.ReadClockTime().value_or(QStringLiteral("none")), timeOfDay);
}

void TestRaceClock::aDayOrMoreCannotBeATimeOfDay()
{
    FakeTime time(QTime(18, 0, 0, 700));
    core::RaceClock clock = time.clock();
    clock.switchOn();
    // 86399500 ms are 863995 tenths, and 86399.5 s round up to a full day, for which no time of
    // day exists.
    time.advance(86399500); // rounds to 24: 0: 0
    QVERIFY(!clock.ReadClockTime());
    // Far past a day the reading is still refused rather than wrapped.
    time.advance(100LL * 3600 * 1000);
    QVERIFY(!clock.ReadClockTime());
    // A text exists for the window to show in place of the missing reading.
    QVERIFY(!core::RaceClock::dayOverrunMessage().isEmpty());
}

void TestRaceClock::wallClockChangesDoNotMoveTheClock()
{
    FakeTime time(QTime(18, 0, 0, 700));
    core::RaceClock clock = time.clock();
    clock.switchOn();
    time.advance(60000);
    time.wall = time.wall.addSecs(3600); // the system clock is put forward an hour
    // The reading follows the clock's own minute from 18:00:00; the hour added to the time of day
    // is ignored.
    QCOMPARE(clock.ReadClockTime().value_or(QString()), QStringLiteral("18:01:00"));
}

// A participant started before the clock is switched on again finishes with the same time
// taken as without the restart, to within a second.
void TestRaceClock::restartKeepsTimesTaken()
{
    FakeTime time(QTime(18, 0, 0, 700));
    core::RaceClock clock = time.clock();
    clock.switchOn();
    // The participant starts at 18:05:00, since 5:00.3 elapsed rounds to 300 s.
    time.advance(5 * 60000 + 300);
    const QString start = clock.ReadClockTime().value_or(QString());
    time.advance(10 * 60000 + 450);
    // Switching on while already running restarts the count from zero and takes the time of day
    // then as the new start.
    clock.switchOn();
    QVERIFY(clock.isRunning());
    QCOMPARE(clock.ElapsedTenths(), 0);
    // With the time of day moving with advance(), the new start is 18:15:01.45, cut to 18:15:01,
    // and 20:00.25 later the finish reads 18:35:01.
    time.advance(20 * 60000 + 250);
    const QString finish = clock.ReadClockTime().value_or(QString());

    const QString taken = core::TimeTaken(start, finish);
    // The time taken is read here as minutes and seconds.
    const qint64 takenMs =
        (taken.section(u':', 0, 0).toLongLong() * 60 + taken.section(u':', 1, 1).toLongLong()) * 1000;
    // The real time from start to finish is 30:00.7 and the readings give 30:01; with both
    // readings in whole seconds the gap stays within a second.
    const qint64 realMs = (10 * 60000 + 450) + (20 * 60000 + 250);
    QVERIFY2(qAbs(takenMs - realMs) <= 1000, qPrintable(taken));
}

void TestRaceClock::stopFreezesTheElapsedTime()
{
    FakeTime time(QTime(18, 0, 0, 700));
    core::RaceClock clock = time.clock();
    clock.switchOn();
    // Stopped at 4.2 s, the count is 42 tenths and stays there through the ten seconds that
    // follow.
    time.advance(4200);
    clock.stop();
    time.advance(10000);
    QVERIFY(!clock.isRunning());
    QCOMPARE(clock.ElapsedTenths(), 42);
}

void TestRaceClock::sleepsAreSeenOnce_data()
{
    QTest::addColumn<qint64>("sleptMs");
    QTest::addColumn<qint64>("seenMs"); // -1: no sleep seen

    // Together these rows put the limit for a sleep above 1.5 s and no higher than 2 s.
    QTest::newRow("awake") << qint64(0) << qint64(-1);
    QTest::newRow("a second's hiccup") << qint64(1500) << qint64(-1);
    QTest::newRow("two seconds") << qint64(2000) << qint64(2000);
    QTest::newRow("a closed lid, five minutes") << qint64(300000) << qint64(300000);
}

void TestRaceClock::sleepsAreSeenOnce()
{
    QFETCH(qint64, sleptMs);
    QFETCH(qint64, seenMs);
    FakeTime time;
    core::RaceClock clock = time.clock();
    clock.switchOn();
    // The watch is made after switch-on and before the sleep, so only the sleep below can be seen.
    core::SleepWatch watch = time.sleepWatch();
    time.advance(60000);
    time.sleep(sleptMs);
    time.advance(1000);
    // The first look reports the sleep's length; the second reports nothing, since each sleep is
    // reported once.
    QCOMPARE(watch.look().value_or(-1), seenMs);
    QCOMPARE(watch.look(), std::nullopt);
    // The slept time still counts toward the race: 60 s, then the sleep, then 1 s.
    QCOMPARE(clock.elapsedMs(), 61000 + sleptMs);
}

void TestRaceClock::resumeRunsOnFromTheLastReading_data()
{
    QTest::addColumn<bool>("sameBoot");
    QTest::addColumn<QString>("recordedBoot"); // the boot the journal recorded ("" in old journals)
    QTest::addColumn<qint64>("shiftDuringMs"); // the time of day changed half-way to the last action
    QTest::addColumn<qint64>("awayMs");        // real time between the last action and the recovery
    QTest::addColumn<qint64>("shiftAfterMs");  // the time of day changed after the last action
    QTest::addColumn<qint64>("expectedMs");    // elapsed at the recovery; 600,000 at the last action
    QTest::addColumn<bool>("exact");
    QTest::addColumn<qint64>("driftMs");

    const qint64 hour = 3600000;
    // On the same boot the minute away is added exactly to the 600,000 ms at the last action, and
    // no drift is reported.
    QTest::newRow("same boot, a minute later")
        << true << "first boot" << 0ll << 60000ll << 0ll << 660000ll << true << 0ll;
    // Recovered at once, the clock reads exactly what it read at the last action.
    QTest::newRow("same boot, at once") << true << "first boot" << 0ll << 0ll << 0ll << 600000ll << true << 0ll;
    // The machine's clocks know better than a time of day that was changed.
    QTest::newRow("same boot, time of day put back an hour during the event")
        << true << "first boot" << -hour << 60000ll << 0ll << 660000ll << true << 0ll;
    // A time of day corrected after the last action does not alter a resume on the same boot.
    QTest::newRow("same boot, time of day set right by 5 min before the recovery")
        << true << "first boot" << 0ll << 60000ll << 300000ll << 660000ll << true << 0ll;
    // After a restart only the time of day tells how long the program was away.
    QTest::newRow("restarted, a minute later")
        << false << "first boot" << 0ll << 60000ll << 0ll << 660000ll << false << 0ll;
    // After a restart the minute away is still found, 660,000 ms in all, and the hour put back
    // before the last action is reported as drift of -3,600,000 ms.
    QTest::newRow("restarted, time of day put back an hour during the event")
        << false << "first boot" << -hour << 60000ll << 0ll << 660000ll << false << -hour;
    // The five minutes put forward during the event are reported as +300,000 ms of drift, while
    // the elapsed time is the same 660,000 ms.
    QTest::newRow("restarted, time of day set right by 5 min during the event")
        << false << "first boot" << 300000ll << 60000ll << 0ll << 660000ll << false << 300000ll;
    // The clock never reads less than it did at the last action.
    QTest::newRow("restarted, time of day put back past the last action")
        << false << "first boot" << 0ll << 60000ll << -180000ll << 600000ll << false << 0ll;
    // An empty recorded boot cannot be matched, so even on the same boot the resume is not exact,
    // though it reaches the same 660,000 ms.
    QTest::newRow("a journal that recorded no boot") << true << "" << 0ll << 60000ll << 0ll << 660000ll << false << 0ll;
}

void TestRaceClock::resumeRunsOnFromTheLastReading()
{
    QFETCH(bool, sameBoot);
    QFETCH(QString, recordedBoot);
    QFETCH(qint64, shiftDuringMs);
    QFETCH(qint64, awayMs);
    QFETCH(qint64, shiftAfterMs);
    QFETCH(qint64, expectedMs);
    QFETCH(bool, exact);
    QFETCH(qint64, driftMs);
    FakeTime time;
    core::RaceClock crashed = time.clock();
    crashed.switchOn();
    // Five minutes elapse, then the time of day moves by shiftDuringMs, then five more, giving
    // 600,000 ms at the last action.
    time.advance(300000);
    time.wall = time.wall.addMSecs(shiftDuringMs);
    time.advance(300000);
    // The State and Reading stand for what a journal kept; the crashed clock plays no further
    // part.
    const core::RaceClock::State kept = crashed.state();
    core::RaceClock::Reading last = crashed.reading();
    QCOMPARE(last.elapsedMs, 600000);
    // The boot is overwritten so a row can stand for a journal that recorded another boot, or
    // none.
    last.boot = recordedBoot;

    time.advance(awayMs);
    // The shift after the last action comes before any restart, so the recovered clock sees it in
    // its time of day.
    time.wall = time.wall.addMSecs(shiftAfterMs);
    if (!sameBoot)
        time.restart(QStringLiteral("second boot"));
    // A new clock on the same FakeTime stands for the program started again.
    core::RaceClock recovered = time.clock();
    const core::RaceClock::Resumption resumption = recovered.resume(kept, last);
    QVERIFY(recovered.isRunning());
    QCOMPARE(recovered.elapsedMs(), expectedMs);
    QCOMPARE(resumption.exact, exact);
    QCOMPARE(resumption.timeOfDayDriftMs, driftMs);
    // The start comes from the kept state, not from the time of day at recovery, which may have
    // been shifted.
    QCOMPARE(recovered.SWstarted(), QStringLiteral("18:00:00"));
    // After resuming, the clock runs on from where resume put it.
    time.advance(1000);
    QCOMPARE(recovered.elapsedMs(), expectedMs + 1000);
}

QTEST_APPLESS_MAIN(TestRaceClock)
#include "tst_raceclock.moc"
