// Live results under load: 200 phones polling the pages every 5 s and 5 officials pressing the
// finish button, for a minute, on the loopback address, while the window repaints its Started
// table; the window's frame times without the load and with it, side by side. Then careless and
// hostile phones: 512 connections from one address left idle while another phone checks every
// 5 s that it is served, and 50 phones that ask for the results page at the rate allowed and never
// read the answers, with the program's memory before and after.
//
//   bench_live [load s] [lock-out s] [never-reading s]   the benchmark (default 60, 60, 100)
//   bench_live --load PORT SECONDS                       the phones themselves, a separate process
//   bench_live --idle PORT SECONDS [--after-request]     the idle connections and the checking phone
//   bench_live --never-read PORT SECONDS TARGET          the phones that never read
#include "BenchEvent.h"
#include "BenchSupport.h"
#include "LiveHostilePhones.h"
#include "ProcessMemory.h"
#include "engine/core/ScreenState.h"
#include "engine/timing/Finishing.h"
#include "gui/live/LiveServer.h"
#include "gui/ui/GridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int Phones = 200;
constexpr int Officials = 5;
constexpr int PollMs = 5000;
constexpr int TapMs = 3000;
constexpr int FrameMs = 50;
constexpr int BaselineSeconds = 20;

// The phones: each its own address on the loopback network (127.0.0.2 and on), each request on
// a fresh connection, as a phone's browser reloading a page after a while.
class Load : public QObject
{
public:
    Load(quint16 port, QByteArray padKey) : m_port(port), m_padKey(std::move(padKey)) {}

    void start()
    {
        for (int phone = 0; phone < Phones + Officials; ++phone) {
            auto *timer = new QTimer(this);
            const bool official = phone >= Phones;
            timer->setInterval(official ? TapMs : PollMs);
            connect(timer, &QTimer::timeout, this, [this, phone, official] { send(phone, official); });
            // Spread over the first period, as phones arrive one by one.
            QTimer::singleShot((phone * 7919) % (official ? TapMs : PollMs), timer, [timer] { timer->start(); });
        }
    }

    void stop()
    {
        for (QTimer *timer : findChildren<QTimer *>())
            timer->stop();
    }

    void report() const
    {
        std::vector<double> latencies = m_latencies;
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&latencies](double part) {
            return latencies.empty() ? 0.0 : latencies[size_t(part * double(latencies.size() - 1))];
        };
        std::printf("%d %d %d %.2f %.2f %.2f\n", m_sent, m_answered, m_refused, at(0.5), at(0.95), at(1.0));
    }

private:
    void send(int phone, bool official)
    {
        static const QByteArray pages[] = {"/", "/out", "/results.xml"};
        const QByteArray request =
            official ? "POST /pad?key=" + m_padKey + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 7\r\n\r\npress=1"
                     : "GET " + pages[(phone + m_sent) % 3] + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        auto *socket = new QTcpSocket(this);
        socket->bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + phone)));
        ++m_sent;
        auto received = std::make_shared<QByteArray>();
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        connect(socket, &QTcpSocket::connected, socket, [socket, request] { socket->write(request); });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received, timer] {
            *received += socket->readAll();
            const qsizetype head = received->indexOf("\r\n\r\n");
            const qsizetype lengthAt = received->toLower().indexOf("content-length:");
            if (head < 0 || lengthAt < 0)
                return;
            const qsizetype length = received->mid(lengthAt + 15, received->indexOf("\r\n", lengthAt) - lengthAt - 15)
                                         .trimmed()
                                         .toLongLong();
            if (received->size() < head + 4 + length)
                return;
            m_latencies.push_back(double(timer->nsecsElapsed()) / 1e6);
            // A press is answered with a redirect to the page of its outcome.
            const bool answered = received->startsWith("HTTP/1.1 200") || received->startsWith("HTTP/1.1 303");
            (answered ? m_answered : m_refused) += 1;
            socket->disconnect(this);
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::errorOccurred, socket, [socket] { socket->deleteLater(); });
        socket->connectToHost(QHostAddress::LocalHost, m_port);
    }

    quint16 m_port;
    QByteArray m_padKey;
    int m_sent = 0;
    int m_answered = 0;
    int m_refused = 0;
    std::vector<double> m_latencies;
};

int runLoad(quint16 port, int seconds)
{
    QTextStream in(stdin);
    const QByteArray key = in.readLine().toLatin1();
    Load load(port, key);
    load.start();
    QTimer::singleShot(seconds * 1000, &load, [&load] { load.stop(); });
    // The answers to the last requests are waited for.
    QTimer::singleShot(seconds * 1000 + 3000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    load.report();
    return 0;
}

struct FrameTimes
{
    double median = 0;
    double p95 = 0;
    double slowest = 0;
    int frames = 0;
    qsizetype late = 0; // frames that missed a 60 Hz screen's refresh: over 16.7 ms
};

// The window's work for the given time: a frame due every 50 ms (the Started table refreshed
// and painted), and every 5 s a runner finishes and is confirmed, so that the results change.
// A frame's time runs from the moment it was due to the end of its painting: whatever else holds
// the window up (the server's work among it) makes it late.
FrameTimes runWindow(core::Event &event, GridView &view, int seconds)
{
    std::vector<double> frames;
    QElapsedTimer clock;
    clock.start();
    qint64 dueNs = 0;
    QTimer frame;
    frame.setTimerType(Qt::PreciseTimer);
    frame.setInterval(FrameMs);
    QObject::connect(&frame, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 due = dueNs == 0 ? now : std::min(now, dueNs);
        view.refresh();
        view.repaint();
        const qint64 painted = clock.nsecsElapsed();
        frames.push_back(double(painted - due) / 1e6);
        dueNs = now + qint64(FrameMs) * 1000000;
    });
    QTimer finisher;
    finisher.setInterval(PollMs);
    core::PageCaptions captions;
    QObject::connect(&finisher, &QTimer::timeout, [&] {
        for (int row = 1; row < event.StartList.rowCount(); ++row)
            if (event.StartList.cell(core::EntrantColumn::Time, row).isEmpty()) {
                event.StartList.setCell(core::EntrantColumn::StFin, row, QStringLiteral("X"));
                event.StartList.setCell(core::EntrantColumn::Time, row, QStringLiteral("44:10"));
                break;
            }
        timing::MoveFinishers(event, captions);
    });
    frame.start();
    finisher.start();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    std::sort(frames.begin(), frames.end());
    if (frames.empty())
        return {};
    const auto late = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1000.0 / 60; });
    return {frames[frames.size() / 2], frames[size_t(0.95 * double(frames.size() - 1))], frames.back(),
            int(frames.size()), late};
}

// 10,000 participants: 5,000 entered, 2,500 out on their courses, 2,500 finished.
void setUpEvent(core::Event &event)
{
    fillEvent(event, 10000);
    for (int row = 1; row < event.StartList.rowCount(); ++row)
        if (event.StartList.cell(core::EntrantColumn::StFin, row) == QLatin1String("S"))
            event.StartList.setCell(core::EntrantColumn::Time, row, QString());
    core::PageCaptions captions;
    timing::MoveFinishers(event, captions);
}

// What the program holds in memory now and the most it has held, in MB.
struct Memory
{
    double now = 0;
    double most = 0;
};

Memory memoryNow()
{
    return {residentMb(), processStatusKb("VmHWM") / 1024};
}

// Runs phones of a kind in a process of their own while the window goes on as in the load, and
// gives back what they printed.
QList<QByteArray> runPhones(const QString &kind, const QStringList &more, quint16 port, int seconds, core::Event &event,
                            GridView &view)
{
    QProcess phones;
    phones.start(QCoreApplication::applicationFilePath(),
                 QStringList{kind, QString::number(port), QString::number(seconds)} + more);
    phones.waitForStarted();
    runWindow(event, view, seconds);
    QEventLoop drain;
    QObject::connect(&phones, &QProcess::finished, &drain, &QEventLoop::quit);
    if (phones.state() != QProcess::NotRunning)
        drain.exec();
    return phones.readAllStandardOutput().trimmed().split(' ');
}

void printFrames(const char *label, const FrameTimes &times)
{
    std::printf("| %-38s | %6d | %9.2f | %6.2f | %10.2f | %12lld |\n", label, times.frames, times.median, times.p95,
                times.slowest, static_cast<long long>(times.late));
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 4 && QByteArray(argv[1]).startsWith("--")) {
        QCoreApplication app(argc, argv);
        const QByteArray kind = argv[1];
        const quint16 port = quint16(QByteArray(argv[2]).toUInt());
        const int phoneSeconds = QByteArray(argv[3]).toInt();
        if (kind == "--load")
            return runLoad(port, phoneSeconds);
        if (kind == "--idle")
            return hostile::lockOut(port, phoneSeconds, argc > 4 && QByteArray(argv[4]) == "--after-request");
        return hostile::neverRead(port, phoneSeconds, argc > 4 ? QByteArray(argv[4]) : QByteArray("/"));
    }
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 60;
    const int lockOutSeconds = argc > 2 ? QByteArray(argv[2]).toInt() : 60;
    const int neverReadSeconds = argc > 3 ? QByteArray(argv[3]).toInt() : 100;

    core::Event event;
    setUpEvent(event);
    GridView view(event.StartList);
    view.resize(1200, 700);
    view.show();

    LiveServer server(event, [&event](const QString &) { return pressOntoPad(event); });
    if (!server.start()) {
        std::fprintf(stderr, "no free port for the server\n");
        return 1;
    }

    const double resultsMs = medianMs([] {}, [&event] { live::provisionalResultsPage(event, QDateTime()); }, 5);
    const double listMs =
        medianMs([] {}, [&event] { live::resultListSnapshot(event, QDateTime(), QTimeZone::utc()); }, 5);
    const double outMs = medianMs([] {}, [&event] { live::stillOutPage(event); }, 5);

    const FrameTimes quiet = runWindow(event, view, std::min(seconds, BaselineSeconds));

    QProcess phones;
    phones.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--load"), QString::number(server.port()), QString::number(seconds)});
    phones.waitForStarted();
    phones.write(server.padKey() + "\n");
    const FrameTimes loaded = runWindow(event, view, seconds + 3);
    QEventLoop drain; // the last answers go out while the phones finish
    QObject::connect(&phones, &QProcess::finished, &drain, &QEventLoop::quit);
    if (phones.state() != QProcess::NotRunning)
        drain.exec();
    const QList<QByteArray> counts = phones.readAllStandardOutput().trimmed().split(' ');

    std::printf("Live results, 10,000 participants, %d phones polling every %d s and %d officials pressing every %d s, "
                "%d s\n\n",
                Phones, PollMs / 1000, Officials, TapMs / 1000, seconds);
    std::printf("| %-38s | frames | median ms | 95%% ms | slowest ms | over 16.7 ms |\n",
                "window frame (Started table, 2,500 rows)");
    std::printf("|%s|-------:|----------:|-------:|-----------:|-------------:|\n", QByteArray(40, '-').constData());
    printFrames("without phones", quiet);
    printFrames("with the phones and officials", loaded);
    std::printf("\nrequests sent %s, answered (200, or 303 to a press) %s, refused %s; answer ms: median %s, 95%% %s, "
                "slowest %s; times on "
                "the pad %d\n",
                counts.value(0).constData(), counts.value(1).constData(), counts.value(2).constData(),
                counts.value(3).constData(), counts.value(4).constData(), counts.value(5).constData(),
                event.counters.nextPadRow);
    std::printf("building a page once: results %.1f ms, result list %.1f ms, still out %.1f ms; the most waiting to go "
                "out on one connection %.0f kB\n",
                resultsMs, listMs, outMs, double(server.mostUnsentBytes()) / 1024);

    std::printf("\n%d connections from one address left open, another address checked every %d s for %d s\n\n",
                hostile::IdleConnections, hostile::CheckEveryMs / 1000, lockOutSeconds);
    std::printf("| %-44s | checks answered | most connections open |\n", "the idle connections");
    std::printf("|%s|----------------:|----------------------:|\n", QByteArray(46, '-').constData());
    int mostOpen = 0;
    QTimer countOpen;
    QObject::connect(&countOpen, &QTimer::timeout, [&] { mostOpen = std::max(mostOpen, server.openConnections()); });
    countOpen.start(100);
    for (const bool afterRequest : {false, true}) {
        mostOpen = 0;
        const QList<QByteArray> checked = runPhones(
            QStringLiteral("--idle"), afterRequest ? QStringList{QStringLiteral("--after-request")} : QStringList{},
            server.port(), lockOutSeconds, event, view);
        std::printf("| %-44s | %8s of %-4s | %21d |\n", afterRequest ? "each after one request" : "sending nothing",
                    checked.value(0).constData(), checked.value(1).constData(), mostOpen);
    }

    // The results page of this event is small: the network's buffers take in all its answers for
    // the whole run. The still-out page fills them in seconds, and the program's own bound is
    // reached.
    std::printf("\n%d phones asking for a page %d times a second and reading nothing, %d s each\n\n",
                hostile::NeverReading, hostile::RequestsPerSecond, neverReadSeconds);
    std::printf("| page  | answer kB | requests | connections opened | MB before | MB after | added MB | most MB |\n");
    std::printf("|-------|----------:|---------:|-------------------:|----------:|---------:|---------:|--------:|\n");
    for (const char *target : {"/", "/out"}) {
        const QByteArray page = QByteArray(target) == "/" ? live::provisionalResultsPage(event, QDateTime()).toUtf8()
                                                          : live::stillOutPage(event).toUtf8();
        const Memory before = memoryNow();
        const QList<QByteArray> neverRead = runPhones(QStringLiteral("--never-read"), {QString::fromLatin1(target)},
                                                      server.port(), neverReadSeconds, event, view);
        const Memory after = memoryNow();
        std::printf("| %-5s | %9.0f | %8s | %18s | %9.1f | %8.1f | %+8.1f | %7.1f |\n", target,
                    double(page.size()) / 1024, neverRead.value(0).constData(), neverRead.value(1).constData(),
                    before.now, after.now, after.now - before.now, after.most);
    }
    std::printf("\nthe most waiting to go out on one connection in the whole run: %.0f kB\n",
                double(server.mostUnsentBytes()) / 1024);
    return 0;
}
