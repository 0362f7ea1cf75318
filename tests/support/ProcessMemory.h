#pragma once

// What the kernel says this process holds in memory, for the tests and benchmarks that watch it.

#include <QByteArray>
#include <QFile>

// A field of /proc/self/status in kB ("VmRSS" now, "VmHWM" at the most); 0 where it cannot be read.
inline double processStatusKb(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = field + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// What the process holds now, in MB (of 1024 kB).
inline double residentMb()
{
    return processStatusKb("VmRSS") / 1024;
}
