// The main window's side of a shared event: the Share Event dialog, the status bar's word on the
// link and the commands the shared event refused.

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "engine/core/Prompter.h"
#include "engine/event/Session.h"
#include "engine/share/Link.h"
#include "engine/share/SettingsFile.h"
#include "gui/share/ShareStatusLabel.h"
#include "gui/share/TRefusedFrm.h"

#include <QAction>
#include <QStatusBar>
#include <QToolButton>

void TDezi5Frm::addShareStatus()
{
    m_shareStatus = new ShareStatusLabel(this);
    statusBar()->addPermanentWidget(m_shareStatus);
    auto *refused = new QAction(QStringLiteral("Refused"), this);
    refused->setObjectName(QStringLiteral("RefusedAction"));
    refused->setToolTip(QStringLiteral("The commands the shared event refused"));
    connect(refused, &QAction::triggered, this, [this] {
        TRefusedFrm *window = m_windows->refused();
        window->show();
        window->raise();
        window->activateWindow();
    });
    m_refusedButton = new QToolButton(this);
    m_refusedButton->setObjectName(QStringLiteral("RefusedActionButton"));
    m_refusedButton->setDefaultAction(refused);
    m_refusedButton->hide();
    statusBar()->addPermanentWidget(m_refusedButton);
    m_listEvents = &share::Link::listEvents;
    connect(m_session.get(), &event::Session::linkChanged, this,
            [this] { m_shareStatus->showLink(m_session->linkState()); });
    connect(m_session.get(), &event::Session::refused, this, [this] { showRefusals(m_session->refusals()); });
}

// The settings are kept once the event is shared, with the event's identity, so that the station
// joins it again at its next start; a configuration that cannot be written is told, and the event
// stays shared all the same.
void TDezi5Frm::ShareBtnClick()
{
    const QString configFile = m_session->paths().configFile;
    TShareDlg dialog(share::readSettings(configFile), m_listEvents, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    share::Settings settings = dialog.settings();
    QString error;
    if (!m_session->shareEvent(settings, dialog.role(), dialog.eventIdentity(), error)) {
        m_prompter->msgDialog(QStringLiteral("Share Event"), QStringLiteral("!"),
                              QStringLiteral("The event is not shared;") + error, QStringLiteral("OK"));
        return;
    }
    settings.event = m_session->place()->event;
    if (!share::writeSettings(configFile, settings, error))
        m_prompter->msgDialog(QStringLiteral("Share Event"), QStringLiteral("!"),
                              QStringLiteral("The database and station could not be kept in the configuration;") +
                                  error,
                              QStringLiteral("OK"));
}

// At start-up, a station of a shared event links to it again: to the one its journal recovered,
// or else to the one the configuration names, taken afresh from the log.
void TDezi5Frm::shareAgain()
{
    const share::Settings settings = share::readSettings(m_session->paths().configFile);
    if (!settings.configured() || m_session->shareAgain(settings) || settings.event.isEmpty())
        return;
    QString error;
    if (!m_session->shareEvent(settings, share::Role::Join, settings.event, error))
        m_prompter->msgDialog(QStringLiteral("Share Event"), QStringLiteral("!"),
                              QStringLiteral("The shared event cannot be joined again;") + error +
                                  QStringLiteral(";This station works alone: Share Event joins it once the "
                                                 "database can be reached"),
                              QStringLiteral("OK"));
}

void TDezi5Frm::showRefusals(const std::vector<share::Refusal> &refusals)
{
    m_refusedButton->setVisible(!refusals.empty());
    m_windows->refused()->showRefusals(refusals);
}
