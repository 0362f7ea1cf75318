#include "SystemClocks.h"

#include <QElapsedTimer>

namespace core {

namespace {

qint64 monotonicMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

} // namespace

qint64 suspendCountingMs()
{
    return monotonicMs();
}

qint64 awakeMs()
{
    return monotonicMs();
}

QString suspendCountingOrigin()
{
    // The clock above counts from the program's own start: no reading of an earlier run compares.
    return {};
}

} // namespace core
