#include "SoundWatch.h"

#include "gui/ui/TonePlayer.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

SoundWatch::SoundWatch(QMainWindow *window) : QObject(window), m_statusLabel(new QLabel(window))
{
    m_statusLabel->setObjectName(QStringLiteral("SoundWarning"));
    m_statusLabel->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: #b00000; font-weight: bold; "
                                                "padding: 1px 6px; }"));
    // However long the reason, the window keeps its width: the whole text is in the tooltip and
    // on the Event Details page.
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusLabel->hide();
    window->statusBar()->insertPermanentWidget(0, m_statusLabel, 1);
}

void SoundWatch::watch(TonePlayer *player, const QString &signalName)
{
    connect(player, &TonePlayer::outputFailed, this, [this, signalName](const QString &problem) {
        show(QStringLiteral("NO SOUND: the %1 was not heard (%2). Check the speaker and its volume.")
                 .arg(signalName, problem));
    });
    connect(player, &TonePlayer::toneHeard, this, [this] { show({}); });
}

QString SoundWatch::whatToCheck()
{
    return QStringLiteral("Check that the speaker is connected and switched on, that the volume is up and not muted, "
                          "and that it is the output chosen in the desktop's sound settings. Runners started "
                          "meanwhile heard no signal: their start times are recorded all the same. This warning "
                          "stays until a tone is heard again.");
}

void SoundWatch::show(const QString &warning)
{
    if (warning == m_warning)
        return;
    m_warning = warning;
    m_statusLabel->setText(warning);
    m_statusLabel->setToolTip(warning);
    m_statusLabel->setVisible(!warning.isEmpty());
    emit warningChanged(warning);
}
