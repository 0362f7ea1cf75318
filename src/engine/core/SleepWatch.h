#pragma once

#include <functional>
#include <optional>

#include <QtGlobal>

namespace core {

// Notices that the computer slept: between two looks, a clock that counts suspended time moved
// on further than one that does not. Each sleep is reported once, at the first look after it.
class SleepWatch
{
public:
    using Source = std::function<qint64()>; // milliseconds

    SleepWatch();
    // Tests drive the watch with their own clocks.
    SleepWatch(Source suspendCounting, Source awake);

    // The length of the sleep since the last look, in milliseconds; nothing when the computer
    // was awake throughout (short differences between the clocks are not sleeps).
    std::optional<qint64> look();

    static constexpr qint64 shortestSleepMs = 2000;

private:
    Source m_suspendCounting;
    Source m_awake;
    qint64 m_gapMs = 0; // suspend-counting minus awake at the last look
};

} // namespace core
