#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>

// The event's one clock: a stopwatch on a monotonic millisecond source that goes on counting while
// the computer sleeps, switched on once at the start of the event together with the time of day
// at that moment. Starts and finishes are
// read from it as times of day (switch-on time plus elapsed time), so that a clock switched on
// again after a restore still gives times that fit those already recorded.
class RaceClock
{
public:
    using MonotonicSource = std::function<qint64()>; // milliseconds, never going back
    using WallClock = std::function<QDateTime()>;

    RaceClock();
    // Tests drive the clock with their own sources.
    RaceClock(MonotonicSource monotonicMs, WallClock now);

    // Starts the stopwatch from zero and takes the switch-on time of day from the wall clock.
    // Switching on a running clock restarts it with a new base.
    void switchOn();
    void stop();
    bool isRunning() const { return m_running; }

    qint64 elapsedMs() const;
    qint64 ElapsedTenths() const;

    // The time of day on the race clock now, "HH:MM:SS"; nothing once the clock has run for 24
    // hours or more, when its O-Time can no longer be read as a time of day.
    std::optional<QString> ReadClockTime() const;
    static QString dayOverrunMessage();

    const QDateTime &BaseTime() const { return m_baseTime; }
    // The switch-on time as "HH:MM:SS"; empty before the first switch-on, or the text a restored
    // backup carried until the clock is switched on again.
    const QString &SWstarted() const { return m_started; }
    void setSWstarted(const QString &text) { m_started = text; }

    // The message of Timer Status.
    QString statusMessage() const;

    // What the journal keeps of the clock. The elapsed time of a running clock changes by the
    // millisecond, so it is taken with each recorded action rather than kept here.
    struct State
    {
        bool running = false;
        QDateTime baseTime;
        QString started;
        qint64 stoppedElapsedMs = 0;
        friend bool operator==(const State &a, const State &b)
        {
            return a.running == b.running && a.baseTime == b.baseTime && a.started == b.started &&
                   a.stoppedElapsedMs == b.stoppedElapsedMs;
        }
    };
    State state() const;
    // Takes up a kept state. A running clock runs on from the time of day it was switched on,
    // so that times taken after a crash fit those taken before it; it never reads less than it
    // last did (elapsedMs, as recorded with the last action).
    void resume(const State &state, qint64 elapsedMs);

private:
    MonotonicSource m_monotonicMs;
    WallClock m_now;
    bool m_running = false;
    qint64 m_startedAtMs = 0;
    qint64 m_stoppedElapsedMs = 0;
    QDateTime m_baseTime;
    QString m_started;
};
