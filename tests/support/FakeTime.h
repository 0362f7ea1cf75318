#pragma once

#include "engine/core/RaceClock.h"
#include "engine/core/SleepWatch.h"
#include "engine/timing/StartSignal.h"

#include <QDateTime>

#include <functional>

// The machine's clocks, moved by hand: the monotonic source that counts suspended time (the race
// clock's), one that stops while the computer sleeps, and the wall clock.
struct FakeTime
{
    explicit FakeTime(QTime start = QTime(18, 0)) : wall(QDate(2026, 12, 12), start) {}

    qint64 monotonicMs = 5000;
    qint64 awakeMs = 5000;
    QDateTime wall;
    QString boot = QStringLiteral("first boot"); // the boot the monotonic clock counts from

    core::RaceClock clock()
    {
        return core::RaceClock([this] { return monotonicMs; }, [this] { return wall; }, [this] { return boot; });
    }
    // The computer is restarted: the monotonic clocks begin again from a new origin.
    void restart(const QString &nextBoot)
    {
        boot = nextBoot;
        monotonicMs = 42;
        awakeMs = 42;
    }
    core::SleepWatch sleepWatch()
    {
        return core::SleepWatch([this] { return monotonicMs; }, [this] { return awakeMs; });
    }
    void advance(qint64 ms)
    {
        monotonicMs += ms;
        awakeMs += ms;
        wall = wall.addMSecs(ms);
    }
    // The computer is suspended: every clock but the awake one moves on.
    void sleep(qint64 ms)
    {
        monotonicMs += ms;
        wall = wall.addMSecs(ms);
    }
};

// A tone output that records what it was asked to play and ends a sequence only when the test
// says so, moving the fake time on by the sequence's length first.
class RecordingToneOutput : public timing::ToneOutput
{
public:
    explicit RecordingToneOutput(FakeTime *time = nullptr) : m_time(time) {}

    void play(const QList<timing::ToneStep> &steps, std::function<void()> finished) override
    {
        played.append(steps);
        m_finished = std::move(finished);
        m_playing = true;
        m_length = timing::signalLengthMs(steps);
    }
    bool isPlaying() const override { return m_playing; }

    // The last tone ends: the time moves on by the signal's length and the caller goes on.
    void end()
    {
        if (m_time)
            m_time->advance(m_length);
        m_playing = false;
        if (auto finished = std::exchange(m_finished, {}))
            finished();
    }

    QList<QList<timing::ToneStep>> played;

private:
    FakeTime *m_time;
    std::function<void()> m_finished;
    bool m_playing = false;
    int m_length = 0;
};
