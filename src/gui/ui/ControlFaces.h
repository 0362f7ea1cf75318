#pragma once

#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QRgb>
#include <QSize>
#include <QString>

#include <functional>

// Pictures of cell controls (buttons, check boxes), each drawn by the style once for each look
// and then only copied: a view of a few dozen rows shows the same few looks over and over. A look
// is known by plain values, without a text key built at every paint.
class ControlFaces
{
public:
    struct Look
    {
        int kind = 0; // which control, as its painter numbers them
        QString caption;
        QSize size;
        int state = 0;        // the style's state flags
        int detail = 0;       // what else tells two looks apart (a check box's check state, direction, alignment)
        qint64 palette = 0;   // the palette's cache key
        QRgb colour = 0;      // a colour drawn under or into the control; 0 for none
        qreal pixelRatio = 1; // of the device painted on
        friend bool operator==(const Look &a, const Look &b)
        {
            return a.kind == b.kind && a.caption == b.caption && a.size == b.size && a.state == b.state &&
                   a.detail == b.detail && a.palette == b.palette && a.colour == b.colour &&
                   a.pixelRatio == b.pixelRatio;
        }
        friend size_t qHash(const Look &look, size_t seed = 0)
        {
            return qHashMulti(seed, look.kind, look.caption, look.size.width(), look.size.height(), look.state,
                              look.detail, look.palette, look.colour, look.pixelRatio);
        }
    };

    // The picture of that look in that font, drawn by draw (given a painter at the picture's
    // origin, the font set) the first time it is asked for.
    const QPixmap &face(const Look &look, const QFont &font, const std::function<void(QPainter &)> &draw);

private:
    QFont m_font;
    QHash<Look, QPixmap> m_faces;
};
