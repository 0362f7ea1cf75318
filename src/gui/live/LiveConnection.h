#pragma once

#include "engine/live/HttpMessages.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <deque>

class ParserSocket;
class QTcpSocket;

// What one connection is held to.
struct ConnectionLimits
{
    qint64 requestBytes = 16 * 1024; // a request's head and body together
    qint64 unsentBytes = 256 * 1024; // answers waiting to go out before no more requests are read
    int unsentAnswers = 16;          // and as many answers: each has a head of its own in memory
    qint64 idleMs = 15'000;          // neither a whole request in nor any answer out for this long closes it
};

// One phone's connection. Qt's HTTP server reads each request from a socket of its own that this
// connection fills with one whole request at a time: it reads everything a connection has
// received as one request, so requests sent one after another in one write would run into one.
// The answers go out here, on the network socket, each in turn, their bytes shared with the pages
// and handed to the socket a piece at a time, so that a phone that never reads its answers holds
// no more than a piece of them.
class LiveConnection : public QObject
{
    Q_OBJECT

public:
    LiveConnection(QTcpSocket *network, const ConnectionLimits &limits, QObject *parent);
    ~LiveConnection() override;

    // The socket Qt's HTTP server reads this connection's requests from.
    QTcpSocket *parserSide() const;
    // The phone's address as its owner knows it (an IPv4 address reached over the dual-stack
    // socket is shown as IPv4).
    const QString &phone() const { return m_phone; }
    qint64 idleMs() const { return m_sinceProgress.elapsed(); }
    qint64 unsentBytes() const;
    // The most that waited to go out at once.
    qint64 mostUnsentBytes() const { return m_mostUnsent; }

    // The answer to the request Qt's server is handling now.
    void answer(const live::Reply &reply);
    // Closes at once, dropping whatever waits to go out.
    void abort();

signals:
    // The connection is closing: it no longer counts among those open.
    void closing(LiveConnection *connection);

private:
    bool mayReadMore() const;
    void readRequests();
    void handle(const live::RequestFrame &frame);
    void send(const QByteArray &bytes);
    void passOn();
    void sentSome(qint64 bytes);
    void closeAfterAnswers();
    void gone();

    QTcpSocket *m_network;
    QPointer<ParserSocket> m_parser; // Qt's server deletes it when it takes a request for another protocol
    ConnectionLimits m_limits;
    QString m_phone;
    QByteArray m_received;
    std::deque<QByteArray> m_unsent; // answers not yet handed to the socket, the first maybe in part
    qsizetype m_firstSent = 0;       // of the first of them
    qint64 m_unsentQueued = 0;
    qint64 m_mostUnsent = 0;
    QElapsedTimer m_sinceProgress;
    live::RequestFrame m_current;
    bool m_answered = false;
    bool m_continued = false;
    bool m_closing = false;
};
