#pragma once

#include "engine/share/Sharing.h"

#include <QLabel>

// The main window's status bar word on the shared event: "Shared: Finish + Registration", or
// "Alone since 14:02:11, 3 commands waiting" while the link is down; hidden for an event not
// shared.
class ShareStatusLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ShareStatusLabel(QWidget *parent = nullptr);

    void showLink(const share::LinkState &state);
};
