// The main window's side of a shared event: the Share Event dialog, the status bar's word on the
// link and the commands the shared event refused.

#include "SecondaryWindows.h"
#include "TDezi5Frm.h"
#include "engine/core/Prompter.h"
#include "engine/event/Session.h"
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
}

// The settings are kept for the next time whatever becomes of the sharing; a configuration that
// cannot be written is told, and the event is shared all the same.
void TDezi5Frm::ShareBtnClick()
{
    const QString configFile = m_session->paths().configFile;
    TShareDlg dialog(share::readSettings(configFile), m_listEvents, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString error;
    if (!share::writeSettings(configFile, dialog.settings(), error))
        m_prompter->msgDialog(QStringLiteral("Share Event"), QStringLiteral("!"),
                              QStringLiteral("The database and station could not be kept in the configuration;") +
                                  error,
                              QStringLiteral("OK"));
    emit shareChosen(dialog.settings(), dialog.role(), dialog.eventIdentity());
}

void TDezi5Frm::showRefusals(const std::vector<share::Refusal> &refusals)
{
    m_refusedButton->setVisible(!refusals.empty());
    m_windows->refused()->showRefusals(refusals);
}
