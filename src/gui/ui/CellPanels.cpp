/*
 * Tells whether a style's item-view panel paints anything for a cell by drawing it once per style,
 * state, features and palette on a transparent picture, keeping the answer in a hash. Selected
 * cells and cells with a background brush always count as painted.
 */
#include "CellPanels.h"

#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace {

// More states than a view's cells take (focus, hover, active window); a palette changed many
// times starts the answers afresh.
constexpr qsizetype KeptAnswers = 64;

bool paintsAnything(const QStyle *style, const QStyleOptionViewItem &option)
{
    // Drawn at the origin onto a picture of at least 1×1 pixels, so even an empty cell gets a
    // picture to test.
    QStyleOptionViewItem atOrigin = option;
    atOrigin.rect.moveTo(0, 0);
    QImage picture(atOrigin.rect.size().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &atOrigin, &painter, option.widget);
    painter.end();
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        if (std::any_of(line, line + picture.width(), [](QRgb pixel) { return pixel != 0; }))
            return true;
    }
    return false;
}

} // namespace

bool CellPanels::painted(const QStyle *style, const QStyleOptionViewItem &option)
{
    if ((option.state & QStyle::State_Selected) || option.backgroundBrush.style() != Qt::NoBrush)
        return true;
    const Plain plain{style, int(option.state), int(option.features), option.palette.cacheKey()};
    auto found = m_painted.constFind(plain);
    if (found != m_painted.cend())
        return *found;
    // At the limit the whole hash is emptied, and its answers are found again as cells ask.
    if (m_painted.size() >= KeptAnswers)
        m_painted.clear();
    return *m_painted.insert(plain, paintsAnything(style, option));
}
