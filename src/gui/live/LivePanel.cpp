/*
 * Runs the Live Results panel. Its checkable switch, when turned on, loads the live module on
 * first use, makes a server through the module's table and starts it on a free port. It records
 * on, port and pad key in the shared LiveState. showAddresses redraws every label and QR code from
 * two things, whether a server exists and whether the pad button is checked, so each toggle
 * handler changes state first and calls it last. After a crash recovery, switchOnAgain rebuilds
 * the server from the saved state, trying the old port before the usual range, and tells the
 * operator which happened.
 */
#include "LivePanel.h"

#include "LiveModuleLoader.h"
#include "LiveService.h"
#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Address labels are selectable so the operator can copy a URL, and they wrap so a long pad
// address with its key does not widen the window.
QLabel *addressLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// Code labels start hidden; showCode shows them once there is an address to encode.
QLabel *codeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

void showCode(const LiveModule &module, QLabel *label, const QString &address)
{
    // Each QR module is drawn 3 pixels wide, so a 21-module code plus its 8 modules of quiet zone
    // comes out 87 pixels square.
    label->setPixmap(QPixmap::fromImage(module.qrCodeImage(address, 3)));
    label->setToolTip(address);
    label->show();
}

} // namespace

LivePanel::LivePanel(const core::Event &event, core::LiveState &state, live::LiveSite::PressFinish pressFinish,
                     core::Prompter &prompter, QWidget *parent)
    : QFrame(parent), m_event(event), m_state(state), m_pressFinish(std::move(pressFinish)), m_prompter(prompter),
      m_liveButton(new QPushButton(QStringLiteral("Live Results"), this)),
      m_liveAddress(addressLabel("LiveAddress", this)), m_liveCode(codeLabel("LiveCode", this)),
      m_padCaption(new QLabel(QStringLiteral("Officials' finish button:"), this)),
      m_padShow(new QPushButton(QStringLiteral("Show"), this)), m_padAddress(addressLabel("PadAddress", this)),
      m_padCode(codeLabel("PadCode", this))
{
    setObjectName(QStringLiteral("LivePanel"));
    setFrameShape(QFrame::StyledPanel);
    m_liveButton->setObjectName(QStringLiteral("LiveBtn"));
    m_liveButton->setCheckable(true);
    m_liveButton->setToolTip(QStringLiteral("Serve the results, who is still out and a finish button to phones on "
                                            "this computer's network"));
    connect(m_liveButton, &QPushButton::toggled, this, &LivePanel::LiveBtnToggled);
    // Whoever stands at the finish can see the laptop's screen: the key that lets a phone press
    // FINISH shows only while the officials scan it.
    m_padShow->setObjectName(QStringLiteral("PadShowBtn"));
    m_padShow->setCheckable(true);
    m_padShow->setToolTip(QStringLiteral("Show the officials' finish address and its key for a minute"));
    connect(m_padShow, &QPushButton::toggled, this, &LivePanel::PadShowBtnToggled);
    m_padHide.setSingleShot(true);
    m_padHide.setInterval(PadShownMs);
    // On timeout the button is unchecked rather than the labels hidden directly, so the same
    // PadShowBtnToggled path stops the timer and redraws.
    connect(&m_padHide, &QTimer::timeout, m_padShow, [this] { m_padShow->setChecked(false); });

    // The switch, then the spectators' address over its code, then the officials' beside it.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_liveButton, 0, 0, Qt::AlignTop);
    layout->addWidget(m_liveAddress, 0, 1, Qt::AlignTop);
    layout->addWidget(m_liveCode, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    auto *pad = new QVBoxLayout;
    pad->addWidget(m_padCaption);
    auto *padAddress = new QHBoxLayout;
    padAddress->addWidget(m_padShow, 0, Qt::AlignTop);
    padAddress->addWidget(m_padAddress, 1);
    pad->addLayout(padAddress);
    layout->addLayout(pad, 0, 2, Qt::AlignTop);
    layout->addWidget(m_padCode, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 2);
    // With no server yet this shows "Off" and hides both pad controls and both codes.
    showAddresses();
}

LivePanel::~LivePanel() = default;

void LivePanel::eventChanged(const QDateTime &when)
{
    // While switched off there is no server and the change is dropped; a server builds its pages
    // when it starts.
    if (m_server)
        m_server->eventChanged(when);
}

bool LivePanel::loadModule(const QString &consequence)
{
    QString error;
    // liveModule keeps the module after its first load, so only the first switch-on pays for
    // loading; the failure dialog joins the loader's reason with the caller's own consequence.
    m_module = liveModule(error);
    if (!m_module)
        m_prompter.msgDialog(QStringLiteral("Live Results"), QStringLiteral("!"),
                             QStringLiteral("The live results server cannot be loaded: %1;").arg(error) + consequence,
                             QStringLiteral("OK"));
    return m_module != nullptr;
}

bool LivePanel::startServer(const QByteArray &padKey, quint16 firstPort, int portsTried)
{
    // A new server is made for each start; if it cannot listen it is destroyed here, and m_server
    // and m_state stay as they were.
    std::unique_ptr<LiveService> server = m_module->makeServer(m_event, m_pressFinish, padKey);
    if (!server->start(firstPort, portsTried))
        return false;
    m_server = std::move(server);
    // The journal keeps on, the port actually bound (which may be past firstPort) and the key as
    // Latin-1 text, which switchOnAgain turns back into bytes.
    m_state = {true, m_server->port(), QString::fromLatin1(padKey)};
    return true;
}

void LivePanel::LiveBtnToggled(bool on)
{
    // Any running server is destroyed and the state cleared first, so a toggle either way starts
    // from off, and switching on always makes a new key.
    m_server.reset();
    m_state = {};
    if (on) {
        const bool loaded = loadModule(QStringLiteral("Live Results stay off"));
        if (!loaded || !startServer(live::makePadKey(), LiveService::FirstPort, LiveService::PortsTried)) {
            // Unchecking under a signal blocker keeps this handler from running again for the
            // reverse toggle.
            const QSignalBlocker blocker(m_liveButton);
            m_liveButton->setChecked(false);
            // A load failure was already reported by loadModule, so only a failed start gets the
            // port dialog; with FirstPort 8642 and PortsTried 20 it names ports 8642 to 8661.
            if (loaded)
                m_prompter.msgDialog(QStringLiteral("Live Results"), QStringLiteral("!"),
                                     QStringLiteral("No port from %1 to %2 is free;Live Results stay off")
                                         .arg(LiveService::FirstPort)
                                         .arg(LiveService::FirstPort + LiveService::PortsTried - 1),
                                     QStringLiteral("OK"));
        }
    }
    showAddresses();
}

void LivePanel::switchOnAgain()
{
    // Does nothing unless the saved state says on and no server runs yet, so a second call, or one
    // after the operator switched on by hand, changes nothing.
    if (!m_state.on || m_server)
        return;
    // This is a copy because a start on a new port overwrites m_state, and the message below still
    // needs the old port.
    const core::LiveState before = m_state;
    if (!loadModule(QStringLiteral("Live Results were on before the crash and stay off"))) {
        m_state = {};
        return;
    }
    const QByteArray padKey = before.padKey.toLatin1();
    // The old port is tried alone first, so phones keep their address; a saved port of 0 goes
    // straight to the usual range. Both tries use the saved key.
    const bool samePort = before.port > 0 && startServer(padKey, quint16(before.port), 1);
    if (!samePort && !startServer(padKey, LiveService::FirstPort, LiveService::PortsTried)) {
        m_state = {};
        m_prompter.msgDialog(QStringLiteral("Live Results"), QStringLiteral("!"),
                             QStringLiteral("Live Results were on before the crash and cannot be switched on again: "
                                            "no port from %1 to %2 is free;Live Results stay off")
                                 .arg(LiveService::FirstPort)
                                 .arg(LiveService::FirstPort + LiveService::PortsTried - 1),
                             QStringLiteral("OK"));
        return;
    }
    {
        // The button follows the restored state without going through LiveBtnToggled, which would
        // destroy the server just started.
        const QSignalBlocker blocker(m_liveButton);
        m_liveButton->setChecked(true);
    }
    showAddresses();
    // Read after showAddresses has filled in the address with the port now in use.
    const QString site = m_liveAddress->text();
    if (samePort)
        m_prompter.msgDialog(QStringLiteral("Live Results"), QStringLiteral("I"),
                             QStringLiteral("Live Results are on again, as before the crash, at;") + site +
                                 QStringLiteral(";The officials' finish address and its key are as they were: "
                                                "their phones go on as before"),
                             QStringLiteral("OK"));
    else
        m_prompter.msgDialog(
            QStringLiteral("Live Results"), QStringLiteral("!"),
            QStringLiteral("Live Results are on again, but port %1 is taken: they are at;").arg(before.port) + site +
                QStringLiteral(";Give spectators and officials the new addresses (Show); the "
                               "officials' key is as it was"),
            QStringLiteral("OK"));
}

void LivePanel::PadShowBtnToggled(bool shown)
{
    // Showing starts the one-shot hide timer. Unchecking by hand stops it, so a later show gets
    // the full interval again.
    if (shown)
        m_padHide.start();
    else
        m_padHide.stop();
    showAddresses();
}

void LivePanel::showAddresses()
{
    m_padCaption->setVisible(m_server != nullptr);
    m_padShow->setVisible(m_server != nullptr);
    // The address stands out while it is to be read out; a face of its own would cost start-up
    // a search of the fonts, so "Off" keeps the window's.
    if (!m_server) {
        // If the pad button was checked, this unchecks it and re-enters through PadShowBtnToggled,
        // which stops the hide timer and comes back here, still with no server.
        m_padShow->setChecked(false);
        m_liveAddress->setFont({});
        m_liveAddress->setText(QStringLiteral("Off"));
        m_padAddress->clear();
        m_liveCode->hide();
        m_padCode->hide();
        return;
    }
    QFont address = font();
    address.setBold(true);
    // The address is drawn a quarter larger than the window's font, for example 10 pt becomes 12.5
    // pt.
    address.setPointSizeF(address.pointSizeF() * 1.25);
    m_liveAddress->setFont(address);
    // The pad address is built on this one, so both always carry the same host and port.
    const QString site = QStringLiteral("http://%1:%2/").arg(m_module->networkAddress()).arg(m_server->port());
    m_liveAddress->setText(site);
    showCode(*m_module, m_liveCode, site);
    // The pad's text and code are cleared, not only hidden, so the key is not left in the widgets
    // while it is not shown.
    if (!m_padShow->isChecked()) {
        m_padAddress->clear();
        m_padCode->clear();
        m_padCode->hide();
        return;
    }
    // The pad address is the site, then pad?key= and the key, and it gets a QR code of its own.
    const QString pad = site + QStringLiteral("pad?key=") + QString::fromLatin1(m_server->padKey());
    m_padAddress->setText(pad);
    showCode(*m_module, m_padCode, pad);
}
