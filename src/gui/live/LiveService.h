#pragma once

#include "engine/live/LiveSite.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class QDateTime;
namespace core {
struct Event;
}

// The live results server as the Live Results panel sees it. The server itself (LiveServer) lives
// in a module of its own with Qt Network, Qt HTTP Server and libqrencode, which the program loads
// only when Live Results is first switched on (see LiveModuleLoader), so that a start-up without
// them loads none of those libraries.
class LiveService
{
public:
    static constexpr quint16 FirstPort = 8642;
    static constexpr int PortsTried = 20;

    virtual ~LiveService() = default;

    // Listens on every interface, on firstPort or the next free one of portsTried; false when none
    // could be had.
    virtual bool start(quint16 firstPort, int portsTried) = 0;
    virtual quint16 port() const = 0;
    virtual const QByteArray &padKey() const = 0;

    // The event changed at this moment: the pages that phones read are built again.
    virtual void eventChanged(const QDateTime &when) = 0;
};

// What the module offers, all through one table that its one exported function gives.
struct LiveModule
{
    // A server for the event, not yet listening.
    std::unique_ptr<LiveService> (*makeServer)(const core::Event &event, live::LiveSite::PressFinish pressFinish,
                                               QByteArray padKey);
    // The address of this computer on its network as phones reach it (see LiveServer.h).
    QString (*networkAddress)();
    // A QR code of the text (see QrCodeImage.h).
    QImage (*qrCodeImage)(const QString &text, int modulePixels);
};

// The name of the module's function that gives its LiveModule: extern "C", so that it is found by
// this name.
inline constexpr char liveModuleEntry[] = "quillfenLiveModule";
using LiveModuleEntry = const LiveModule *(*)();
