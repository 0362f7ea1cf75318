#include "TonePlayer.h"

#include <QAudioSink>
#include <QDataStream>
#include <QMediaDevices>
#include <QSaveFile>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Peak level of a tone, of full scale: loud enough to hear across a start, with headroom.
constexpr double Amplitude = 0.5;
// How often a sounding tone is checked.
constexpr int PollMs = 5;
// Silence after each tone in the sink's data, so that the played time can pass the tone's end
// even where a device holds back its last fragment; the sink is stopped once the tone has ended.
constexpr int TailMs = 100;

qint64 framesFor(int ms, qint64 sampleRate)
{
    return (qint64(std::max(0, ms)) * sampleRate + 500) / 1000;
}

// One sample of value v (-1 to 1) in the format's encoding, in the machine's byte order.
void writeSample(char *at, QAudioFormat::SampleFormat format, double v)
{
    switch (format) {
    case QAudioFormat::UInt8: {
        const quint8 s = quint8(qRound(128.0 + v * 127.0));
        std::memcpy(at, &s, sizeof s);
        break;
    }
    case QAudioFormat::Int16: {
        const qint16 s = qint16(qRound(v * 32767.0));
        std::memcpy(at, &s, sizeof s);
        break;
    }
    case QAudioFormat::Int32: {
        const qint32 s = qint32(qRound64(v * 2147483647.0));
        std::memcpy(at, &s, sizeof s);
        break;
    }
    case QAudioFormat::Float: {
        const float s = float(v);
        std::memcpy(at, &s, sizeof s);
        break;
    }
    default:
        break;
    }
}

QAudioFormat toneFormat()
{
    QAudioFormat format;
    format.setSampleRate(TonePlayer::SampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Our own format where the device takes it, otherwise whatever the device prefers; an invalid
// format when there is nothing usable.
QAudioFormat outputFormat(const QAudioDevice &device)
{
    const QAudioFormat wanted = toneFormat();
    if (device.isFormatSupported(wanted))
        return wanted;
    const QAudioFormat preferred = device.preferredFormat();
    if (preferred.sampleFormat() == QAudioFormat::Unknown || preferred.sampleRate() <= 0 ||
        preferred.channelCount() <= 0)
        return {};
    return preferred;
}

} // namespace

TonePlayer::TonePlayer(Mode mode, QObject *parent) : QObject(parent), m_mode(mode)
{
    m_waitTimer.setSingleShot(true);
    m_waitTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_waitTimer, &QTimer::timeout, this, &TonePlayer::waitOver);
    m_pollTimer.setInterval(PollMs);
    m_pollTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_pollTimer, &QTimer::timeout, this, &TonePlayer::poll);
}

TonePlayer::~TonePlayer()
{
    m_waitTimer.stop();
    m_pollTimer.stop();
    // Gone before m_pcm, which it reads from.
    stopSink();
}

void TonePlayer::play(const QList<ToneStep> &steps, std::function<void()> finished)
{
    if (m_playing)
        return;
    m_playing = true;
    m_steps = steps;
    m_finished = std::move(finished);
    m_index = -1;
    m_device = m_mode == Mode::Silent ? QAudioDevice() : QMediaDevices::defaultAudioOutput();
    // As though a tone before the first step had just ended: the first step starts from the
    // event loop, so nothing of the signal runs inside play().
    m_phase = Phase::Tone;
    wait(0);
}

void TonePlayer::wait(int ms)
{
    m_phaseMs = std::max(0, ms);
    m_phaseClock.start();
    waitRest();
}

void TonePlayer::waitRest()
{
    m_waitTimer.start(int(std::max<qint64>(0, m_phaseMs - m_phaseClock.elapsed())));
}

void TonePlayer::waitOver()
{
    // A timer should not fire early; should it, wait for the rest.
    if (m_phaseClock.elapsed() < m_phaseMs) {
        waitRest();
        return;
    }
    if (m_phase == Phase::Pause)
        startTone();
    else
        startStep();
}

void TonePlayer::startStep()
{
    stopSink();
    ++m_index;
    if (m_index >= m_steps.size()) {
        finish();
        return;
    }
    m_phase = Phase::Pause;
    const int pauseMs = std::max(0, m_steps.at(m_index).pauseMs);
    if (pauseMs > 0)
        wait(pauseMs);
    else
        startTone();
}

void TonePlayer::startTone()
{
    m_phase = Phase::Tone;
    const ToneStep &step = m_steps.at(m_index);
    m_phaseMs = std::max(0, step.durationMs);
    m_phaseClock.start();
    if (m_phaseMs > 0 && startSink(step))
        m_pollTimer.start();
    else
        waitRest();
}

void TonePlayer::poll()
{
    const qint64 elapsedMs = m_phaseClock.elapsed();
    // Ended once the device has played the whole tone and at least its length has passed here
    // (a device may count data as processed before it sounds), or when the device is so late
    // that it must have stalled.
    const bool played = m_sink && m_sink->processedUSecs() >= m_phaseMs * 1000 && elapsedMs >= m_phaseMs;
    if (played || elapsedMs >= m_phaseMs + LateMarginMs) {
        m_pollTimer.stop();
        startStep();
        return;
    }
    if (!m_sink || m_sink->state() == QAudio::StoppedState) {
        // The device gave up while sounding: wait out the rest of the tone silently.
        qWarning("TonePlayer: the audio output stopped (error %d); timing the tone instead",
                 m_sink ? int(m_sink->error()) : -1);
        m_pollTimer.stop();
        stopSink();
        waitRest();
    }
}

bool TonePlayer::startSink(const ToneStep &step)
{
    if (m_device.isNull())
        return false;
    if (!m_format.isValid()) {
        m_format = outputFormat(m_device);
        if (!m_format.isValid()) {
            m_device = QAudioDevice();
            return false;
        }
    }
    if (!isAudible(step.frequencyHz, m_format.sampleRate()))
        return false;
    m_pcm.setData(renderTone(m_format, step.frequencyHz, step.durationMs, TailMs));
    if (!m_pcm.open(QIODevice::ReadOnly))
        return false;
    // A new sink for every tone: a stopped and restarted sink has been seen to stop pulling
    // data part-way through the next tone.
    m_sink = new QAudioSink(m_device, m_format, this);
    m_sink->start(&m_pcm);
    if (m_sink->state() == QAudio::StoppedState || m_sink->error() != QAudio::NoError) {
        qWarning("TonePlayer: the audio output did not start (error %d); timing the tone instead",
                 int(m_sink->error()));
        stopSink();
        return false;
    }
    return true;
}

// Stops and drops the sink of the tone sounding, if any.
void TonePlayer::stopSink()
{
    if (m_sink && m_sink->state() != QAudio::StoppedState)
        m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
    if (m_pcm.isOpen())
        m_pcm.close();
}

void TonePlayer::finish()
{
    m_waitTimer.stop();
    m_pollTimer.stop();
    stopSink();
    m_device = QAudioDevice();
    m_format = QAudioFormat();
    m_pcm.setData(QByteArray());

    m_playing = false;
    m_phase = Phase::Idle;
    m_steps.clear();
    m_index = -1;
    // Taken out first: finished may start the next signal.
    const std::function<void()> finished = std::move(m_finished);
    m_finished = nullptr;
    if (finished)
        finished();
}

bool TonePlayer::isAudible(int frequencyHz, int sampleRate)
{
    return frequencyHz > 0 && qint64(frequencyHz) * 2 < sampleRate;
}

QByteArray TonePlayer::renderTone(const QAudioFormat &format, int frequencyHz, int durationMs, int tailMs)
{
    const qint64 rate = format.sampleRate();
    const int channels = format.channelCount();
    const int bytesPerSample = format.bytesPerSample();
    if (rate <= 0 || channels <= 0 || bytesPerSample <= 0)
        return {};

    const qint64 toneFrames = framesFor(durationMs, rate);
    const qint64 allFrames = toneFrames + framesFor(tailMs, rate);
    const qint64 fadeFrames = std::min(framesFor(FadeMs, rate), toneFrames / 2);
    const bool audible = isAudible(frequencyHz, int(rate));

    QByteArray data(qsizetype(allFrames * format.bytesPerFrame()), Qt::Uninitialized);
    char *at = data.data();
    for (qint64 i = 0; i < allFrames; ++i) {
        double v = 0.0;
        if (audible && i < toneFrames) {
            // Whole cycles dropped in integers, so the phase stays exact however long the tone.
            const double phase = 2.0 * Pi * double((qint64(frequencyHz) * i) % rate) / double(rate);
            const qint64 fromEdge = std::min(i, toneFrames - 1 - i);
            const double envelope =
                fromEdge < fadeFrames ? 0.5 * (1.0 - std::cos(Pi * double(fromEdge) / double(fadeFrames))) : 1.0;
            v = Amplitude * envelope * std::sin(phase);
        }
        for (int c = 0; c < channels; ++c) {
            writeSample(at, format.sampleFormat(), v);
            at += bytesPerSample;
        }
    }
    return data;
}

bool TonePlayer::renderWav(const ToneStep &step, const QString &path, QString &error)
{
    const QAudioFormat format = toneFormat();
    QByteArray pcm(qsizetype(framesFor(step.pauseMs, SampleRate) * format.bytesPerFrame()), '\0');
    pcm += renderTone(format, step.frequencyHz, step.durationMs);
    // WAV keeps its samples little-endian.
    if (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        qToLittleEndian<qint16>(pcm.constData(), pcm.size() / 2, pcm.data());

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint16 channels = quint16(format.channelCount());
    const quint16 bytesPerFrame = quint16(format.bytesPerFrame());
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << channels << quint32(SampleRate) << quint32(SampleRate * bytesPerFrame)
        << bytesPerFrame << quint16(format.bytesPerSample() * 8);
    out.writeRawData("data", 4);
    out << quint32(pcm.size());
    out.writeRawData(pcm.constData(), int(pcm.size()));
    if (out.status() != QDataStream::Ok) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
