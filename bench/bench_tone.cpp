// How soon a start signal's tone is heard through each way the program could sound it: the
// PulseAudio simple API the program uses, ALSA, and QtMultimedia's QAudioSink. Every way plays
// through the same TonePlayer, to a PulseAudio server of the benchmark's own with a silent output
// whose sound is read back; each runs in a fresh process, so its first tone pays for connecting
// and for loading whatever it loads on first use.
//
//   bench_tone              runs every way built in and prints the table
//   bench_tone <way>        one way, printing "<first ms> <median ms> <slowest ms>"

#include "PrivateSoundServer.h"
#include "gui/ui/PulseToneStream.h"
#include "gui/ui/TonePlayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

#ifdef QUILLFEN_BENCH_ALSA
#include <alsa/asoundlib.h>
#endif
#ifdef QUILLFEN_BENCH_QT_MULTIMEDIA
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#endif

namespace {

constexpr int Rounds = 15; // after the first tone, which is shown apart
constexpr int ToneMs = 200;

#ifdef QUILLFEN_BENCH_ALSA
// The same thread-per-tone shape as the program's PulseAudio stream, through ALSA's "default"
// device (which reaches the sound server through its PulseAudio plugin).
class AlsaToneStream final : public ToneStream
{
public:
    ~AlsaToneStream() override { m_progress->stopped = true; }

    bool start(QByteArray samples) override
    {
        std::thread([samples, progress = m_progress] { sound(samples, *progress); }).detach();
        return true;
    }
    qint64 playedUSecs() const override { return m_progress->playedUSecs; }
    bool failed() const override { return m_progress->failed; }

private:
    struct Progress
    {
        std::atomic<qint64> playedUSecs{0};
        std::atomic<bool> failed{false}, stopped{false};
    };

    static void sound(const QByteArray &samples, Progress &progress)
    {
        snd_pcm_t *pcm = nullptr;
        if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0 ||
            snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1, TonePlayer::SampleRate, 1,
                               PulseToneStream::BufferMs * 1000) < 0) {
            progress.failed = true;
            if (pcm)
                snd_pcm_close(pcm);
            return;
        }
        const auto *frames = reinterpret_cast<const qint16 *>(samples.constData());
        const snd_pcm_uframes_t all = snd_pcm_uframes_t(samples.size()) / sizeof(qint16);
        const snd_pcm_uframes_t slice = TonePlayer::SampleRate / 100;
        snd_pcm_uframes_t written = 0;
        while (written < all && !progress.stopped) {
            snd_pcm_sframes_t n = snd_pcm_writei(pcm, frames + written, std::min(slice, all - written));
            if (n < 0)
                n = snd_pcm_recover(pcm, int(n), 1);
            if (n < 0) {
                progress.failed = true;
                break;
            }
            written += snd_pcm_uframes_t(n);
            snd_pcm_sframes_t delay = 0;
            if (snd_pcm_delay(pcm, &delay) == 0)
                progress.playedUSecs = qint64(written - delay) * 1'000'000 / TonePlayer::SampleRate;
        }
        if (!progress.stopped && !progress.failed && snd_pcm_drain(pcm) == 0)
            progress.playedUSecs = qint64(all) * 1'000'000 / TonePlayer::SampleRate;
        snd_pcm_close(pcm);
    }

    std::shared_ptr<Progress> m_progress = std::make_shared<Progress>();
};
#endif

#ifdef QUILLFEN_BENCH_QT_MULTIMEDIA
// A tone as the program sounded it before: a QAudioSink on the default output, pulling from a
// buffer.
class QtToneStream final : public ToneStream
{
public:
    ~QtToneStream() override
    {
        if (m_sink)
            m_sink->stop();
    }

    bool start(QByteArray samples) override
    {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        QAudioFormat format;
        format.setSampleRate(TonePlayer::SampleRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (device.isNull() || !device.isFormatSupported(format))
            return false;
        m_buffer.setData(samples);
        m_buffer.open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->start(&m_buffer);
        return m_sink->state() != QAudio::StoppedState;
    }
    qint64 playedUSecs() const override { return m_sink ? m_sink->processedUSecs() : 0; }
    bool failed() const override { return !m_sink || m_sink->error() != QAudio::NoError; }

private:
    QBuffer m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
};
#endif

const std::map<QString, ToneStreamFactory> &ways()
{
    static const std::map<QString, ToneStreamFactory> all{
        {QStringLiteral("pulse"), [] { return std::make_unique<PulseToneStream>(); }},
#ifdef QUILLFEN_BENCH_ALSA
        {QStringLiteral("alsa"), [] { return std::make_unique<AlsaToneStream>(); }},
#endif
#ifdef QUILLFEN_BENCH_QT_MULTIMEDIA
        {QStringLiteral("qt"), [] { return std::make_unique<QtToneStream>(); }},
#endif
    };
    return all;
}

// Plays one tone after another and prints how long each took from play() to its first sound.
int measureOneWay(const QString &way)
{
    TonePlayer player(ways().at(way));
    QList<double> heardMs;
    for (int round = 0; round <= Rounds; ++round) {
        OutputListener listener;
        if (!listener.isListening())
            return 1;
        bool finished = false;
        const qint64 playedAt = OutputListener::steadyNowNs();
        player.play({timing::BleeperTone(600, ToneMs)}, [&finished] { finished = true; });
        if (!QTest::qWaitFor([&finished] { return finished; }, 5000) ||
            !QTest::qWaitFor([&listener] { return listener.firstHeardNs() >= 0; }, 1000))
            return 2;
        heardMs.append(double(listener.firstHeardNs() - playedAt) / 1e6);
        QTest::qWait(100);
    }
    const double first = heardMs.takeFirst();
    std::sort(heardMs.begin(), heardMs.end());
    std::printf("%.1f %.1f %.1f\n", first, heardMs.at(heardMs.size() / 2), heardMs.back());
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1)
        return measureOneWay(QString::fromLocal8Bit(argv[1]));

    PrivateSoundServer server;
    if (!server.isRunning()) {
        std::printf("no sound server of the benchmark's own: %s\n", qPrintable(server.problem()));
        return 0;
    }
    // ALSA's default device goes to the sound server, as on a desktop.
    QTemporaryDir home;
    QFile asoundrc(home.filePath(QStringLiteral(".asoundrc")));
    if (!asoundrc.open(QIODevice::WriteOnly) || asoundrc.write("pcm.!default { type pulse }\n") < 0)
        return 1;
    asoundrc.close();
    qputenv("HOME", home.path().toLocal8Bit());

    const std::map<QString, const char *> names{{QStringLiteral("pulse"), "PulseAudio simple API (the program)"},
                                                {QStringLiteral("alsa"), "ALSA, default device"},
                                                {QStringLiteral("qt"), "QtMultimedia QAudioSink"}};
    std::printf("%-38s %10s %12s %10s\n", "tone heard after play(), ms", "first", "median of 15", "slowest");
    for (const auto &[way, makeStream] : ways()) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {way});
        run.waitForFinished(120000);
        const QList<QByteArray> figures = run.readAllStandardOutput().simplified().split(' ');
        if (run.exitCode() != 0 || figures.size() != 3) {
            std::printf("%-38s failed (%d)\n", names.at(way), run.exitCode());
            continue;
        }
        std::printf("%-38s %10s %12s %10s\n", names.at(way), figures[0].constData(), figures[1].constData(),
                    figures[2].constData());
    }
    return 0;
}
