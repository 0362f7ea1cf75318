/*
 * Checks TonePlayer in three ways: timing and callbacks in silent mode, how it reacts to a
 * scripted sound output that plays, stalls, fails or is absent, and the bytes it renders as raw
 * tones and WAV files. Recorder wraps one play() call, noting when the finished callback ran and
 * polling isPlaying() every millisecond to see that it stays true until then and false after.
 * ScriptedStream and scriptedOutput stand in for the output device; they count the streams the
 * player asks for and the size of each sample buffer handed to them. Wav and readWav parse a
 * rendered file back so its header and samples can be checked against numbers computed in the
 * test.
 */
#include "PrivateSoundServer.h"
#include "engine/timing/StartSignal.h"
#include "gui/ui/TonePlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <cmath>
#include <memory>

namespace {

// Values pass through unchecked, so the negative and inaudible rows below reach the player as
// written.
timing::ToneStep makeStep(int pauseMs, int frequencyHz, int durationMs)
{
    timing::ToneStep s;
    s.pauseMs = pauseMs;
    s.frequencyHz = frequencyHz;
    s.durationMs = durationMs;
    return s;
}

// What one play() reported back.
struct Outcome
{
    // Counts finished callbacks; every test expects it to end at exactly 1, or 0 where the signal
    // is ignored or dropped.
    int calls = 0;
    // Stays -1 until the callback runs, measured from the moment play() was called.
    qint64 finishedAfterMs = -1;
    // Starts true so that a callback that never runs cannot pass the "not playing when finished"
    // check.
    bool playingWhenFinished = true;
    bool consistent = true; // isPlaying() agreed with "not yet finished" at every check
};

// Plays steps and records when finished ran, and whether isPlaying() told the truth meanwhile.
class Recorder
{
public:
    // The player must outlive the recorder. The watch timer fires only while the event loop spins,
    // as it does inside QTRY_* and qWait.
    Recorder(TonePlayer &player) : m_player(player)
    {
        m_watch.setInterval(1);
        // Playing must be true exactly while calls is 0. The timer keeps running after finished,
        // so a player that reports playing again afterwards is also caught.
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            if (m_player.isPlaying() != (m_outcome->calls == 0))
                m_outcome->consistent = false;
        });
    }

    void play(const QList<timing::ToneStep> &steps)
    {
        // Both timers start before play(), so finishedAfterMs covers the whole call, including any
        // time play() itself spends before returning.
        m_clock.start();
        m_watch.start();
        // The callback holds its own shared copy of the outcome, but still reaches m_clock and
        // m_player through this.
        m_player.play(steps, [this, outcome = m_outcome] {
            ++outcome->calls;
            outcome->finishedAfterMs = m_clock.elapsed();
            // Read inside the callback, so it shows whether the player is already idle when
            // finished runs; the tests expect false.
            outcome->playingWhenFinished = m_player.isPlaying();
        });
    }

    const Outcome &outcome() const { return *m_outcome; }
    int calls() const { return m_outcome->calls; }

private:
    TonePlayer &m_player;
    QElapsedTimer m_clock;
    QTimer m_watch;
    std::shared_ptr<Outcome> m_outcome = std::make_shared<Outcome>();
};

// How a scripted output behaves with each tone handed to it.
enum class Output {
    PlaysInTime,  // reports the samples heard as time passes
    Stalls,       // never reports anything heard
    FailsAtOnce,  // starts, then gives up before anything is heard
    WillNotStart, // refuses the samples
    None,         // there is no output to make a stream on
};

// What the player handed to the scripted output.
struct Handed
{
    // Counts factory calls, including those for Output::None that return no stream.
    int streams = 0;
    // One entry per start() call: the byte size of the buffer the player passed in.
    QList<qsizetype> sampleBytes;
};

class ScriptedStream : public ToneStream
{
public:
    // Holds a reference, so the Handed it records into must outlive every stream.
    ScriptedStream(Output output, Handed &handed) : m_output(output), m_handed(handed) {}

    // The size is recorded before the outcome is chosen, so a refused start still counts as
    // handed.
    bool start(QByteArray samples) override
    {
        m_handed.sampleBytes.append(samples.size());
        m_clock.start();
        return m_output != Output::WillNotStart;
    }
    // Only PlaysInTime reports progress, as wall time since start(); every other output stays at
    // zero, so its tones are never heard.
    qint64 playedUSecs() const override { return m_output == Output::PlaysInTime ? m_clock.nsecsElapsed() / 1000 : 0; }
    bool failed() const override { return m_output == Output::FailsAtOnce; }
    QString problem() const override { return failed() ? QStringLiteral("the device went away") : QString(); }

private:
    Output m_output;
    Handed &m_handed;
    QElapsedTimer m_clock;
};

// The count is taken before the Output::None check, so an output with no stream still shows one
// request.
ToneStreamFactory scriptedOutput(Output output, Handed &handed)
{
    return [output, &handed]() -> std::unique_ptr<ToneStream> {
        ++handed.streams;
        if (output == Output::None)
            return nullptr;
        return std::make_unique<ScriptedStream>(output, handed);
    };
}

// A 16-bit mono WAV file as renderWav writes it.
struct Wav
{
    // The four tags as raw bytes, compared whole by the test.
    QByteArray riff, wave, fmt, dataTag;
    quint32 riffSize = 0, fmtSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
    quint16 audioFormat = 0, channels = 0, blockAlign = 0, bits = 0;
    QList<qint16> samples;
    qint64 fileSize = 0;
};

// Reads only the canonical 44-byte layout, with a 16-byte fmt chunk followed directly by the data
// chunk; it does not walk chunks. Returns false when the file cannot be opened or is shorter than
// 44 bytes; fileSize is set even then.
bool readWav(const QString &path, Wav &wav)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = file.readAll();
    wav.fileSize = all.size();
    if (all.size() < 44)
        return false;
    const char *p = all.constData();
    wav.riff = all.mid(0, 4);
    wav.riffSize = qFromLittleEndian<quint32>(p + 4);
    wav.wave = all.mid(8, 4);
    wav.fmt = all.mid(12, 4);
    wav.fmtSize = qFromLittleEndian<quint32>(p + 16);
    wav.audioFormat = qFromLittleEndian<quint16>(p + 20);
    wav.channels = qFromLittleEndian<quint16>(p + 22);
    wav.sampleRate = qFromLittleEndian<quint32>(p + 24);
    wav.byteRate = qFromLittleEndian<quint32>(p + 28);
    wav.blockAlign = qFromLittleEndian<quint16>(p + 32);
    wav.bits = qFromLittleEndian<quint16>(p + 34);
    wav.dataTag = all.mid(36, 4);
    wav.dataSize = qFromLittleEndian<quint32>(p + 40);
    // at + 1 < size drops an odd trailing byte rather than reading past the end.
    for (qsizetype at = 44; at + 1 < all.size(); at += 2)
        wav.samples.append(qFromLittleEndian<qint16>(p + at));
    return true;
}

} // namespace

class TestTonePlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void silentSequence_data();
    void silentSequence();
    void emptySequenceFinishesLater();
    void noCallbackIsAccepted();
    void playWhilePlayingIsIgnored();
    void finishedMayStartTheNextSignal();
    void destroyedWhilePlayingNeverFinishes();
    void defaultDeviceStillFinishes();
    void streamOutcomes_data();
    void streamOutcomes();
    void heardThroughASoundServer();

    void wavFile_data();
    void wavFile();
    void soxReadsTheTone_data();
    void soxReadsTheTone();
    void renderToneAtOtherRates_data();
    void renderToneAtOtherRates();
    void wavIntoAMissingFolderFails();
};

void TestTonePlayer::initTestCase()
{
    // Logs which sound server the device tests will reach; PULSE_SERVER decides it, otherwise
    // whatever the user's session provides.
    qInfo() << "sound server:"
            << (qEnvironmentVariableIsSet("PULSE_SERVER") ? qEnvironmentVariable("PULSE_SERVER")
                                                          : QStringLiteral("the user's own, if any"));
}

void TestTonePlayer::silentSequence_data()
{
    QTest::addColumn<QList<timing::ToneStep>>("steps");

    // Expected timing in each row comes from timing::signalLengthMs, so these rows test that the
    // player's timing agrees with it, whatever the row names say.
    QTest::newRow("two steps") << QList<timing::ToneStep>{makeStep(20, 600, 30), makeStep(10, 890, 40)};
    QTest::newRow("one tone") << QList<timing::ToneStep>{makeStep(0, 600, 60)};
    QTest::newRow("pause only") << QList<timing::ToneStep>{makeStep(60, 600, 0)};
    QTest::newRow("negatives count as nothing")
        << QList<timing::ToneStep>{makeStep(-50, 600, 40), makeStep(30, 890, -10)};
    QTest::newRow("inaudible frequencies still take their time")
        << QList<timing::ToneStep>{makeStep(0, 0, 30), makeStep(10, 40000, 30), makeStep(0, -5, 20)};
    QTest::newRow("many short steps") << QList<timing::ToneStep>{
        makeStep(5, 600, 5), makeStep(5, 600, 5), makeStep(5, 600, 5), makeStep(5, 600, 5), makeStep(5, 890, 20)};
}

// In silent mode play() must return before finished runs, finished must run once and no earlier
// than the signal length, and the player must already be idle inside the callback.
void TestTonePlayer::silentSequence()
{
    QFETCH(QList<timing::ToneStep>, steps);
    const int lengthMs = timing::signalLengthMs(steps);

    TonePlayer player(TonePlayer::Mode::Silent);
    Recorder recorder(player);
    recorder.play(steps);
    QVERIFY(player.isPlaying());
    QCOMPARE(recorder.calls(), 0); // never from inside play()

    // The 5000 ms on top of the signal length only absorbs slow machines; the lower bound is
    // checked separately just below.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.calls(), 1, lengthMs + 5000);
    QVERIFY2(
        recorder.outcome().finishedAfterMs >= lengthMs,
        qPrintable(QStringLiteral("finished after %1 ms of %2").arg(recorder.outcome().finishedAfterMs).arg(lengthMs)));
    QVERIFY(!recorder.outcome().playingWhenFinished);
    QVERIFY(!player.isPlaying());

    // The wait gives a second, wrongful callback time to show up.
    QTest::qWait(30);
    QCOMPARE(recorder.calls(), 1);
    QVERIFY(recorder.outcome().consistent);
}

// An empty list still finishes asynchronously, never from inside play().
void TestTonePlayer::emptySequenceFinishesLater()
{
    TonePlayer player(TonePlayer::Mode::Silent);
    Recorder recorder(player);
    recorder.play({});
    QVERIFY(player.isPlaying());
    QCOMPARE(recorder.calls(), 0);
    QTRY_COMPARE(recorder.calls(), 1);
    QVERIFY(!recorder.outcome().playingWhenFinished);
    QVERIFY(!player.isPlaying());
    QTest::qWait(20);
    QCOMPARE(recorder.calls(), 1);
}

void TestTonePlayer::noCallbackIsAccepted()
{
    TonePlayer player(TonePlayer::Mode::Silent);
    // An empty std::function as the callback; the test only expects the signal to end normally.
    player.play({makeStep(0, 600, 20)}, {});
    QVERIFY(player.isPlaying());
    QTRY_VERIFY(!player.isPlaying());
}

// A play() made while playing is dropped outright, not queued. The second recorder's callback must
// never run.
void TestTonePlayer::playWhilePlayingIsIgnored()
{
    const QList<timing::ToneStep> first{makeStep(0, 600, 40)};
    const QList<timing::ToneStep> second{makeStep(0, 890, 40), makeStep(0, 890, 40)};

    TonePlayer player(TonePlayer::Mode::Silent);
    Recorder firstRecorder(player);
    Recorder secondRecorder(player);
    firstRecorder.play(first);
    secondRecorder.play(second);
    QVERIFY(player.isPlaying());

    QTRY_COMPARE(firstRecorder.calls(), 1);
    QVERIFY(!player.isPlaying());
    // The ignored request would have ended by now had it been queued behind the first.
    QTest::qWait(timing::signalLengthMs(second) + 50);
    QCOMPARE(secondRecorder.calls(), 0);
    QCOMPARE(firstRecorder.calls(), 1);
    QVERIFY(!player.isPlaying());
}

// A new play() made from inside the finished callback must start a fresh signal. That needs the
// player to be idle before the callback runs, which the silent tests check through
// playingWhenFinished.
void TestTonePlayer::finishedMayStartTheNextSignal()
{
    const QList<timing::ToneStep> steps{makeStep(10, 600, 20)};
    const int lengthMs = timing::signalLengthMs(steps);

    TonePlayer player(TonePlayer::Mode::Silent);
    QElapsedTimer clock;
    int firstCalls = 0;
    int secondCalls = 0;
    qint64 secondAfterMs = -1;
    clock.start();
    player.play(steps, [&] {
        ++firstCalls;
        player.play(steps, [&] {
            ++secondCalls;
            secondAfterMs = clock.elapsed();
        });
        // A failure here returns only from the lambda; QTest still records it against the test.
        QVERIFY(player.isPlaying());
    });
    QTRY_COMPARE(secondCalls, 1);
    QCOMPARE(firstCalls, 1);
    // The second signal starts only after the first has ended, so it cannot finish before two
    // lengths have passed.
    QVERIFY(secondAfterMs >= 2 * lengthMs);
    QVERIFY(!player.isPlaying());
}

void TestTonePlayer::destroyedWhilePlayingNeverFinishes()
{
    int calls = 0;
    {
        TonePlayer player(TonePlayer::Mode::Silent);
        // The 20 ms tone is still playing when the player goes out of scope after 5 ms.
        player.play({makeStep(0, 600, 20)}, [&calls] { ++calls; });
        QTest::qWait(5);
    }
    // 60 ms is well past the tone's end, so a callback that outlived the player would have run by
    // now.
    QTest::qWait(60);
    QCOMPARE(calls, 0);
}

void TestTonePlayer::defaultDeviceStillFinishes()
{
    // Where there is no output device (as on a machine without a sound server) the player times
    // the tones instead; where there is one, the tones sound and it finishes all the same.
    const QList<timing::ToneStep> steps{makeStep(0, 600, 40), makeStep(20, 890, 40)};
    const int lengthMs = timing::signalLengthMs(steps);

    // Default mode, so this runs against whatever output device the machine has, or none.
    TonePlayer player;
    Recorder recorder(player);
    recorder.play(steps);
    QVERIFY(player.isPlaying());
    QCOMPARE(recorder.calls(), 0);
    // Each step may end up to LateMarginMs late on a real device, so the timeout grows by that
    // margin per step.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.calls(), 1, lengthMs + int(steps.size()) * TonePlayer::LateMarginMs + 5000);
    QVERIFY(recorder.outcome().finishedAfterMs >= lengthMs);
    QVERIFY(!player.isPlaying());
    QTest::qWait(30);
    QCOMPARE(recorder.calls(), 1);
    QVERIFY(recorder.outcome().consistent);
}

void TestTonePlayer::streamOutcomes_data()
{
    QTest::addColumn<Output>("output");
    // Only two tones are played, so these counts are per signal, not per step.
    QTest::addColumn<int>("streams");          // streams the player asks for over the signal
    QTest::addColumn<int>("lateMsPerTone");    // how long after its length each tone ends at the least
    QTest::addColumn<int>("heard");            // tones the window is told were heard
    QTest::addColumn<QStringList>("failures"); // what the window is told of the output failing

    // Two tones; once an output fails, the rest of the signal is timed without asking it again.
    // The window hears of every tone not heard, with the reason.
    QTest::newRow("plays in time") << Output::PlaysInTime << 2 << 0 << 2 << QStringList();
    const QString stalled = QStringLiteral("the sound output did not play the tone in time");
    QTest::newRow("stalls, each tone given up after the margin")
        << Output::Stalls << 2 << TonePlayer::LateMarginMs << 0 << QStringList{stalled, stalled};
    QTest::newRow("fails while sounding") << Output::FailsAtOnce << 1 << 0 << 0 << QStringList{"the device went away"};
    QTest::newRow("will not start") << Output::WillNotStart << 1 << 0 << 0
                                    << QStringList{"the sound output did not start"};
    QTest::newRow("no output at all") << Output::None << 1 << 0 << 0 << QStringList{"there is no sound output"};
}

// Two tones, 60 ms and then 80 ms after a 30 ms pause, played through each scripted output.
void TestTonePlayer::streamOutcomes()
{
    QFETCH(Output, output);
    QFETCH(int, streams);
    QFETCH(int, lateMsPerTone);
    QFETCH(int, heard);
    QFETCH(QStringList, failures);
    const QList<timing::ToneStep> steps{makeStep(0, 600, 60), makeStep(30, 890, 80)};
    const int lengthMs = timing::signalLengthMs(steps);

    Handed handed;
    TonePlayer player(scriptedOutput(output, handed));
    int heardTones = 0;
    QStringList told;
    connect(&player, &TonePlayer::toneHeard, this, [&heardTones] { ++heardTones; });
    connect(&player, &TonePlayer::outputFailed, this, [&told](const QString &problem) { told << problem; });
    Recorder recorder(player);
    recorder.play(steps);
    // The timeout allows both tones to run into LateMarginMs, as a stalling output does.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.calls(), 1, lengthMs + 2 * TonePlayer::LateMarginMs + 5000);
    QVERIFY(recorder.outcome().consistent);
    // For Stalls, each tone waits LateMarginMs before it is given up, so finished comes no earlier
    // than lengthMs + 2 * LateMarginMs; the other rows only require lengthMs.
    const qint64 earliestMs = lengthMs + 2 * lateMsPerTone;
    QVERIFY2(recorder.outcome().finishedAfterMs >= earliestMs,
             qPrintable(QStringLiteral("finished after %1 ms").arg(recorder.outcome().finishedAfterMs)));
    QCOMPARE(handed.streams, streams);

    // Each tone is handed over whole, followed by its tail of silence.
    const QList<qsizetype> expectedBytes{TonePlayer::renderTone(TonePlayer::SampleRate, 600, 60, 100).size(),
                                         TonePlayer::renderTone(TonePlayer::SampleRate, 890, 80, 100).size()};
    // With Output::None the factory was asked once but no stream existed, so nothing was handed.
    const qsizetype handedTones = output == Output::None ? 0 : streams;
    // For example, FailsAtOnce asks for one stream, so only the first tone's byte count is
    // expected.
    QCOMPARE(handed.sampleBytes, expectedBytes.mid(0, handedTones));
    QCOMPARE(heardTones, heard);
    QCOMPARE(told, failures);
}

void TestTonePlayer::heardThroughASoundServer()
{
    // The test runs its own sound server and skips, with the reason, when that cannot start.
    PrivateSoundServer server;
    if (!server.isRunning())
        QSKIP(qPrintable(QStringLiteral("no sound server of the test's own: ") + server.problem()));
    OutputListener listener;
    QVERIFY(listener.isListening());

    const QList<timing::ToneStep> steps{makeStep(0, 600, 300)};
    TonePlayer player;
    Recorder recorder(player);
    recorder.play(steps);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.calls(), 1, 300 + TonePlayer::LateMarginMs + 5000);
    QVERIFY(recorder.outcome().finishedAfterMs >= 300);
    // Waits until the listener has heard anything at all, then gives it 100 ms more to receive the
    // rest.
    QTRY_VERIFY(listener.firstHeardNs() >= 0);
    QTest::qWait(100);

    // What was heard is the tone: 600 rises through zero a second, for about its length.
    const QByteArray heard = listener.stop();
    // Reads the captured bytes as native 16-bit samples.
    const auto *samples = reinterpret_cast<const qint16 *>(heard.constData());
    int rises = 0;
    qsizetype lastRise = 0;
    // A rise is a step from a negative sample to a non-negative one; lastRise is the index of the
    // last one.
    for (qsizetype i = 1; i < heard.size() / qsizetype(sizeof(qint16)); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) {
            ++rises;
            lastRise = i;
        }
    }
    // Seconds are counted from the start of the returned buffer up to the last rise. A 300 ms tone
    // at 600 Hz gives about 180 rises over 0.3 s, so rises / seconds ≈ 600 must fall within 12,
    // which is 2 %.
    const double seconds = double(lastRise) / OutputListener::SampleRate;
    QVERIFY2(std::abs(seconds - 0.3) < 0.02, qPrintable(QString::number(seconds)));
    QVERIFY2(std::abs(rises / seconds - 600) < 12, qPrintable(QString::number(rises / seconds)));
}

void TestTonePlayer::wavFile_data()
{
    QTest::addColumn<timing::ToneStep>("step");

    QTest::newRow("ready tone") << makeStep(0, 600, 400);
    QTest::newRow("go tone") << makeStep(0, 890, 1000);
    QTest::newRow("pause before the tone") << makeStep(500, 600, 400);
    QTest::newRow("short tone") << makeStep(0, 1000, 7);
    QTest::newRow("no tone at all") << makeStep(30, 600, 0);
    QTest::newRow("negative pause") << makeStep(-40, 890, 50);
}

// Expected sample counts clamp negatives to zero and round. For example, at a rate of 48000, a 500
// ms pause is qRound(500 * 48000 / 1000.0) = 24000 samples.
void TestTonePlayer::wavFile()
{
    QFETCH(timing::ToneStep, step);
    const int rate = TonePlayer::SampleRate;
    const int pauseSamples = qRound(qMax(0, step.pauseMs) * rate / 1000.0);
    const int toneSamples = qRound(qMax(0, step.durationMs) * rate / 1000.0);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QString error;
    QVERIFY2(TonePlayer::renderWav(step, path, error), qPrintable(error));

    Wav wav;
    QVERIFY(readWav(path, wav));
    QCOMPARE(wav.riff, QByteArray("RIFF"));
    QCOMPARE(wav.wave, QByteArray("WAVE"));
    QCOMPARE(wav.fmt, QByteArray("fmt "));
    QCOMPARE(wav.dataTag, QByteArray("data"));
    QCOMPARE(wav.fmtSize, quint32(16));
    QCOMPARE(wav.audioFormat, quint16(1));
    QCOMPARE(wav.channels, quint16(1));
    QCOMPARE(wav.sampleRate, quint32(rate));
    QCOMPARE(wav.byteRate, quint32(rate * 2));
    QCOMPARE(wav.blockAlign, quint16(2));
    QCOMPARE(wav.bits, quint16(16));
    // Two bytes per sample, since the file is 16-bit mono.
    QCOMPARE(wav.dataSize, quint32((pauseSamples + toneSamples) * 2));
    // The RIFF size excludes the first 8 bytes ("RIFF" and the size field), hence 44 - 8 = 36 plus
    // the data.
    QCOMPARE(wav.riffSize, quint32(36 + wav.dataSize));
    QCOMPARE(wav.fileSize, qint64(44 + wav.dataSize));
    QCOMPARE(wav.samples.size(), pauseSamples + toneSamples);

    for (int i = 0; i < pauseSamples; ++i)
        QCOMPARE(wav.samples.at(i), qint16(0));
    if (toneSamples == 0)
        return;

    // Faded in and out: it starts and ends at silence, with no step to click.
    QCOMPARE(wav.samples.at(pauseSamples), qint16(0));
    // The last sample is allowed up to 100 in magnitude rather than exactly zero, since the
    // fade-out may not land on zero.
    QVERIFY(qAbs(wav.samples.last()) < 100);
    int peak = 0;
    int largestStep = 0;
    int upwardCrossings = 0;
    // Only the tone part is scanned; the pause was already checked to be all zeros.
    for (int i = pauseSamples; i < wav.samples.size(); ++i) {
        peak = qMax(peak, qAbs(int(wav.samples.at(i))));
        if (i > pauseSamples) {
            const int before = wav.samples.at(i - 1);
            const int now = wav.samples.at(i);
            largestStep = qMax(largestStep, qAbs(now - before));
            if (before < 0 && now >= 0)
                ++upwardCrossings;
        }
    }
    // A sine of amplitude A moves at most 2*pi*f/rate*A from one sample to the next; the fades
    // add a little to that. Anything more is a jump that would click.
    const double sineStep = 2 * 3.14159265 * step.frequencyHz / rate * peak;
    // Allows 15 % plus one count over the pure sine step. For example, 600 Hz at 48000 with peak
    // 16000 gives a sine step of about 1256.6, so the limit is ceil(1445.1) + 1 = 1447.
    QVERIFY2(largestStep <= int(std::ceil(sineStep * 1.15)) + 1,
             qPrintable(QStringLiteral("step %1, sine step %2").arg(largestStep).arg(sineStep)));
    // Tones under 50 ms, such as the 7 ms row, are left out of the amplitude and cycle checks.
    if (step.durationMs >= 50) {
        // The peak must lie strictly between a third and two thirds of full scale.
        QVERIFY2(peak > 32767 / 3 && peak < 32767 * 2 / 3, qPrintable(QString::number(peak)));
        // Integer arithmetic: 600 Hz for 400 ms gives 240 cycles, and the count of upward
        // crossings may differ by one.
        const int cycles = step.frequencyHz * step.durationMs / 1000;
        QVERIFY2(qAbs(upwardCrossings - cycles) <= 1,
                 qPrintable(QStringLiteral("%1 cycles, expected %2").arg(upwardCrossings).arg(cycles)));
    }
}

void TestTonePlayer::soxReadsTheTone_data()
{
    QTest::addColumn<timing::ToneStep>("step");

    QTest::newRow("ready tone") << makeStep(0, 600, 400);
    QTest::newRow("go tone") << makeStep(0, 890, 1000);
    QTest::newRow("pause before the tone") << makeStep(500, 600, 400);
}

// Checks the rendered WAV with an outside reader, sox, and skips when sox is not on the PATH.
void TestTonePlayer::soxReadsTheTone()
{
    QFETCH(timing::ToneStep, step);
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        QSKIP("sox is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QString error;
    QVERIFY2(TonePlayer::renderWav(step, path, error), qPrintable(error));

    QProcess process;
    // "-n" sends the output nowhere, and the "stat" effect prints an analysis of the input.
    process.start(sox, {path, QStringLiteral("-n"), QStringLiteral("stat")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    // sox writes the stat report to standard error, not standard output.
    const QString report = QString::fromLocal8Bit(process.readAllStandardError());

    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("Length \\(seconds\\):\\s*([0-9.]+)")).match(report);
    const QRegularExpressionMatch frequency =
        QRegularExpression(QStringLiteral("Rough\\s+frequency:\\s*([0-9.]+)")).match(report);
    QVERIFY2(length.hasMatch(), qPrintable(report));
    QVERIFY2(frequency.hasMatch(), qPrintable(report));

    const double seconds = length.captured(1).toDouble();
    const double hertz = frequency.captured(1).toDouble();
    // The duration is not clamped here, as no row has a negative duration.
    const double expectedSeconds = (qMax(0, step.pauseMs) + step.durationMs) / 1000.0;
    // The length must match within 1 ms, and the rough frequency within 2 %.
    QVERIFY2(std::abs(seconds - expectedSeconds) <= 0.001, qPrintable(report));
    QVERIFY2(std::abs(hertz - step.frequencyHz) <= step.frequencyHz * 0.02, qPrintable(report));
}

void TestTonePlayer::renderToneAtOtherRates_data()
{
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("frequencyHz");
    QTest::addColumn<bool>("audible");

    QTest::newRow("44.1 kHz") << 44100 << 600 << true;
    QTest::newRow("48 kHz") << 48000 << 890 << true;
    QTest::newRow("8 kHz") << 8000 << 600 << true;
    // 4000 Hz is half of 8000, the highest frequency that rate can carry, and the test expects it
    // to render as silence.
    QTest::newRow("above what the rate carries") << 8000 << 4000 << false;
}

// renderTone must work at any sample rate. For example, at 8000 Hz, 100 ms of tone and a 20 ms
// tail make 120 * 8000 / 1000 = 960 frames, or 1920 bytes, of which the first 800 frames are tone.
void TestTonePlayer::renderToneAtOtherRates()
{
    QFETCH(int, sampleRate);
    QFETCH(int, frequencyHz);
    QFETCH(bool, audible);
    const int durationMs = 100;
    const int tailMs = 20;

    const QByteArray pcm = TonePlayer::renderTone(sampleRate, frequencyHz, durationMs, tailMs);
    const qsizetype frames = qsizetype(durationMs + tailMs) * sampleRate / 1000;
    QCOMPARE(pcm.size(), frames * qsizetype(sizeof(qint16)));

    // The tail is silence; the tone reaches about half scale, with as many crossings of zero as
    // its frequency makes.
    const qsizetype toneFrames = qsizetype(durationMs) * sampleRate / 1000;
    double peak = 0;
    int rises = 0;
    qint16 previous = 0;
    for (qsizetype f = 0; f < frames; ++f) {
        // Reads the sample as native 16-bit, without assuming the buffer is aligned.
        const qint16 sample = qFromUnaligned<qint16>(pcm.constData() + f * qsizetype(sizeof(qint16)));
        if (f >= toneFrames)
            QCOMPARE(sample, qint16(0));
        // The peak is measured as a fraction of full scale, so the 0.4 to 0.6 window below means
        // about half scale.
        peak = qMax(peak, std::abs(sample) / 32767.0);
        if (previous < 0 && sample >= 0)
            ++rises;
        previous = sample;
    }
    if (!audible) {
        // An inaudible frequency must leave every sample at exactly zero.
        QCOMPARE(peak, 0.0);
        return;
    }
    QVERIFY2(peak > 0.4 && peak < 0.6, qPrintable(QString::number(peak)));
    // For example, 600 Hz for 100 ms must give 60 rises, give or take one.
    QVERIFY2(std::abs(rises - frequencyHz * durationMs / 1000) <= 1, qPrintable(QString::number(rises)));
}

void TestTonePlayer::wavIntoAMissingFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder does not exist inside the fresh temporary directory.
    const QString path = dir.filePath(QStringLiteral("missing-folder/tone.wav"));
    QString error;
    // renderWav must fail, say why in error, and leave no file behind.
    QVERIFY(!TonePlayer::renderWav(makeStep(0, 600, 400), path, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestTonePlayer)
#include "tst_toneplayer.moc"
