/*
 * Builds the status bar's words: nothing when not sharing, the linked stations when up, else the
 * time alone with a singular or plural waiting count, omitted at zero.
 */
#include "Sharing.h"

namespace share {

QString linkText(const LinkState &state)
{
    if (!state.sharing)
        return {};
    if (state.up)
        return QStringLiteral("Shared: ") + state.stations.join(QStringLiteral(" + "));
    QString text = QStringLiteral("Alone since ") + state.aloneSince.toString(QStringLiteral("HH:mm:ss"));
    if (state.waiting == 1)
        text += QStringLiteral(", 1 command waiting");
    else if (state.waiting > 1)
        text += QStringLiteral(", %1 commands waiting").arg(state.waiting);
    return text;
}

} // namespace share
