#pragma once

#include <QFont>
#include <QHash>
#include <QPair>
#include <QStaticText>
#include <QString>

// Texts laid out once for drawing in one font, each cut short with an ellipsis where it is wider
// than the room it is given. A table shows the same few hundred texts at every repaint; laying
// them out anew each time cost more than drawing them.
class LaidOutTexts
{
public:
    const QStaticText &laidOut(const QString &text, const QFont &font, int width);

private:
    const QStaticText &whole(const QString &text);

    QFont m_font;
    QHash<QString, QStaticText> m_whole;
    QHash<QPair<QString, int>, QStaticText> m_cut; // by the text and the width it was cut to
};
