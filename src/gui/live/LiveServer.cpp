/*
 * Runs the HTTP server for phones by placing a LiveConnection between each accepted socket and
 * Qt's parser. GuardedTcpServer passes every accepted socket to admit, which wraps it, makes room
 * under the per-address and total limits, and hands Qt the connection's parser-side socket.
 * handleRequest finds the connection from that socket's parent, turns Qt's request into a
 * live::Request and gives the site's reply back to that connection to send. A repeating sweep
 * aborts idle connections and keeps the pages fresh. Once a connection has been destroyed, the
 * sweep also hands freed memory back.
 */
#include "LiveServer.h"

#include "engine/core/FreedMemory.h"

#include <QHttpServerRequest>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <functional>

namespace {

// Hands each new connection to the live server, which gives back the socket Qt's HTTP server is
// to read it from.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(std::function<QTcpSocket *(QTcpSocket *)> admit, QObject *parent)
        : QTcpServer(parent), m_admit(std::move(admit))
    {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The network socket is owned by this listener until admit wraps it; if the descriptor
        // cannot be taken, it is deleted and nothing is queued.
        auto *network = new QTcpSocket(this);
        if (!network->setSocketDescriptor(descriptor)) {
            delete network;
            return;
        }
        // The socket queued for Qt's server is the one admit returns, not the network socket, so
        // the parser sees only what the connection feeds it.
        addPendingConnection(m_admit(network));
    }

private:
    std::function<QTcpSocket *(QTcpSocket *)> m_admit;
};

// Only GET, POST and HEAD keep their names; every other method reaches the site as "OTHER".
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    default:
        return "OTHER";
    }
}

} // namespace

LiveServer::LiveServer(const core::Event &event, live::LiveSite::PressFinish pressFinish, QByteArray padKey,
                       QObject *parent)
    : QAbstractHttpServer(parent), m_pages(event, live::LivePages::Building::InTheBackground),
      m_site(m_pages, std::move(padKey), std::move(pressFinish))
{
    // The steady clock gives pages and requests one millisecond timeline that counts from
    // construction.
    m_steady.start();
    connect(&m_sweep, &QTimer::timeout, this, &LiveServer::sweep);
    setLimits(m_limits);
}

LiveServer::~LiveServer()
{
    // The connections go while the list they leave is still there.
    qDeleteAll(findChildren<LiveConnection *>(Qt::FindDirectChildrenOnly));
}

void LiveServer::setLimits(const Limits &limits)
{
    // The sweep interval is idleMs / 5, clamped between 10 ms and live::StillOutAgeMs; the default
    // 15000 ms gives 3000 ms unless that bound is lower. Open connections keep the limits they
    // were made with.
    m_limits = limits;
    // Idle connections are looked for five times in their time, and the pages kept fresh each
    // second at most.
    m_sweep.setInterval(int(std::clamp<qint64>(limits.connection.idleMs / 5, 10, live::StillOutAgeMs)));
}

bool LiveServer::start(quint16 firstPort, int portsTried)
{
    for (int i = 0; i < portsTried; ++i) {
        // Each port gets a fresh listener; a listener that fails is deleted before the next port
        // is tried.
        auto *server = new GuardedTcpServer([this](QTcpSocket *network) { return admit(network); }, this);
        if (server->listen(QHostAddress::Any, quint16(firstPort + i))) {
            // serverPort is the port actually bound: firstPort plus the number of ports found
            // taken before it.
            m_port = server->serverPort();
            bind(server);
            // The first page of each kind is built now, while the operator waits for the switch,
            // rather than while a phone's request waits.
            m_pages.results(m_steady.elapsed());
            m_pages.stillOut(m_steady.elapsed());
            m_pages.resultList(m_steady.elapsed());
            // The sweep runs only once the server is listening, so a server that never started has
            // no timer firing.
            m_sweep.start();
            return true;
        }
        delete server;
    }
    return false;
}

QTcpSocket *LiveServer::admit(QTcpSocket *network)
{
    // The connection takes a copy of the current connection limits, so a later setLimits leaves it
    // unchanged.
    auto *connection = new LiveConnection(network, m_limits.connection, this);
    // Room is made before the new connection joins the list, so it is never the one aborted to
    // make room for itself.
    makeRoomFor(connection->phone());
    m_connections.append(connection);
    // On closing, the connection's high-water mark of unsent bytes is folded into
    // m_mostUnsentClosed before it leaves the list, so mostUnsentBytes still counts it.
    connect(connection, &LiveConnection::closing, this, [this](LiveConnection *closing) {
        m_mostUnsentClosed = qMax(m_mostUnsentClosed, closing->mostUnsentBytes());
        m_connections.removeOne(closing);
    });
    // Destruction, not closing, sets the flag, so sweep returns memory only after the connection's
    // sockets are gone.
    connect(connection, &QObject::destroyed, this, [this] { m_connectionGone = true; });
    return connection->parserSide();
}

void LiveServer::makeRoomFor(const QString &phone)
{
    const auto longestIdle = [this](const std::function<bool(const LiveConnection *)> &counts) {
        LiveConnection *idlest = nullptr;
        for (LiveConnection *connection : std::as_const(m_connections))
            if (counts(connection) && (!idlest || connection->idleMs() > idlest->idleMs()))
                idlest = connection;
        return idlest;
    };
    const auto samePhone = [&phone](const LiveConnection *connection) { return connection->phone() == phone; };
    // For example, with 8 per address, a phone already holding 8 connections loses its longest
    // idle one. If 512 are then open in all, the longest idle of any phone goes too.
    if (std::count_if(m_connections.cbegin(), m_connections.cend(), samePhone) >= m_limits.connectionsPerAddress)
        longestIdle(samePhone)->abort();
    if (m_connections.size() >= m_limits.connections)
        longestIdle([](const LiveConnection *) { return true; })->abort();
}

qint64 LiveServer::mostUnsentBytes() const
{
    qint64 most = m_mostUnsentClosed;
    for (const LiveConnection *connection : m_connections)
        most = qMax(most, connection->mostUnsentBytes());
    return most;
}

void LiveServer::eventChanged(const QDateTime &when)
{
    m_pages.eventChanged(when);
    m_pages.keepFresh(m_steady.elapsed());
}

void LiveServer::sweep()
{
    // A copy is walked so that removals from m_connections by the closing handler cannot disturb
    // the loop.
    const QList<LiveConnection *> open = m_connections;
    for (LiveConnection *connection : open)
        if (connection->idleMs() >= m_limits.connection.idleMs)
            connection->abort();
    m_pages.keepFresh(m_steady.elapsed());
    if (m_connectionGone) {
        m_connectionGone = false;
        // What phones that never read their answers made the program hold in sockets' buffers
        // went with their connections.
        core::handBackFreedMemory();
    }
}

bool LiveServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // The parser socket's parent identifies its LiveConnection; a socket with any other parent is
    // refused with false.
    auto *connection = qobject_cast<LiveConnection *>(socket->parent());
    if (!connection)
        return false;
    const QUrl url = request.url();
    live::Request asked;
    asked.method = methodName(request.method());
    // Path and query stay percent-encoded, as Latin-1 bytes, so the site sees them as the phone
    // sent them.
    asked.path = url.path(QUrl::FullyEncoded).toLatin1();
    asked.query = url.query(QUrl::FullyEncoded).toLatin1();
    asked.body = request.body();
    asked.phone = connection->phone();
    // The request is stamped on the server's steady clock, the same one the pages are built
    // against.
    asked.steadyMs = m_steady.elapsed();
    // The site's reply goes to the connection, which sends answers one after another in the order
    // its requests came.
    connection->answer(m_site.handle(asked));
    return true;
}

void LiveServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // Every request is answered by handleRequest; one it cannot place is answered by its connection.
}

QString networkAddress()
{
    // Interfaces are taken in the order Qt lists them, and the first IPv4 address on one that is
    // up, running and not loopback wins.
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
    }
    // With no such interface, the result is the loopback address, which only this computer can
    // reach.
    return QHostAddress(QHostAddress::LocalHost).toString();
}
