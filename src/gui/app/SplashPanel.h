#pragma once

#include <QFrame>

class QLabel;

// The panel over the Event Details page at start-up: what the program is for, the release
// notes, the version and the warnings, until "DISMISS" is pressed.
class SplashPanel : public QFrame
{
    Q_OBJECT

public:
    explicit SplashPanel(QWidget *parent = nullptr);

    void setVersion(const QString &version);

signals:
    void dismissed();

private:
    QLabel *m_version;
};
