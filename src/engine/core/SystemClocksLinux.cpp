#include "SystemClocks.h"

#include <QFile>

#include <time.h>

namespace core {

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

QString suspendCountingOrigin()
{
    // The kernel makes a new identity at every boot, when the boot-time clock starts from zero;
    // a running program is in one boot, so it reads it once.
    static const QString identity = [] {
        QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return boot.open(QIODevice::ReadOnly) ? QString::fromLatin1(boot.readAll().trimmed()) : QString();
    }();
    return identity;
}

} // namespace core
