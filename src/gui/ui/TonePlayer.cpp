#include "TonePlayer.h"

#include <QDataStream>
#include <QSaveFile>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;
// Peak level of a tone, of full scale: loud enough to hear across a start, with headroom.
constexpr double Amplitude = 0.5;
// How often a sounding tone is checked.
constexpr int PollMs = 5;
// Silence after each tone in the stream's samples, so that the played time can pass the tone's
// end even where an output holds back its last fragment; the stream is dropped once the tone has
// ended.
constexpr int TailMs = 100;

qint64 framesFor(int ms, qint64 sampleRate)
{
    return (qint64(std::max(0, ms)) * sampleRate + 500) / 1000;
}

ToneStreamFactory streamsFor(TonePlayer::Mode mode)
{
    if (mode == TonePlayer::Mode::Silent)
        return {};
    return makeSystemToneStream;
}

} // namespace

TonePlayer::TonePlayer(Mode mode, QObject *parent) : TonePlayer(streamsFor(mode), parent) {}

TonePlayer::TonePlayer(ToneStreamFactory makeStream, QObject *parent)
    : QObject(parent), m_makeStream(std::move(makeStream))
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
}

void TonePlayer::play(const QList<timing::ToneStep> &steps, std::function<void()> finished)
{
    if (m_playing)
        return;
    m_playing = true;
    m_steps = steps;
    m_finished = std::move(finished);
    m_index = -1;
    m_silenced = false;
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
    m_stream.reset();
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
    const timing::ToneStep &step = m_steps.at(m_index);
    m_phaseMs = std::max(0, step.durationMs);
    m_phaseClock.start();
    if (m_phaseMs > 0 && startStream(step))
        m_pollTimer.start();
    else
        waitRest();
}

void TonePlayer::poll()
{
    const qint64 elapsedMs = m_phaseClock.elapsed();
    // Ended once the output has played the whole tone and at least its length has passed here
    // (an output may count samples as played before they are heard), or when the output is so
    // late that it must have stalled.
    const bool played = m_stream && m_stream->playedUSecs() >= m_phaseMs * 1000 && elapsedMs >= m_phaseMs;
    if (played || elapsedMs >= m_phaseMs + LateMarginMs) {
        m_pollTimer.stop();
        // A stalled output is asked again for the next tone: it may have come back.
        if (played)
            emit toneHeard();
        else
            tellFailure(QStringLiteral("the sound output did not play the tone in time"));
        startStep();
        return;
    }
    if (!m_stream || m_stream->failed()) {
        // The output gave up while sounding: wait out the rest of the signal silently.
        m_pollTimer.stop();
        silence(QStringLiteral("the sound output failed"));
        waitRest();
    }
}

void TonePlayer::silence(const QString &otherwise)
{
    const QString problem = m_stream ? m_stream->problem() : QString();
    m_silenced = true;
    m_stream.reset();
    tellFailure(problem.isEmpty() ? otherwise : problem);
}

void TonePlayer::tellFailure(const QString &problem)
{
    qWarning("TonePlayer: %s; timing the signal instead", qPrintable(problem));
    emit outputFailed(problem);
}

bool TonePlayer::startStream(const timing::ToneStep &step)
{
    if (!m_makeStream || m_silenced || !isAudible(step.frequencyHz, SampleRate))
        return false;
    m_stream = m_makeStream();
    if (!m_stream) {
        silence(QStringLiteral("there is no sound output"));
        return false;
    }
    if (!m_stream->start(renderTone(SampleRate, step.frequencyHz, step.durationMs, TailMs))) {
        silence(QStringLiteral("the sound output did not start"));
        return false;
    }
    return true;
}

void TonePlayer::finish()
{
    m_waitTimer.stop();
    m_pollTimer.stop();
    m_stream.reset();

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

QByteArray TonePlayer::renderTone(int sampleRate, int frequencyHz, int durationMs, int tailMs)
{
    if (sampleRate <= 0)
        return {};
    const qint64 toneFrames = framesFor(durationMs, sampleRate);
    const qint64 allFrames = toneFrames + framesFor(tailMs, sampleRate);
    const qint64 fadeFrames = std::min(framesFor(FadeMs, sampleRate), toneFrames / 2);
    const bool audible = isAudible(frequencyHz, sampleRate);

    QByteArray data(qsizetype(allFrames * qint64(sizeof(qint16))), '\0');
    auto *samples = reinterpret_cast<qint16 *>(data.data());
    for (qint64 i = 0; audible && i < toneFrames; ++i) {
        // Whole cycles dropped in integers, so the phase stays exact however long the tone.
        const double phase = 2.0 * Pi * double((qint64(frequencyHz) * i) % sampleRate) / double(sampleRate);
        const qint64 fromEdge = std::min(i, toneFrames - 1 - i);
        const double envelope =
            fromEdge < fadeFrames ? 0.5 * (1.0 - std::cos(Pi * double(fromEdge) / double(fadeFrames))) : 1.0;
        samples[i] = qint16(qRound(Amplitude * envelope * std::sin(phase) * 32767.0));
    }
    return data;
}

bool TonePlayer::renderWav(const timing::ToneStep &step, const QString &path, QString &error)
{
    QByteArray pcm(qsizetype(framesFor(step.pauseMs, SampleRate) * qint64(sizeof(qint16))), '\0');
    pcm += renderTone(SampleRate, step.frequencyHz, step.durationMs);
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
    const quint16 channels = 1;
    const quint16 bytesPerFrame = sizeof(qint16);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + pcm.size());
    out.writeRawData("WAVE", 4);
    out.writeRawData("fmt ", 4);
    out << quint32(16) << quint16(1) << channels << quint32(SampleRate) << quint32(SampleRate * bytesPerFrame)
        << bytesPerFrame << quint16(bytesPerFrame * 8);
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
