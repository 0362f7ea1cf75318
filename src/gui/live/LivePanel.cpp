#include "LivePanel.h"

#include "LiveServer.h"
#include "QrCodeImage.h"
#include "core/Prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel *addressLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

QLabel *codeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->hide();
    return label;
}

void showCode(QLabel *label, const QString &address)
{
    label->setPixmap(QPixmap::fromImage(qrCodeImage(address, 3)));
    label->setToolTip(address);
    label->show();
}

} // namespace

LivePanel::LivePanel(const core::Event &event, live::LiveSite::PressFinish pressFinish, core::Prompter &prompter,
                     QWidget *parent)
    : QFrame(parent), m_event(event), m_pressFinish(std::move(pressFinish)), m_prompter(prompter),
      m_liveButton(new QPushButton(QStringLiteral("Live Results"), this)),
      m_liveAddress(addressLabel("LiveAddress", this)), m_liveCode(codeLabel("LiveCode", this)),
      m_padCaption(new QLabel(QStringLiteral("Officials' finish button:"), this)),
      m_padAddress(addressLabel("PadAddress", this)), m_padCode(codeLabel("PadCode", this))
{
    setObjectName(QStringLiteral("LivePanel"));
    setFrameShape(QFrame::StyledPanel);
    m_liveButton->setObjectName(QStringLiteral("LiveBtn"));
    m_liveButton->setCheckable(true);
    m_liveButton->setToolTip(QStringLiteral("Serve the results, who is still out and a finish button to phones on "
                                            "this computer's network"));
    connect(m_liveButton, &QPushButton::toggled, this, &LivePanel::LiveBtnToggled);

    // The switch, then the spectators' address over its code, then the officials' beside it.
    auto *layout = new QGridLayout(this);
    layout->addWidget(m_liveButton, 0, 0, Qt::AlignTop);
    layout->addWidget(m_liveAddress, 0, 1, Qt::AlignTop);
    layout->addWidget(m_liveCode, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    auto *pad = new QVBoxLayout;
    pad->addWidget(m_padCaption);
    pad->addWidget(m_padAddress);
    layout->addLayout(pad, 0, 2, Qt::AlignTop);
    layout->addWidget(m_padCode, 1, 2, Qt::AlignLeft | Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 2);
    showAddresses();
}

LivePanel::~LivePanel() = default;

void LivePanel::eventChanged(const QDateTime &when)
{
    if (m_server)
        m_server->eventChanged(when);
}

void LivePanel::LiveBtnToggled(bool on)
{
    m_server.reset();
    if (on) {
        auto server = std::make_unique<LiveServer>(m_event, m_pressFinish);
        if (server->start()) {
            m_server = std::move(server);
        } else {
            const QSignalBlocker blocker(m_liveButton);
            m_liveButton->setChecked(false);
            m_prompter.msgDialog(QStringLiteral("Live Results"), QStringLiteral("!"),
                                 QStringLiteral("No port from %1 to %2 is free;Live Results stay off")
                                     .arg(LiveServer::FirstPort)
                                     .arg(LiveServer::FirstPort + LiveServer::PortsTried - 1),
                                 QStringLiteral("OK"));
        }
    }
    showAddresses();
}

void LivePanel::showAddresses()
{
    m_padCaption->setVisible(m_server != nullptr);
    // The address stands out while it is to be read out; a face of its own would cost start-up
    // a search of the fonts, so "Off" keeps the window's.
    if (!m_server) {
        m_liveAddress->setFont({});
        m_liveAddress->setText(QStringLiteral("Off"));
        m_padAddress->clear();
        m_liveCode->hide();
        m_padCode->hide();
        return;
    }
    QFont address = font();
    address.setBold(true);
    address.setPointSizeF(address.pointSizeF() * 1.25);
    m_liveAddress->setFont(address);
    const QString site = QStringLiteral("http://%1:%2/").arg(networkAddress()).arg(m_server->port());
    const QString pad = site + QStringLiteral("pad?key=") + QString::fromLatin1(m_server->padKey());
    m_liveAddress->setText(site);
    m_padAddress->setText(pad);
    showCode(m_liveCode, site);
    showCode(m_padCode, pad);
}
