#pragma once

#include <QFrame>

class QLabel;

// Where the desktop the program runs on (as XDG_CURRENT_DESKTOP names it, "ubuntu:GNOME") keeps
// the action for closing a laptop's lid: "System Settings - Power Management" on KDE Plasma.
QString lidSettingsPlace(const QString &currentDesktop);

// The panel over the Event Details page at start-up: what the program is for, the release
// notes, the version and the warnings, until "DISMISS" is pressed.
class SplashPanel : public QFrame
{
    Q_OBJECT

public:
    explicit SplashPanel(QWidget *parent = nullptr);

    void setVersion(const QString &version);

    // The panel lies over the Event Details page and takes the page's room. Asked for its size it
    // answers without laying its texts out: the window's layouts ask at several widths before the
    // window first shows, and each answer would shape every word of the panel again.
    QSize sizeHint() const override { return {HintWidth, HintHeight}; }
    QSize minimumSizeHint() const override { return {HintWidth, HintHeight}; }
    bool hasHeightForWidth() const override { return false; }
    int heightForWidth(int) const override { return -1; }

signals:
    void dismissed();

private:
    static constexpr int HintWidth = 400;
    static constexpr int HintHeight = 300;

    QLabel *m_version;
};
