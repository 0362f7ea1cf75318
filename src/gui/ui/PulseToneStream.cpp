#include "gui/ui/PulseToneStream.h"

#include "gui/ui/TonePlayer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <thread>

struct PulseToneStream::Progress
{
    std::atomic<qint64> playedUSecs{0};
    QString problem; // written by the thread before it sets failed, read only after
    std::atomic<bool> failed{false};
    std::atomic<bool> stopped{false};

    void fail(const char *what, int error)
    {
        problem = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(pa_strerror(error)));
        qWarning("PulseToneStream: %s", qPrintable(problem));
        failed = true;
    }
};

namespace {

// How much the thread writes at a time, and so how soon it notices that it is to stop.
constexpr int SliceMs = 10;

qint64 bytesToUSecs(qint64 bytes)
{
    return bytes / qint64(sizeof(qint16)) * 1'000'000 / TonePlayer::SampleRate;
}

void sound(const QByteArray samples, const std::shared_ptr<PulseToneStream::Progress> progress)
{
    if (progress->stopped)
        return;
    const pa_sample_spec format{PA_SAMPLE_S16NE, quint32(TonePlayer::SampleRate), 1};
    pa_buffer_attr buffer;
    buffer.maxlength = quint32(-1);
    buffer.tlength = quint32(pa_usec_to_bytes(PulseToneStream::BufferMs * 1000, &format));
    // Sounding starts with the first slice, so the tone is heard as soon as it is written.
    buffer.prebuf = quint32(pa_usec_to_bytes(SliceMs * 1000, &format));
    buffer.minreq = buffer.prebuf;
    buffer.fragsize = quint32(-1);

    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Quillfen Event Control", PA_STREAM_PLAYBACK, nullptr, "Start signal",
                                      &format, nullptr, &buffer, &error);
    if (!stream) {
        progress->fail("no sound server", error);
        return;
    }
    const qsizetype slice = qsizetype(pa_usec_to_bytes(SliceMs * 1000, &format));
    qsizetype written = 0;
    bool ok = true;
    while (ok && written < samples.size() && !progress->stopped) {
        const qsizetype size = std::min(slice, samples.size() - written);
        ok = pa_simple_write(stream, samples.constData() + written, size_t(size), &error) >= 0;
        written += size;
        const pa_usec_t ahead = pa_simple_get_latency(stream, &error);
        if (ok && ahead != pa_usec_t(-1))
            progress->playedUSecs = std::max<qint64>(0, bytesToUSecs(written) - qint64(ahead));
    }
    if (ok && !progress->stopped) {
        ok = pa_simple_drain(stream, &error) >= 0;
        if (ok)
            progress->playedUSecs = bytesToUSecs(samples.size());
    }
    if (!ok)
        progress->fail("the sound server stopped playing", error);
    pa_simple_free(stream);
}

} // namespace

PulseToneStream::PulseToneStream() : m_progress(std::make_shared<Progress>()) {}

PulseToneStream::~PulseToneStream()
{
    m_progress->stopped = true;
}

bool PulseToneStream::start(QByteArray samples)
{
    try {
        std::thread(sound, std::move(samples), m_progress).detach();
    } catch (const std::system_error &) {
        return false;
    }
    return true;
}

qint64 PulseToneStream::playedUSecs() const
{
    return m_progress->playedUSecs;
}

bool PulseToneStream::failed() const
{
    return m_progress->failed;
}

QString PulseToneStream::problem() const
{
    return m_progress->failed ? m_progress->problem : QString();
}

std::unique_ptr<ToneStream> makeSystemToneStream()
{
    return std::make_unique<PulseToneStream>();
}
