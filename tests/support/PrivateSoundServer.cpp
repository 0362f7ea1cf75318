#include "PrivateSoundServer.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cstdlib>

namespace {

// Samples quieter than this are silence: the null output gives exact zeroes.
constexpr int HeardLevel = 300;
// How much the listener reads at a time.
constexpr int SliceMs = 2;

} // namespace

qint64 OutputListener::steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

PrivateSoundServer::PrivateSoundServer() : m_previousAddress(qgetenv("PULSE_SERVER"))
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        m_problem = QStringLiteral("pulseaudio is not installed");
        return;
    }
    const QString socket = m_runtime.filePath(QStringLiteral("native"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("HOME"), m_runtime.path());
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.start(program,
                   {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                    QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=") + socket,
                    QStringLiteral("--load=module-null-sink sink_name=nullsink"),
                    QStringLiteral("--load=module-always-sink")});
    if (!m_server.waitForStarted(5000)) {
        m_problem = m_server.errorString();
        return;
    }
    for (int waited = 0; !QFileInfo::exists(socket); waited += 20) {
        if (waited > 10000 || m_server.state() != QProcess::Running) {
            m_server.kill();
            m_server.waitForFinished(2000);
            m_problem = QString::fromLocal8Bit(m_server.readAll()).trimmed();
            if (m_problem.isEmpty())
                m_problem = QStringLiteral("the sound server did not open its socket");
            return;
        }
        QThread::msleep(20);
    }
    qputenv("PULSE_SERVER", QByteArray("unix:") + socket.toLocal8Bit());
}

PrivateSoundServer::~PrivateSoundServer()
{
    if (m_previousAddress.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", m_previousAddress);
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(2000);
        }
    }
}

OutputListener::OutputListener()
{
    m_thread = std::thread([this] { record(); });
    // Listening before anything is played: the thread has read its first slice, or failed.
    while (!m_listening && !m_stopped)
        QThread::msleep(1);
}

OutputListener::~OutputListener()
{
    stop();
}

QByteArray OutputListener::stop()
{
    m_stopped = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_heard;
}

void OutputListener::record()
{
    const pa_sample_spec format{PA_SAMPLE_S16NE, quint32(SampleRate), 1};
    pa_buffer_attr buffer;
    buffer.maxlength = quint32(-1);
    buffer.fragsize = quint32(pa_usec_to_bytes(SliceMs * 1000, &format));
    buffer.tlength = buffer.prebuf = buffer.minreq = quint32(-1);
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Quillfen tests", PA_STREAM_RECORD, "nullsink.monitor",
                                      "What the output plays", &format, nullptr, &buffer, &error);
    if (!stream) {
        qWarning("OutputListener: %s", pa_strerror(error));
        m_stopped = true;
        return;
    }
    QByteArray slice(qsizetype(buffer.fragsize), Qt::Uninitialized);
    const qint64 nsPerSample = 1'000'000'000 / SampleRate;
    while (!m_stopped) {
        if (pa_simple_read(stream, slice.data(), size_t(slice.size()), &error) < 0)
            break;
        const qint64 readNs = steadyNowNs();
        // The silent output renders in blocks of up to two seconds until a stream asks for less;
        // the first slice read back shows that it has turned to the listener's short ones.
        m_listening = true;
        if (m_firstHeardNs >= 0) {
            m_heard += slice;
            continue;
        }
        const auto *samples = reinterpret_cast<const qint16 *>(slice.constData());
        const qsizetype count = slice.size() / qsizetype(sizeof(qint16));
        for (qsizetype i = 0; i < count; ++i) {
            if (std::abs(samples[i]) < HeardLevel)
                continue;
            // The sample was played as long before this read as the samples after it in the slice
            // take. The server's own delay in handing the slice over is left in: the moment is the
            // latest the sound can have been heard.
            m_firstHeardNs = readNs - (count - i) * nsPerSample;
            m_heard = slice.mid(i * qsizetype(sizeof(qint16)));
            break;
        }
    }
    m_listening = false;
    pa_simple_free(stream);
}
