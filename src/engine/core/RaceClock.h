#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>

#include <functional>
#include <optional>

namespace core {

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
    using BootIdentity = std::function<QString()>; // the boot the monotonic source counts from

    RaceClock();
    // Tests drive the clock with their own sources.
    RaceClock(MonotonicSource monotonicMs, WallClock now, BootIdentity boot = {});

    // Starts the stopwatch from zero and takes the switch-on time of day from the wall clock (or
    // the time of day given: the moment the operator switched it on). Switching on a running
    // clock restarts it with a new base.
    void switchOn();
    void switchOn(const QDateTime &timeOfDay);
    void stop();
    bool isRunning() const { return m_running; }

    // In a shared event the database server's clock is every station's reference: the time of day
    // is read from it (this computer's time and the offset measured to the server), so that a
    // START made at one station and a FINISH at another give the right time taken.
    void setWallClock(WallClock now) { m_now = std::move(now); }
    QDateTime timeOfDayNow() const { return m_now(); }
    // A running clock that another station switched on at that moment of the reference clock:
    // its elapsed time counts from that moment, however late its command came here.
    void runFrom(const QDateTime &switchedOn);
    // The offset to the reference clock was measured again and moved by that much: the elapsed
    // time follows it, so that two stations' clocks do not drift apart over the day.
    void shiftBy(qint64 ms);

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

    // What the journal takes of the clock with each action: its elapsed time, the monotonic
    // source's reading and the boot that reading counts from, and the time of day.
    struct Reading
    {
        qint64 elapsedMs = 0;
        qint64 monotonicMs = 0;
        QString boot; // empty where the platform cannot tell one boot from the next
        QDateTime timeOfDay;
    };
    Reading reading() const;

    // How a resumed clock found its elapsed time.
    struct Resumption
    {
        // In the same boot the monotonic source still counts from the same origin: the clock
        // runs on exactly, whatever was done to the computer's time of day.
        bool exact = true;
        // After a restart only the time of day tells how long the program was away, and it is
        // trusted no further than from the last action. This is how far the time of day had
        // moved against the race clock between the switch-on and that action (a clock set
        // right, or put back an hour): worth telling when it is more than a moment.
        qint64 timeOfDayDriftMs = 0;
    };
    // Takes up a kept state. A running clock runs on from its reading at the last recorded
    // action, so that times taken after a crash fit those taken before it; it never reads less
    // than it did then.
    Resumption resume(const State &state, const Reading &last);

private:
    MonotonicSource m_monotonicMs;
    WallClock m_now;
    BootIdentity m_boot;
    bool m_running = false;
    qint64 m_startedAtMs = 0;
    qint64 m_stoppedElapsedMs = 0;
    QDateTime m_baseTime;
    QString m_started;
};

} // namespace core
