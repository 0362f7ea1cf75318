#pragma once

#include "live/LiveSite.h"

#include <QFrame>

#include <memory>

class LiveServer;
class QLabel;
class QPushButton;

namespace core {
struct Event;
class Prompter;
} // namespace core

// "Live Results": the switch of the program's web server, with the address to give spectators
// and the officials' finish address, each over its QR code. Switched off, the server is gone:
// it closes every connection and listens nowhere.
class LivePanel : public QFrame
{
    Q_OBJECT

public:
    LivePanel(const core::Event &event, live::LiveSite::PressFinish pressFinish, core::Prompter &prompter,
              QWidget *parent = nullptr);
    ~LivePanel() override;

    // The event changed at this moment; the pages follow at their next request.
    void eventChanged(const QDateTime &when);

    // The server while it runs; none while switched off.
    const LiveServer *server() const { return m_server.get(); }

private:
    void LiveBtnToggled(bool on);
    void showAddresses();

    const core::Event &m_event;
    live::LiveSite::PressFinish m_pressFinish;
    core::Prompter &m_prompter;
    std::unique_ptr<LiveServer> m_server;
    QPushButton *m_liveButton;
    QLabel *m_liveAddress;
    QLabel *m_liveCode;
    QLabel *m_padCaption;
    QLabel *m_padAddress;
    QLabel *m_padCode;
};
