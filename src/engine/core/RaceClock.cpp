/*
 * Keeps the race clock as an offset into a monotonic count. While the clock runs, its elapsed time
 * is the monotonic reading minus m_startedAtMs; once stopped, it is a frozen value. A time of day
 * is the switch-on base plus the elapsed time. runFrom, shiftBy and resume all act only by moving
 * m_startedAtMs; state and reading give what the journal keeps, and resume takes it back.
 */
#include "RaceClock.h"

#include "SystemClocks.h"
#include "TimeTexts.h"

namespace core {

RaceClock::RaceClock()
    : RaceClock(
          suspendCountingMs, [] { return QDateTime::currentDateTime(); }, suspendCountingOrigin)
{}

RaceClock::RaceClock(MonotonicSource monotonicMs, WallClock now, BootIdentity boot)
    : m_monotonicMs(std::move(monotonicMs)), m_now(std::move(now)), m_boot(std::move(boot)),
      m_baseTime(QDate(), QTime(0, 0))
{}

void RaceClock::switchOn()
{
    switchOn(m_now());
}

void RaceClock::switchOn(const QDateTime &timeOfDay)
{
    m_baseTime = timeOfDay;
    m_startedAtMs = m_monotonicMs();
    m_stoppedElapsedMs = 0;
    m_running = true;
    m_started = m_baseTime.time().toString(QStringLiteral("HH:mm:ss"));
}

void RaceClock::runFrom(const QDateTime &switchedOn)
{
    // The clamp makes a switch-on reported as later than now start at zero. Switched on at
    // 10:00:00 and heard of at 10:00:03, the clock starts at 3000 ms.
    if (m_running && switchedOn.isValid())
        m_startedAtMs = m_monotonicMs() - qMax<qint64>(0, switchedOn.msecsTo(m_now()));
}

void RaceClock::shiftBy(qint64 ms)
{
    if (m_running)
        m_startedAtMs -= ms;
}

void RaceClock::stop()
{
    if (m_running) {
        // The elapsed time must be frozen before m_running is cleared, since elapsedMs reads
        // m_running.
        m_stoppedElapsedMs = elapsedMs();
        m_running = false;
    }
}

qint64 RaceClock::elapsedMs() const
{
    // The clamp keeps a start moved past the monotonic reading, for example by a negative shiftBy,
    // from reading below zero.
    return m_running ? qMax<qint64>(0, m_monotonicMs() - m_startedAtMs) : m_stoppedElapsedMs;
}

qint64 RaceClock::ElapsedTenths() const
{
    return elapsedMs() / 100;
}

std::optional<QString> RaceClock::ReadClockTime() const
{
    // The O-Time text is what the operator sees; reading it back rounds to the whole second.
    const std::optional<int> oTime = readClockSeconds(FormatOTime(ElapsedTenths()));
    if (!oTime || *oTime >= 24 * 3600)
        return std::nullopt;
    const QTime base = m_baseTime.time();
    const int baseSeconds = base.isValid() ? base.msecsSinceStartOfDay() / 1000 : 0;
    // A base of 10:00:00 (36000 s) plus 3725 s on the clock gives 39725 s, which is 11:02:05.
    return formatTimeOfDay(baseSeconds + *oTime);
}

RaceClock::State RaceClock::state() const
{
    return {m_running, m_baseTime, m_started, m_running ? 0 : m_stoppedElapsedMs};
}

RaceClock::Reading RaceClock::reading() const
{
    return {elapsedMs(), m_monotonicMs(), m_boot ? m_boot() : QString(), m_now()};
}

RaceClock::Resumption RaceClock::resume(const State &state, const Reading &last)
{
    m_running = state.running;
    m_baseTime = state.baseTime;
    m_started = state.started;
    m_stoppedElapsedMs = state.stoppedElapsedMs;
    Resumption resumption;
    if (!m_running)
        return resumption;
    const qint64 monotonicNow = m_monotonicMs();
    // The kept reading is used only when both boots are known and equal and the monotonic count
    // has not gone back.
    const bool sameBoot = !last.boot.isEmpty() && m_boot && last.boot == m_boot() && monotonicNow >= last.monotonicMs;
    if (sameBoot) {
        // With a last reading of 500000 ms on the monotonic count and 120000 ms elapsed, the start
        // becomes 380000, so the clock runs on from 120000.
        m_startedAtMs = last.monotonicMs - last.elapsedMs;
        return resumption;
    }
    resumption.exact = false;
    const qint64 away = last.timeOfDay.isValid() ? qMax<qint64>(0, last.timeOfDay.msecsTo(m_now())) : 0;
    // The clock resumes at the last elapsed time plus the time of day passed since then, never
    // less than the last elapsed time.
    m_startedAtMs = monotonicNow - (last.elapsedMs + away);
    if (last.timeOfDay.isValid() && m_baseTime.isValid())
        resumption.timeOfDayDriftMs = m_baseTime.msecsTo(last.timeOfDay) - last.elapsedMs;
    return resumption;
}

QString RaceClock::dayOverrunMessage()
{
    return QStringLiteral("The race clock has run for 24 hours or more;its time can no longer be read as a time of "
                          "day;Nothing was recorded");
}

QString RaceClock::statusMessage() const
{
    return QStringLiteral("Timer Started: ") + m_started + QStringLiteral(";Timer at Present: ") +
           FormatOTime(ElapsedTenths());
}

} // namespace core
