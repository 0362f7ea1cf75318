#pragma once

// The careless and hostile phones of the live results benchmark, each run in a process of its
// own: connections that are opened and left idle, from one address, against another phone that
// checks now and then whether it is still served; and phones that ask for pages at the rate they
// are allowed and never read the answers.

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <vector>

namespace hostile {

constexpr int IdleConnections = 512;
constexpr int CheckEveryMs = 5000;
constexpr int NeverReading = 50;
constexpr int RequestsPerSecond = 4; // what the server allows one address, kept up

inline QByteArray request(const QByteArray &target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// A phone that connects from an address of its own.
inline std::unique_ptr<QTcpSocket> connectFrom(quint16 port, const QString &address, int receiveBuffer = 0)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress(address));
    if (receiveBuffer > 0) {
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBuffer);
        // What reaches the phone stays in the network: it never reads.
        socket->setReadBufferSize(1);
    }
    socket->connectToHost(QHostAddress::LocalHost, port);
    return socket;
}

// Opens the idle connections from 127.0.0.2 (each after one request when asked), then checks from
// 127.0.0.250 every 5 s whether a fresh connection is answered. Prints the checks answered 200
// and the checks made.
inline int lockOut(quint16 port, int seconds, bool oneRequestEach)
{
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < IdleConnections; ++i) {
        idle.push_back(connectFrom(port, QStringLiteral("127.0.0.2"), 4096));
        if (oneRequestEach) {
            QTcpSocket *socket = idle.back().get();
            QObject::connect(socket, &QTcpSocket::connected, socket, [socket] { socket->write(request("/")); });
        }
    }
    int checks = 0;
    int answered = 0;
    std::vector<std::unique_ptr<QTcpSocket>> checking;
    const auto check = [&] {
        ++checks;
        checking.push_back(connectFrom(port, QStringLiteral("127.0.0.250")));
        QTcpSocket *socket = checking.back().get();
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::connected, socket, [socket] { socket->write(request("/out")); });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, received, &answered] {
            *received += socket->readAll();
            if (received->startsWith("HTTP/1.1 200") && received->contains("</html>")) {
                ++answered;
                socket->disconnect();
                socket->abort();
            }
        });
    };
    QTimer checker;
    QObject::connect(&checker, &QTimer::timeout, check);
    // The first check once the idle connections are all open, then every 5 s.
    QTimer::singleShot(CheckEveryMs, [&] {
        check();
        checker.start(CheckEveryMs);
    });
    QTimer::singleShot(seconds * 1000 + CheckEveryMs + 2000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf("%d %d\n", answered, checks);
    return 0;
}

// Phones from 127.0.1.1 on that ask for a page at the rate allowed and read nothing; a connection
// the server closes is opened again. Prints the requests sent and the connections opened.
inline int neverRead(quint16 port, int seconds, const QByteArray &target)
{
    std::vector<std::unique_ptr<QTcpSocket>> phones(NeverReading);
    int sent = 0;
    int opened = 0;
    QTimer asking;
    asking.setInterval(1000 / RequestsPerSecond);
    QObject::connect(&asking, &QTimer::timeout, [&] {
        for (int phone = 0; phone < NeverReading; ++phone) {
            std::unique_ptr<QTcpSocket> &socket = phones[size_t(phone)];
            if (!socket || socket->state() == QAbstractSocket::UnconnectedState) {
                socket = connectFrom(port, QStringLiteral("127.0.1.%1").arg(1 + phone), 4096);
                ++opened;
            }
            if (socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(request(target));
                ++sent;
            }
        }
    });
    asking.start();
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf("%d %d\n", sent, opened);
    return 0;
}

} // namespace hostile
