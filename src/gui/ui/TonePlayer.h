#pragma once

#include "engine/timing/StartSignal.h"
#include "gui/ui/ToneStream.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

// Sounds the start signal through the system's sound output without blocking the window.
//
// Each step is a pause (a timer), then a tone: a sine wave with short fades at both ends, handed
// to a ToneStream of its own. A tone has ended once the stream reports that its whole length has
// been heard (polled every few milliseconds), and never before its length has passed on the
// player's own clock either. Should the output stall, the tone counts as ended anyway
// LateMarginMs after its length, so a signal can never hang. Without a sound output, or when a
// stream will not start or fails while sounding, the player waits out the tone's length with a
// timer instead, and so for the rest of that signal: the signal takes the same time, silently.
//
// Make the player on the window thread: its timers, and so the finished callback, run there.
// play() never calls finished itself; even for no steps it runs from the event loop (a zero
// timer). isPlaying() is true from play() until just before finished runs, so finished may start
// the next signal. A play() while a signal sounds is ignored: the second request neither sounds
// nor ever calls its finished. A player destroyed while sounding stops without calling finished.
//
// The window hears of the output: outputFailed once a signal is not heard (no output, a stream
// that will not start, fails or stalls), and toneHeard each time a tone has been heard whole.
class TonePlayer : public QObject, public timing::ToneOutput
{
    Q_OBJECT

public:
    enum class Mode {
        DefaultDevice, // sound through the system's output when there is one
        Silent,        // always wait with timers: same timing, no sound
    };

    // Sample rate of the tones (mono, 16-bit), and of renderWav.
    static constexpr int SampleRate = 44100;
    // Length of the fade in and out at each end of a tone.
    static constexpr int FadeMs = 5;
    // How long after its length a tone still sounding counts as ended.
    static constexpr int LateMarginMs = 500;

    explicit TonePlayer(Mode mode = Mode::DefaultDevice, QObject *parent = nullptr);
    // Sounds each tone through a stream that makeStream gives.
    explicit TonePlayer(ToneStreamFactory makeStream, QObject *parent = nullptr);
    ~TonePlayer() override;

    void play(const QList<timing::ToneStep> &steps, std::function<void()> finished) override;
    bool isPlaying() const override { return m_playing; }

    // Writes one step as a 16-bit mono WAV file: the pause as leading silence, then the tone.
    // The file is replaced only when it was written completely. On failure returns false and
    // sets error.
    static bool renderWav(const timing::ToneStep &step, const QString &path, QString &error);

    // The 16-bit mono samples, in the machine's byte order, of a tone of durationMs at
    // sampleRate, followed by tailMs of silence. A frequency the rate cannot carry gives silence.
    static QByteArray renderTone(int sampleRate, int frequencyHz, int durationMs, int tailMs = 0);

    // Whether a frequency can sound at all at the given sample rate.
    static bool isAudible(int frequencyHz, int sampleRate);

signals:
    // A tone of the signal was not heard, and the rest of it is timed in silence; problem says
    // why in a few words.
    void outputFailed(const QString &problem);
    void toneHeard();

private:
    enum class Phase { Idle, Pause, Tone };

    void wait(int ms);
    void waitRest();
    void waitOver();
    void poll();
    void startStep();
    void startTone();
    bool startStream(const timing::ToneStep &step);
    // The rest of the signal is timed in silence, and the window told why: what the output said,
    // or otherwise.
    void silence(const QString &otherwise);
    void tellFailure(const QString &problem);
    void finish();

    ToneStreamFactory m_makeStream;
    bool m_playing = false;
    Phase m_phase = Phase::Idle;
    QList<timing::ToneStep> m_steps;
    int m_index = -1;
    std::function<void()> m_finished;
    // Set once the output failed during a signal: its other tones are timed, not sounded.
    bool m_silenced = false;

    // The phase now running and its length; waits re-arm until the whole length has passed.
    QElapsedTimer m_phaseClock;
    qint64 m_phaseMs = 0;
    QTimer m_waitTimer;
    QTimer m_pollTimer;

    std::unique_ptr<ToneStream> m_stream; // only while a tone sounds
};
