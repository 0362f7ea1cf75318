#include "SystemClocks.h"

#include <time.h>

namespace {

qint64 readMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

qint64 suspendCountingMs()
{
    return readMs(CLOCK_BOOTTIME);
}

qint64 awakeMs()
{
    return readMs(CLOCK_MONOTONIC);
}
