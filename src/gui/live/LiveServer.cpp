#include "LiveServer.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

const char ReceivedBytes[] = "quillfenReceivedBytes";

// Hands Qt's HTTP server its connections, each watched for how much it sends: a connection that
// sends more than a request may hold before its answer, or one beyond the most kept open, is
// closed before the server reads it.
class GuardedTcpServer : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly).size() > LiveServer::MaxConnections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        // An answer goes out in more than one write: none waits for the phone's acknowledgement.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Connected before the server's own reader, so it sees each piece of a request first.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] {
            const qint64 received = socket->property(ReceivedBytes).toLongLong() + socket->bytesAvailable();
            socket->setProperty(ReceivedBytes, received);
            if (received > LiveServer::MaxRequestBytes)
                socket->abort();
        });
        addPendingConnection(socket);
    }
};

// A phone's address as its owner knows it: an IPv4 address reached over the dual-stack socket
// is shown as IPv4.
QString phoneAddress(const QHostAddress &address)
{
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}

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

LiveServer::LiveServer(const core::Event &event, live::LiveSite::PressFinish pressFinish, QObject *parent)
    : QAbstractHttpServer(parent), m_pages(event, live::LivePages::Building::InTheBackground),
      m_site(m_pages, live::makePadKey(), std::move(pressFinish))
{
    m_steady.start();
}

bool LiveServer::start(quint16 firstPort)
{
    for (int i = 0; i < PortsTried; ++i) {
        auto *server = new GuardedTcpServer(this);
        if (server->listen(QHostAddress::Any, quint16(firstPort + i))) {
            m_port = server->serverPort();
            bind(server);
            // The first page of each kind is built now, while the operator waits for the switch,
            // rather than while a phone's request waits.
            m_pages.results(m_steady.elapsed());
            m_pages.stillOut(m_steady.elapsed());
            m_pages.resultList(m_steady.elapsed());
            return true;
        }
        delete server;
    }
    return false;
}

bool LiveServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    socket->setProperty(ReceivedBytes, 0);
    const QUrl url = request.url();
    live::Request asked;
    asked.method = methodName(request.method());
    asked.path = url.path(QUrl::FullyEncoded).toLatin1();
    asked.query = url.query(QUrl::FullyEncoded).toLatin1();
    asked.body = request.body();
    asked.phone = phoneAddress(request.remoteAddress());
    asked.steadyMs = m_steady.elapsed();
    const live::Reply reply = m_site.handle(asked);

    QHttpServerResponder responder = makeResponder(request, socket);
    // The pad's address carries its key: no page tells another site where it came from.
    responder.write(reply.body,
                    {{"Content-Type", reply.contentType},
                     {"Cache-Control", "no-store"},
                     {"X-Content-Type-Options", "nosniff"},
                     {"Referrer-Policy", "no-referrer"},
                     {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'"}},
                    static_cast<QHttpServerResponder::StatusCode>(reply.status));
    return true;
}

void LiveServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // Every request is answered by handleRequest.
}

QString networkAddress()
{
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                return entry.ip().toString();
    }
    return QHostAddress(QHostAddress::LocalHost).toString();
}
