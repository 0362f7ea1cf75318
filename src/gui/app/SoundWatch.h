#pragma once

#include <QObject>
#include <QString>

class QLabel;
class QMainWindow;
class TonePlayer;

// Whether the start signal and the finish beep are heard. A sound output that failed is told at
// once, in the status bar and on the Event Details page, where the tones are chosen, and stays
// told until a tone is heard again: no one is to believe runners heard a start signal they did
// not.
class SoundWatch : public QObject
{
    Q_OBJECT

public:
    // The warning's place in the window's status bar is made here.
    explicit SoundWatch(QMainWindow *window);

    // signalName names the player's tones in the warning ("start signal").
    void watch(TonePlayer *player, const QString &signalName);

signals:
    // The whole warning, with the reason and what to check; empty once a tone is heard again.
    void warningChanged(const QString &warning);

private:
    void show(const QString &signalName, const QString &problem);

    QString m_warning;
    QLabel *m_statusLabel;
};
