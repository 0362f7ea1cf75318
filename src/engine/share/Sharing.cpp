#include "Sharing.h"

namespace share {

QString linkText(const LinkState &state)
{
    if (!state.sharing)
        return {};
    if (state.up)
        return QStringLiteral("Shared: ") + state.stations.join(QStringLiteral(" + "));
    QString text = QStringLiteral("Alone since ") + state.aloneSince.toString(QStringLiteral("HH:mm:ss"));
    if (state.waiting > 0)
        text += QStringLiteral(", %1 command%2 waiting").arg(state.waiting).arg(state.waiting == 1 ? "" : "s");
    return text;
}

} // namespace share
