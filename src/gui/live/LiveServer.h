#pragma once

#include "LiveConnection.h"
#include "LiveService.h"
#include "engine/live/LivePages.h"
#include "engine/live/LiveSite.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>
#include <QList>
#include <QTimer>

// The program's web server for phones on the event's network: Qt's HTTP server parses the
// requests, and the site answers them (see live::LiveSite). Each connection is one
// LiveConnection, which cuts what the phone sends into requests and sends the answers. It listens
// from its start until it is destroyed; destroying it closes every connection. It runs in the
// window's thread; the pages are built on a thread of their own.
class LiveServer : public QAbstractHttpServer, public LiveService
{
    Q_OBJECT

public:
    // What the server is held to. A phone's browser keeps a few connections open; one address
    // with more, or a full server, loses its longest idle connection to the new one, so that
    // connections left open by one phone never shut out another.
    struct Limits
    {
        int connections = 512;
        int connectionsPerAddress = 8;
        ConnectionLimits connection;
    };

    LiveServer(const core::Event &event, live::LiveSite::PressFinish pressFinish,
               QByteArray padKey = live::makePadKey(), QObject *parent = nullptr);
    ~LiveServer() override;

    // For the connections opened after.
    void setLimits(const Limits &limits);
    const Limits &limits() const { return m_limits; }

    // Listens on every interface, on firstPort or the next free one of portsTried; false when none
    // could be had.
    bool start(quint16 firstPort = FirstPort, int portsTried = PortsTried) override;
    quint16 port() const override { return m_port; }
    const QByteArray &padKey() const override { return m_site.padKey(); }

    int openConnections() const { return int(m_connections.size()); }
    // The most answers that waited to go out on one connection, in bytes, since the start.
    qint64 mostUnsentBytes() const;

    // The event changed at this moment: the pages that phones read are built again now, in the
    // background.
    void eventChanged(const QDateTime &when) override;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QTcpSocket *admit(QTcpSocket *network);
    void makeRoomFor(const QString &phone);
    void sweep();

    live::LivePages m_pages;
    live::LiveSite m_site;
    Limits m_limits;
    QList<LiveConnection *> m_connections; // open, oldest first
    qint64 m_mostUnsentClosed = 0;
    bool m_connectionGone = false; // since the last sweep
    QElapsedTimer m_steady;
    QTimer m_sweep;
    quint16 m_port = 0;
};

// The address of this computer on its network as phones reach it: the first IPv4 address of an
// interface that is up and not the loopback one, or the loopback address when there is none.
QString networkAddress();
