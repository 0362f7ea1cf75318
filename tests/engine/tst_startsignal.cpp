/*
 * Tests the start-signal tone sequences. startSignalSteps turns a menu option into a list of
 * ToneStep entries, signalLengthMs adds up their pauses and durations, and BleeperTone builds a
 * single tone. bleeperDelayElapsed decides whether a wait has passed on a 32-bit tick counter that
 * wraps around. Among the options tried, only 1 and 2 give tones; the others give an empty list of
 * length 0.
 */
#include "engine/timing/StartSignal.h"

#include <QTest>

#include <climits>

namespace {

// Builds a step from the pause before the tone, its pitch and its length, in that order.
timing::ToneStep makeStep(int pauseMs, int frequencyHz, int durationMs)
{
    timing::ToneStep s;
    s.pauseMs = pauseMs;
    s.frequencyHz = frequencyHz;
    s.durationMs = durationMs;
    return s;
}

} // namespace

class TestStartSignal : public QObject
{
    Q_OBJECT

private slots:
    void steps_data();
    void steps();
    void lengthOfCustomSequences_data();
    void lengthOfCustomSequences();
    void bleeperTone_data();
    void bleeperTone();
    void delayElapsed_data();
    void delayElapsed();
};

void TestStartSignal::steps_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QList<timing::ToneStep>>("expected");
    QTest::addColumn<int>("lengthMs");

    const timing::ToneStep ready = makeStep(500, 600, 400);
    // Five ready tones and one go tone. Each ready step takes 500 + 400 = 900 ms, 4500 in all, and
    // the go step takes 500 + 1000, so the sequence lasts 6000 ms.
    const QList<timing::ToneStep> preStart{ready, ready, ready, ready, ready, makeStep(500, 890, 1000)};

    QTest::newRow("no choice (-1)") << -1 << QList<timing::ToneStep>() << 0;
    QTest::newRow("No Beep") << 0 << QList<timing::ToneStep>() << 0;
    QTest::newRow("Single Beep") << 1 << QList<timing::ToneStep>{makeStep(0, 600, 400)} << 400;
    QTest::newRow("Pre-Start Beeps (5)") << 2 << preStart << 6000;
    QTest::newRow("past the choices (3)") << 3 << QList<timing::ToneStep>() << 0;
    QTest::newRow("far off") << 1000 << QList<timing::ToneStep>() << 0;
}

void TestStartSignal::steps()
{
    QFETCH(int, option);
    QFETCH(QList<timing::ToneStep>, expected);
    QFETCH(int, lengthMs);

    const QList<timing::ToneStep> steps = timing::startSignalSteps(option);
    QCOMPARE(steps.size(), expected.size());
    for (int i = 0; i < steps.size(); ++i) {
        QCOMPARE(steps.at(i).pauseMs, expected.at(i).pauseMs);
        QCOMPARE(steps.at(i).frequencyHz, expected.at(i).frequencyHz);
        QCOMPARE(steps.at(i).durationMs, expected.at(i).durationMs);
    }
    QCOMPARE(timing::signalLengthMs(steps), lengthMs);
}

void TestStartSignal::lengthOfCustomSequences_data()
{
    QTest::addColumn<QList<timing::ToneStep>>("steps");
    QTest::addColumn<int>("lengthMs");

    QTest::newRow("empty") << QList<timing::ToneStep>() << 0;
    // A pause counts even without a tone. Two steps give 20 + 30 + 10 + 40 = 100.
    QTest::newRow("pause only") << QList<timing::ToneStep>{makeStep(250, 600, 0)} << 250;
    QTest::newRow("two steps") << QList<timing::ToneStep>{makeStep(20, 600, 30), makeStep(10, 890, 40)} << 100;
    // Negative pauses or durations add 0, so only 50 and 30 remain, giving 80.
    QTest::newRow("negatives count as nothing")
        << QList<timing::ToneStep>{makeStep(-100, 600, 50), makeStep(30, 600, -70)} << 80;
}

void TestStartSignal::lengthOfCustomSequences()
{
    QFETCH(QList<timing::ToneStep>, steps);
    QFETCH(int, lengthMs);
    QCOMPARE(timing::signalLengthMs(steps), lengthMs);
}

void TestStartSignal::bleeperTone_data()
{
    QTest::addColumn<int>("frequencyHz");
    QTest::addColumn<int>("durationMs");
    QTest::addColumn<int>("expectedMs");

    QTest::newRow("ready tone") << 600 << 400 << 400;
    QTest::newRow("go tone") << 890 << 1000 << 1000;
    QTest::newRow("zero") << 600 << 0 << 0;
    // Negative durations, INT_MIN included, become 0, and the returned pause is 0 in every case.
    QTest::newRow("negative") << 600 << -1 << 0;
    QTest::newRow("very negative") << 890 << INT_MIN << 0;
}

void TestStartSignal::bleeperTone()
{
    QFETCH(int, frequencyHz);
    QFETCH(int, durationMs);
    QFETCH(int, expectedMs);

    const timing::ToneStep tone = timing::BleeperTone(frequencyHz, durationMs);
    QCOMPARE(tone.pauseMs, 0);
    QCOMPARE(tone.frequencyHz, frequencyHz);
    QCOMPARE(tone.durationMs, expectedMs);
    QCOMPARE(timing::signalLengthMs({tone}), expectedMs);
}

void TestStartSignal::delayElapsed_data()
{
    QTest::addColumn<quint32>("start");
    QTest::addColumn<quint32>("now");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("elapsed");

    // Elapsed when the unsigned difference now - start reaches n. A wait of zero or less counts as
    // passed at once, even on the same tick.
    QTest::newRow("just enough") << quint32(1000) << quint32(1500) << 500 << true;
    QTest::newRow("one short") << quint32(1000) << quint32(1499) << 500 << false;
    QTest::newRow("more than enough") << quint32(1000) << quint32(9000) << 500 << true;
    QTest::newRow("no wait asked") << quint32(1000) << quint32(1000) << 0 << true;
    QTest::newRow("negative wait") << quint32(1000) << quint32(1000) << -20 << true;
    QTest::newRow("same tick") << quint32(1000) << quint32(1000) << 1 << false;
    // The counter wraps from 0xFFFFFFFF to 0, so going from 0xFFFFFF00 to 0x10 takes 0x100 + 0x10
    // = 0x110 ticks.
    QTest::newRow("across the wrap, exactly") << quint32(0xFFFFFF00) << quint32(0x00000010) << 0x110 << true;
    QTest::newRow("across the wrap, one short") << quint32(0xFFFFFF00) << quint32(0x00000010) << 0x111 << false;
    QTest::newRow("across the wrap, less asked") << quint32(0xFFFFFF00) << quint32(0x00000010) << 0x100 << true;
    QTest::newRow("to the last tick") << quint32(0xFFFFFF00) << quint32(0xFFFFFFFF) << 0xFF << true;
    // From 1 to 0 is 0xFFFFFFFF ticks, which is at least INT_MAX. From 0 to 0x7FFFFFFE is one tick
    // short of INT_MAX.
    QTest::newRow("almost a whole round") << quint32(1) << quint32(0) << INT_MAX << true;
    QTest::newRow("large wait not yet") << quint32(0) << quint32(0x7FFFFFFE) << INT_MAX << false;
}

void TestStartSignal::delayElapsed()
{
    QFETCH(quint32, start);
    QFETCH(quint32, now);
    QFETCH(int, n);
    QFETCH(bool, elapsed);
    QCOMPARE(timing::bleeperDelayElapsed(start, now, n), elapsed);
}

QTEST_APPLESS_MAIN(TestStartSignal)
#include "tst_startsignal.moc"
