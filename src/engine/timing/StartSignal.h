#pragma once

#include <QList>

#include <functional>

namespace timing {

// One step of a start signal: a pause, then a tone.
struct ToneStep
{
    int pauseMs = 0;
    int frequencyHz = 0;
    int durationMs = 0;

    friend bool operator==(const ToneStep &a, const ToneStep &b)
    {
        return a.pauseMs == b.pauseMs && a.frequencyHz == b.frequencyHz && a.durationMs == b.durationMs;
    }
};

// The steps of the start signal chosen on the Event Details page: none for "No Beep" (and any
// index that is no choice), one 600 Hz tone of 400 ms for "Single Beep", and for "Pre-Start
// Beeps (5)" five pauses of 500 ms each followed by 600 Hz for 400 ms, then a pause of 500 ms and
// 890 Hz for 1000 ms.
QList<ToneStep> startSignalSteps(int beepOption);

// The short high pip that tells the operator a time for the scratch pad was taken (890 Hz for
// 150 ms), whichever start signal is chosen.
QList<ToneStep> timeTakenSteps();

// The total length of a sequence of steps in milliseconds.
int signalLengthMs(const QList<ToneStep> &steps);

// A tone step of the given frequency and duration; a negative duration counts as 0.
ToneStep BleeperTone(int frequencyHz, int durationMs);

// Whether at least n milliseconds have passed from one reading of a 32-bit millisecond tick
// count to another, the counter's wrap-around included.
bool bleeperDelayElapsed(quint32 startTick, quint32 nowTick, int n);

// Where the tones sound. play() returns at once; finished runs on the window thread once the
// last tone has ended (at once for no steps). While a sequence sounds isPlaying() is true.
class ToneOutput
{
public:
    virtual ~ToneOutput() = default;
    virtual void play(const QList<ToneStep> &steps, std::function<void()> finished) = 0;
    virtual bool isPlaying() const = 0;
};

// A tone output that sounds nothing and ends every sequence at once: for runs of the program
// that need no sound, such as its benchmarks and the screenshot tour.
class InstantToneOutput : public ToneOutput
{
public:
    void play(const QList<ToneStep> &, std::function<void()> finished) override
    {
        if (finished)
            finished();
    }
    bool isPlaying() const override { return false; }
};

} // namespace timing
