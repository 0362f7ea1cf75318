/*
 * Detects that the computer slept by checking how far the gap between the suspend-counting clock
 * and the awake clock grew since the previous look.
 */
#include "SleepWatch.h"

#include "SystemClocks.h"

namespace core {

SleepWatch::SleepWatch() : SleepWatch(suspendCountingMs, awakeMs) {}

SleepWatch::SleepWatch(Source suspendCounting, Source awake)
    : m_suspendCounting(std::move(suspendCounting)), m_awake(std::move(awake)), m_gapMs(m_suspendCounting() - m_awake())
{}

std::optional<qint64> SleepWatch::look()
{
    const qint64 gap = m_suspendCounting() - m_awake();
    // Gaps of 5000 then 8500 give 3500 slept.
    const qint64 slept = gap - m_gapMs;
    m_gapMs = gap;
    if (slept < shortestSleepMs)
        return std::nullopt;
    return slept;
}

} // namespace core
