#pragma once

#include "engine/live/LiveSite.h"

#include <QFrame>
#include <QTimer>

#include <memory>

class LiveService;
struct LiveModule;
class QLabel;
class QPushButton;

namespace core {
struct Event;
struct LiveState;
class Prompter;
} // namespace core

// "Live Results": the switch of the program's web server, with the address to give spectators
// over its QR code, and the officials' finish address over its own. That one carries the key that
// lets a phone press FINISH, so it shows only when the operator asks (PadShowBtn), for a minute.
// Switched off, the server is gone: it closes every connection and listens nowhere.
class LivePanel : public QFrame
{
    Q_OBJECT

public:
    static constexpr int PadShownMs = 60'000;

    // The switch is kept in state, which the journal keeps with the event.
    LivePanel(const core::Event &event, core::LiveState &state, live::LiveSite::PressFinish pressFinish,
              core::Prompter &prompter, QWidget *parent = nullptr);
    ~LivePanel() override;

    // The event changed at this moment; the pages follow at once.
    void eventChanged(const QDateTime &when);

    // After a recovery: Live Results switched on before the crash come back on the same port with
    // the same key, and the operator is told.
    void switchOnAgain();

    // The server while it runs; none while switched off.
    const LiveService *server() const { return m_server.get(); }

    // How long the officials' address shows when asked for.
    void setPadShownMs(int ms) { m_padHide.setInterval(ms); }

private:
    void LiveBtnToggled(bool on);
    void PadShowBtnToggled(bool shown);
    bool loadModule(const QString &consequence);
    bool startServer(const QByteArray &padKey, quint16 firstPort, int portsTried);
    void showAddresses();

    const core::Event &m_event;
    core::LiveState &m_state;
    live::LiveSite::PressFinish m_pressFinish;
    core::Prompter &m_prompter;
    const LiveModule *m_module = nullptr; // loaded when first switched on
    std::unique_ptr<LiveService> m_server;
    QTimer m_padHide;
    QPushButton *m_liveButton;
    QLabel *m_liveAddress;
    QLabel *m_liveCode;
    QLabel *m_padCaption;
    QPushButton *m_padShow;
    QLabel *m_padAddress;
    QLabel *m_padCode;
};
