#pragma once

#include <QHash>

class QStyle;
class QStyleOptionViewItem;

// Whether a style paints a text cell's panel (its background, selection or hover) for the cell's
// state. A cell neither selected nor given a background shows the view's own background in most
// styles, and asking the style to paint nothing cost a sixth of a repaint: each style is asked
// once for each state whether it paints anything there, on a picture of its own.
class CellPanels
{
public:
    bool painted(const QStyle *style, const QStyleOptionViewItem &option);

private:
    struct Plain
    {
        const QStyle *style = nullptr;
        int state = 0;
        int features = 0;
        qint64 palette = 0;
        friend bool operator==(const Plain &a, const Plain &b)
        {
            return a.style == b.style && a.state == b.state && a.features == b.features && a.palette == b.palette;
        }
        friend size_t qHash(const Plain &plain, size_t seed = 0)
        {
            return qHashMulti(seed, plain.style, plain.state, plain.features, plain.palette);
        }
    };
    QHash<Plain, bool> m_painted;
};
