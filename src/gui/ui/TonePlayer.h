#pragma once

#include "timing/StartSignal.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QAudioSink;

// Sounds the start signal through the default audio output without blocking the window.
//
// Each step is a pause (a timer), then a tone: a sine wave with short fades at both ends, written
// through a QAudioSink. A tone has ended once the sink reports that its whole length has been
// played (processedUSecs(), polled every few milliseconds); the sink going idle only means the
// data was handed over. A tone never ends before its length has passed on the player's own clock
// either. Should the device stall, the tone counts as ended anyway LateMarginMs after its length,
// so a signal can never hang. Every tone gets a sink of its own, stopped once the tone has ended.
// Without an output device, or when the sink will not start or fails while sounding, the player
// waits out the tone's length with a timer instead: the signal takes the same time, silently.
//
// Make the player on the window thread: its timers, and so the finished callback, run there.
// play() never calls finished itself; even for no steps it runs from the event loop (a zero
// timer). isPlaying() is true from play() until just before finished runs, so finished may start
// the next signal. A play() while a signal sounds is ignored: the second request neither sounds
// nor ever calls its finished. A player destroyed while sounding stops without calling finished.
class TonePlayer : public QObject, public ToneOutput
{
    Q_OBJECT

public:
    enum class Mode {
        DefaultDevice, // sound through the system's default output when there is one
        Silent,        // always wait with timers: same timing, no sound
    };

    // Sample rate of the tones (mono, 16-bit) wherever the device accepts it, and of renderWav.
    static constexpr int SampleRate = 44100;
    // Length of the fade in and out at each end of a tone.
    static constexpr int FadeMs = 5;
    // How long after its length a tone still sounding through a device counts as ended.
    static constexpr int LateMarginMs = 500;

    explicit TonePlayer(Mode mode = Mode::DefaultDevice, QObject *parent = nullptr);
    ~TonePlayer() override;

    void play(const QList<ToneStep> &steps, std::function<void()> finished) override;
    bool isPlaying() const override { return m_playing; }

    // Writes one step as a 16-bit mono WAV file: the pause as leading silence, then the tone.
    // The file is replaced only when it was written completely. On failure returns false and
    // sets error.
    static bool renderWav(const ToneStep &step, const QString &path, QString &error);

    // The samples of a tone of durationMs in the given format (interleaved over its channels),
    // followed by tailMs of silence. Frequencies that the format cannot carry give silence.
    static QByteArray renderTone(const QAudioFormat &format, int frequencyHz, int durationMs, int tailMs = 0);

    // Whether a frequency can sound at all at the given sample rate.
    static bool isAudible(int frequencyHz, int sampleRate);

private:
    enum class Phase { Idle, Pause, Tone };

    void wait(int ms);
    void waitRest();
    void waitOver();
    void poll();
    void startStep();
    void startTone();
    bool startSink(const ToneStep &step);
    void stopSink();
    void finish();

    Mode m_mode;
    bool m_playing = false;
    Phase m_phase = Phase::Idle;
    QList<ToneStep> m_steps;
    int m_index = -1;
    std::function<void()> m_finished;

    // The phase now running and its length; waits re-arm until the whole length has passed.
    QElapsedTimer m_phaseClock;
    qint64 m_phaseMs = 0;
    QTimer m_waitTimer;
    QTimer m_pollTimer;

    QAudioDevice m_device;
    QAudioFormat m_format;
    QAudioSink *m_sink = nullptr; // only while a tone sounds through the device
    QBuffer m_pcm;                // the sounding tone's samples, read by m_sink
};
