#include "ShareStatusLabel.h"

ShareStatusLabel::ShareStatusLabel(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("ShareStatus"));
    hide();
}

void ShareStatusLabel::showLink(const share::LinkState &state)
{
    const QString text = share::linkText(state);
    setText(text);
    // A station alone stands out: what it does now reaches the others only once the link is back.
    setStyleSheet(state.sharing && !state.up ? QStringLiteral("QLabel { color: #b00000; font-weight: bold; }")
                                             : QString());
    setVisible(!text.isEmpty());
}
