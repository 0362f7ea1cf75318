#include "StartSignal.h"

#include <algorithm>

namespace timing {

namespace {

// The tones of the start signal.
constexpr int ReadyHz = 600;
constexpr int ReadyMs = 400;
constexpr int GoHz = 890;
constexpr int GoMs = 1000;
constexpr int GapMs = 500;
constexpr int PreStartBeeps = 5;
constexpr int TimeTakenMs = 150;

ToneStep step(int pauseMs, int frequencyHz, int durationMs)
{
    ToneStep s = BleeperTone(frequencyHz, durationMs);
    s.pauseMs = std::max(0, pauseMs);
    return s;
}

} // namespace

QList<ToneStep> startSignalSteps(int beepOption)
{
    switch (beepOption) {
    case 1: // Single Beep
        return {step(0, ReadyHz, ReadyMs)};
    case 2: { // Pre-Start Beeps (5)
        QList<ToneStep> steps;
        for (int i = 0; i < PreStartBeeps; ++i)
            steps.append(step(GapMs, ReadyHz, ReadyMs));
        steps.append(step(GapMs, GoHz, GoMs));
        return steps;
    }
    default: // No Beep, or nothing chosen
        return {};
    }
}

QList<ToneStep> timeTakenSteps()
{
    return {step(0, GoHz, TimeTakenMs)};
}

int signalLengthMs(const QList<ToneStep> &steps)
{
    int total = 0;
    for (const ToneStep &s : steps)
        total += std::max(0, s.pauseMs) + std::max(0, s.durationMs);
    return total;
}

ToneStep BleeperTone(int frequencyHz, int durationMs)
{
    ToneStep s;
    s.frequencyHz = frequencyHz;
    s.durationMs = std::max(0, durationMs);
    return s;
}

bool bleeperDelayElapsed(quint32 startTick, quint32 nowTick, int n)
{
    if (n <= 0)
        return true;
    // Unsigned subtraction gives the distance forward from start to now, across a wrap of the
    // counter as well.
    const quint32 passed = nowTick - startTick;
    return passed >= static_cast<quint32>(n);
}

} // namespace timing
