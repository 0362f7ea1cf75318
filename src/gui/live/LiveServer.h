#pragma once

#include "live/LivePages.h"
#include "live/LiveSite.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>

class QTcpServer;

// The program's web server for phones on the event's network: Qt's HTTP server reads the
// requests, and the site answers them (see live::LiveSite). It listens from its start until it is
// destroyed; destroying it closes every connection. It runs in the window's thread and reads the
// event only to build a page once after each change.
class LiveServer : public QAbstractHttpServer
{
    Q_OBJECT

public:
    static constexpr quint16 FirstPort = 8642;
    static constexpr int PortsTried = 20;
    // A request's head and body together; a connection sending more before its answer is closed.
    static constexpr qint64 MaxRequestBytes = 16 * 1024;
    static constexpr int MaxConnections = 512;

    LiveServer(const core::Event &event, live::LiveSite::PressFinish pressFinish, QObject *parent = nullptr);

    // Listens on every interface, on firstPort or the next free one of PortsTried; false when none
    // could be had.
    bool start(quint16 firstPort = FirstPort);
    quint16 port() const { return m_port; }
    const QByteArray &padKey() const { return m_site.padKey(); }

    // The event changed at this moment: the pages are built afresh at their next request.
    void eventChanged(const QDateTime &when) { m_pages.eventChanged(when); }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    live::LivePages m_pages;
    live::LiveSite m_site;
    QElapsedTimer m_steady;
    quint16 m_port = 0;
};

// The address of this computer on its network as phones reach it: the first IPv4 address of an
// interface that is up and not the loopback one, or the loopback address when there is none.
QString networkAddress();
