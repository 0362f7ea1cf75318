// The live server's memory under phones that never read: each opens a connection from an address
// of its own, sends a burst of requests at once and reads none of the answers; after a while all
// of them close. The program's memory (resident, from /proc) before, at the most, and once the
// connections have gone, with the bytes of answers the server made.
//
//   bench_live_memory [phones] [burst kB] [held s]   the benchmark (default 500, 64, 5)
//   bench_live_memory --phones PORT N KB SECONDS     the phones, a process of their own
#include "BenchEvent.h"
#include "LiveHostilePhones.h"
#include "ProcessMemory.h"
#include "gui/live/LiveServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// What the allocator has handed out and not had back, in MB: the part of the memory in use.
double inUseMb()
{
#if defined(__GLIBC__)
    return double(mallinfo2().uordblks) / (1024 * 1024);
#else
    return 0;
#endif
}

// The phones: connections opened from 127.0.1.1 on, each sending the burst of requests for the
// still-out page, results page and a page that is not there, then reading nothing for the time
// held, then all closed at once.
int phones(quint16 port, int count, int burstKb, int seconds)
{
    QByteArray burst;
    const QByteArrayList targets{"/out", "/", "/nothing"};
    for (int i = 0; burst.size() < burstKb * 1024; ++i)
        burst += hostile::request(targets[i % 3]);
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < count; ++i) {
        sockets.push_back(
            hostile::connectFrom(port, QStringLiteral("127.0.%1.%2").arg(1 + i / 250).arg(1 + i % 250), 4096));
        QTcpSocket *raw = sockets.back().get();
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw, burst] { raw->write(burst); });
    }
    QTimer::singleShot(seconds * 1000, [&sockets] {
        for (auto &socket : sockets)
            socket->abort();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc >= 6 && QByteArray(argv[1]) == "--phones")
        return phones(quint16(QByteArray(argv[2]).toUInt()), QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt(),
                      QByteArray(argv[5]).toInt());
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 500;
    const int burstKb = argc > 2 ? QByteArray(argv[2]).toInt() : 64;
    const int seconds = argc > 3 ? QByteArray(argv[3]).toInt() : 5;

    core::Event event;
    fillEvent(event, 400);
    LiveServer server(event, [&event](const QString &) { return pressOntoPad(event); });
    if (!server.start()) {
        std::fprintf(stderr, "no free port for the server\n");
        return 1;
    }
    runFor(1500);
    const double before = residentMb();

    double most = before;
    double mostInUse = inUseMb();
    int mostOpen = 0;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout, [&] {
        most = std::max(most, residentMb());
        mostInUse = std::max(mostInUse, inUseMb());
        mostOpen = std::max(mostOpen, server.openConnections());
    });
    sample.start(50);
    QProcess phoneProcess;
    phoneProcess.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--phones"), QString::number(server.port()), QString::number(count),
                        QString::number(burstKb), QString::number(seconds)});
    phoneProcess.waitForStarted();
    QEventLoop drain;
    QObject::connect(&phoneProcess, &QProcess::finished, &drain, &QEventLoop::quit);
    if (phoneProcess.state() != QProcess::NotRunning)
        drain.exec();
    QElapsedTimer closing;
    closing.start();
    while (server.openConnections() > 0 && closing.elapsed() < 30'000)
        runFor(50);
    const qint64 closedMs = closing.elapsed();
    runFor(2000);
    sample.stop();

    std::printf("%d phones, each a burst of %d kB of requests, not read for %d s, then closed\n\n", count, burstKb,
                seconds);
    std::printf("| MB before | most MB | most MB in use | MB 2 s after the last closed | in use then | most open | "
                "closed in ms | most unsent kB |\n");
    std::printf("|----------:|--------:|---------------:|-----------------------------:|------------:|----------:|"
                "-------------:|---------------:|\n");
    std::printf("| %9.1f | %7.1f | %14.1f | %28.1f | %11.1f | %9d | %12lld | %14.0f |\n", before, most, mostInUse,
                residentMb(), inUseMb(), mostOpen, static_cast<long long>(closedMs),
                double(server.mostUnsentBytes()) / 1024);
    return 0;
}
