#include "timing/StartSignal.h"
#include "ui/TonePlayer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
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

ToneStep makeStep(int pauseMs, int frequencyHz, int durationMs)
{
    ToneStep s;
    s.pauseMs = pauseMs;
    s.frequencyHz = frequencyHz;
    s.durationMs = durationMs;
    return s;
}

// What one play() reported back.
struct Outcome
{
    int calls = 0;
    qint64 finishedAfterMs = -1;
    bool playingWhenFinished = true;
    bool consistent = true; // isPlaying() agreed with "not yet finished" at every check
};

// Plays steps and records when finished ran, and whether isPlaying() told the truth meanwhile.
class Recorder
{
public:
    Recorder(TonePlayer &player) : m_player(player)
    {
        m_watch.setInterval(1);
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            if (m_player.isPlaying() != (m_outcome->calls == 0))
                m_outcome->consistent = false;
        });
    }

    void play(const QList<ToneStep> &steps)
    {
        m_clock.start();
        m_watch.start();
        m_player.play(steps, [this, outcome = m_outcome] {
            ++outcome->calls;
            outcome->finishedAfterMs = m_clock.elapsed();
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

// A 16-bit mono WAV file as renderWav writes it.
struct Wav
{
    QByteArray riff, wave, fmt, dataTag;
    quint32 riffSize = 0, fmtSize = 0, sampleRate = 0, byteRate = 0, dataSize = 0;
    quint16 audioFormat = 0, channels = 0, blockAlign = 0, bits = 0;
    QList<qint16> samples;
    qint64 fileSize = 0;
};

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

    void wavFile_data();
    void wavFile();
    void soxReadsTheTone_data();
    void soxReadsTheTone();
    void renderToneInOtherFormats_data();
    void renderToneInOtherFormats();
    void wavIntoAMissingFolderFails();
};

void TestTonePlayer::initTestCase()
{
    qInfo() << "default audio output:"
            << (QMediaDevices::defaultAudioOutput().isNull() ? QStringLiteral("none, tones are timed silently")
                                                             : QMediaDevices::defaultAudioOutput().description());
}

void TestTonePlayer::silentSequence_data()
{
    QTest::addColumn<QList<ToneStep>>("steps");

    QTest::newRow("two steps") << QList<ToneStep>{makeStep(20, 600, 30), makeStep(10, 890, 40)};
    QTest::newRow("one tone") << QList<ToneStep>{makeStep(0, 600, 60)};
    QTest::newRow("pause only") << QList<ToneStep>{makeStep(60, 600, 0)};
    QTest::newRow("negatives count as nothing") << QList<ToneStep>{makeStep(-50, 600, 40), makeStep(30, 890, -10)};
    QTest::newRow("inaudible frequencies still take their time")
        << QList<ToneStep>{makeStep(0, 0, 30), makeStep(10, 40000, 30), makeStep(0, -5, 20)};
    QTest::newRow("many short steps") << QList<ToneStep>{makeStep(5, 600, 5), makeStep(5, 600, 5), makeStep(5, 600, 5),
                                                         makeStep(5, 600, 5), makeStep(5, 890, 20)};
}

void TestTonePlayer::silentSequence()
{
    QFETCH(QList<ToneStep>, steps);
    const int lengthMs = signalLengthMs(steps);

    TonePlayer player(TonePlayer::Mode::Silent);
    Recorder recorder(player);
    recorder.play(steps);
    QVERIFY(player.isPlaying());
    QCOMPARE(recorder.calls(), 0); // never from inside play()

    QTRY_COMPARE_WITH_TIMEOUT(recorder.calls(), 1, lengthMs + 5000);
    QVERIFY2(
        recorder.outcome().finishedAfterMs >= lengthMs,
        qPrintable(QStringLiteral("finished after %1 ms of %2").arg(recorder.outcome().finishedAfterMs).arg(lengthMs)));
    QVERIFY(!recorder.outcome().playingWhenFinished);
    QVERIFY(!player.isPlaying());

    QTest::qWait(30);
    QCOMPARE(recorder.calls(), 1);
    QVERIFY(recorder.outcome().consistent);
}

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
    player.play({makeStep(0, 600, 20)}, {});
    QVERIFY(player.isPlaying());
    QTRY_VERIFY(!player.isPlaying());
}

void TestTonePlayer::playWhilePlayingIsIgnored()
{
    const QList<ToneStep> first{makeStep(0, 600, 40)};
    const QList<ToneStep> second{makeStep(0, 890, 40), makeStep(0, 890, 40)};

    TonePlayer player(TonePlayer::Mode::Silent);
    Recorder firstRecorder(player);
    Recorder secondRecorder(player);
    firstRecorder.play(first);
    secondRecorder.play(second);
    QVERIFY(player.isPlaying());

    QTRY_COMPARE(firstRecorder.calls(), 1);
    QVERIFY(!player.isPlaying());
    // The ignored request would have ended by now had it been queued behind the first.
    QTest::qWait(signalLengthMs(second) + 50);
    QCOMPARE(secondRecorder.calls(), 0);
    QCOMPARE(firstRecorder.calls(), 1);
    QVERIFY(!player.isPlaying());
}

void TestTonePlayer::finishedMayStartTheNextSignal()
{
    const QList<ToneStep> steps{makeStep(10, 600, 20)};
    const int lengthMs = signalLengthMs(steps);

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
        QVERIFY(player.isPlaying());
    });
    QTRY_COMPARE(secondCalls, 1);
    QCOMPARE(firstCalls, 1);
    QVERIFY(secondAfterMs >= 2 * lengthMs);
    QVERIFY(!player.isPlaying());
}

void TestTonePlayer::destroyedWhilePlayingNeverFinishes()
{
    int calls = 0;
    {
        TonePlayer player(TonePlayer::Mode::Silent);
        player.play({makeStep(0, 600, 20)}, [&calls] { ++calls; });
        QTest::qWait(5);
    }
    QTest::qWait(60);
    QCOMPARE(calls, 0);
}

void TestTonePlayer::defaultDeviceStillFinishes()
{
    // Where there is no output device (as on a machine without a sound server) the player times
    // the tones instead; where there is one, the tones sound and it finishes all the same.
    const QList<ToneStep> steps{makeStep(0, 600, 40), makeStep(20, 890, 40)};
    const int lengthMs = signalLengthMs(steps);

    TonePlayer player;
    Recorder recorder(player);
    recorder.play(steps);
    QVERIFY(player.isPlaying());
    QCOMPARE(recorder.calls(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.calls(), 1, lengthMs + int(steps.size()) * TonePlayer::LateMarginMs + 5000);
    QVERIFY(recorder.outcome().finishedAfterMs >= lengthMs);
    QVERIFY(!player.isPlaying());
    QTest::qWait(30);
    QCOMPARE(recorder.calls(), 1);
    QVERIFY(recorder.outcome().consistent);
}

void TestTonePlayer::wavFile_data()
{
    QTest::addColumn<ToneStep>("step");

    QTest::newRow("ready tone") << makeStep(0, 600, 400);
    QTest::newRow("go tone") << makeStep(0, 890, 1000);
    QTest::newRow("pause before the tone") << makeStep(500, 600, 400);
    QTest::newRow("short tone") << makeStep(0, 1000, 7);
    QTest::newRow("no tone at all") << makeStep(30, 600, 0);
    QTest::newRow("negative pause") << makeStep(-40, 890, 50);
}

void TestTonePlayer::wavFile()
{
    QFETCH(ToneStep, step);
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
    QCOMPARE(wav.dataSize, quint32((pauseSamples + toneSamples) * 2));
    QCOMPARE(wav.riffSize, quint32(36 + wav.dataSize));
    QCOMPARE(wav.fileSize, qint64(44 + wav.dataSize));
    QCOMPARE(wav.samples.size(), pauseSamples + toneSamples);

    for (int i = 0; i < pauseSamples; ++i)
        QCOMPARE(wav.samples.at(i), qint16(0));
    if (toneSamples == 0)
        return;

    // Faded in and out: it starts and ends at silence, with no step to click.
    QCOMPARE(wav.samples.at(pauseSamples), qint16(0));
    QVERIFY(qAbs(wav.samples.last()) < 100);
    int peak = 0;
    int largestStep = 0;
    int upwardCrossings = 0;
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
    QVERIFY2(largestStep <= int(std::ceil(sineStep * 1.15)) + 1,
             qPrintable(QStringLiteral("step %1, sine step %2").arg(largestStep).arg(sineStep)));
    if (step.durationMs >= 50) {
        QVERIFY2(peak > 32767 / 3 && peak < 32767 * 2 / 3, qPrintable(QString::number(peak)));
        const int cycles = step.frequencyHz * step.durationMs / 1000;
        QVERIFY2(qAbs(upwardCrossings - cycles) <= 1,
                 qPrintable(QStringLiteral("%1 cycles, expected %2").arg(upwardCrossings).arg(cycles)));
    }
}

void TestTonePlayer::soxReadsTheTone_data()
{
    QTest::addColumn<ToneStep>("step");

    QTest::newRow("ready tone") << makeStep(0, 600, 400);
    QTest::newRow("go tone") << makeStep(0, 890, 1000);
    QTest::newRow("pause before the tone") << makeStep(500, 600, 400);
}

void TestTonePlayer::soxReadsTheTone()
{
    QFETCH(ToneStep, step);
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty())
        QSKIP("sox is not installed");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QString error;
    QVERIFY2(TonePlayer::renderWav(step, path, error), qPrintable(error));

    QProcess process;
    process.start(sox, {path, QStringLiteral("-n"), QStringLiteral("stat")});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    const QString report = QString::fromLocal8Bit(process.readAllStandardError());

    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("Length \\(seconds\\):\\s*([0-9.]+)")).match(report);
    const QRegularExpressionMatch frequency =
        QRegularExpression(QStringLiteral("Rough\\s+frequency:\\s*([0-9.]+)")).match(report);
    QVERIFY2(length.hasMatch(), qPrintable(report));
    QVERIFY2(frequency.hasMatch(), qPrintable(report));

    const double seconds = length.captured(1).toDouble();
    const double hertz = frequency.captured(1).toDouble();
    const double expectedSeconds = (qMax(0, step.pauseMs) + step.durationMs) / 1000.0;
    QVERIFY2(std::abs(seconds - expectedSeconds) <= 0.001, qPrintable(report));
    QVERIFY2(std::abs(hertz - step.frequencyHz) <= step.frequencyHz * 0.02, qPrintable(report));
}

void TestTonePlayer::renderToneInOtherFormats_data()
{
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QAudioFormat::SampleFormat>("sampleFormat");
    QTest::addColumn<int>("frequencyHz");

    QTest::newRow("16-bit mono") << 44100 << 1 << QAudioFormat::Int16 << 600;
    QTest::newRow("16-bit stereo 48 kHz") << 48000 << 2 << QAudioFormat::Int16 << 890;
    QTest::newRow("float stereo") << 48000 << 2 << QAudioFormat::Float << 600;
    QTest::newRow("32-bit mono") << 22050 << 1 << QAudioFormat::Int32 << 890;
    QTest::newRow("8-bit mono") << 8000 << 1 << QAudioFormat::UInt8 << 600;
}

void TestTonePlayer::renderToneInOtherFormats()
{
    QFETCH(int, sampleRate);
    QFETCH(int, channels);
    QFETCH(QAudioFormat::SampleFormat, sampleFormat);
    QFETCH(int, frequencyHz);

    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(sampleFormat);
    const int durationMs = 100;
    const int tailMs = 20;

    const QByteArray pcm = TonePlayer::renderTone(format, frequencyHz, durationMs, tailMs);
    const qsizetype frames = qsizetype(durationMs + tailMs) * sampleRate / 1000;
    QCOMPARE(pcm.size(), frames * format.bytesPerFrame());

    // Every channel carries the same tone; the tail is silence; the tone reaches about half scale.
    const double silence = sampleFormat == QAudioFormat::UInt8 ? 128.0 : 0.0;
    const double fullScale = sampleFormat == QAudioFormat::UInt8   ? 127.0
                             : sampleFormat == QAudioFormat::Int16 ? 32767.0
                             : sampleFormat == QAudioFormat::Int32 ? 2147483647.0
                                                                   : 1.0;
    auto sampleAt = [&](qsizetype frame, int channel) {
        const char *at = pcm.constData() + frame * format.bytesPerFrame() + channel * format.bytesPerSample();
        switch (sampleFormat) {
        case QAudioFormat::UInt8:
            return double(*reinterpret_cast<const quint8 *>(at));
        case QAudioFormat::Int16:
            return double(qFromUnaligned<qint16>(at));
        case QAudioFormat::Int32:
            return double(qFromUnaligned<qint32>(at));
        default:
            return double(qFromUnaligned<float>(at));
        }
    };
    const qsizetype toneFrames = qsizetype(durationMs) * sampleRate / 1000;
    double peak = 0;
    for (qsizetype f = 0; f < frames; ++f) {
        const double first = sampleAt(f, 0);
        for (int c = 1; c < channels; ++c)
            QCOMPARE(sampleAt(f, c), first);
        if (f >= toneFrames)
            QCOMPARE(first, silence);
        peak = qMax(peak, std::abs(first - silence) / fullScale);
    }
    QVERIFY2(peak > 0.4 && peak < 0.6, qPrintable(QString::number(peak)));
}

void TestTonePlayer::wavIntoAMissingFolderFails()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("missing-folder/tone.wav"));
    QString error;
    QVERIFY(!TonePlayer::renderWav(makeStep(0, 600, 400), path, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(TestTonePlayer)
#include "tst_toneplayer.moc"
