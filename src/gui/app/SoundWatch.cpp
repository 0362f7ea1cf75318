/*
 * Shows a single warning in the main window's status bar when a watched tone player reports an
 * output failure, and clears it when a watched player reports a tone heard. show builds a short
 * text for the label and a full text for its tooltip and for warningChanged; an empty signal name
 * means the warning is cleared. Listeners are told only when the full text changes.
 */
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
    m_statusLabel->hide();
    // Index 0 puts the warning first among the status bar's permanent widgets.
    window->statusBar()->insertPermanentWidget(0, m_statusLabel);
}

void SoundWatch::watch(TonePlayer *player, const QString &signalName)
{
    connect(player, &TonePlayer::outputFailed, this,
            [this, signalName](const QString &problem) { show(signalName, problem); });
    // A tone heard from any watched player clears the warning, even a warning that another player
    // raised.
    connect(player, &TonePlayer::toneHeard, this, [this] { show({}, {}); });
}

void SoundWatch::show(const QString &signalName, const QString &problem)
{
    QString warning;
    QString shortWarning;
    if (!signalName.isEmpty()) {
        // The status bar has room for what happened; the reason and what to check are in its
        // tooltip and on the Event Details page.
        const QString notHeard = QStringLiteral("NO SOUND: the %1 was not heard").arg(signalName);
        shortWarning = notHeard + QStringLiteral(". Check the speaker: see Event Details.");
        warning = notHeard + QStringLiteral(" (%1).\n").arg(problem) +
                  QStringLiteral("Check that the speaker is connected and switched on, that the volume is up and "
                                 "not muted, and that it is the output chosen in the desktop's sound settings. "
                                 "Runners started meanwhile heard no signal: their start times are recorded all the "
                                 "same. This warning stays until a tone is heard again.");
    }
    // A repeated failure with the same name and reason, or a tone heard while there is no warning,
    // emits nothing and leaves the label as it is.
    if (warning == m_warning)
        return;
    m_warning = warning;
    m_statusLabel->setText(shortWarning);
    m_statusLabel->setToolTip(warning);
    m_statusLabel->setVisible(!warning.isEmpty());
    emit warningChanged(warning);
}
