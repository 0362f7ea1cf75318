#include "ControlFaces.h"

#include <QPainter>

namespace {

// More looks than any table shows (a few captions, colours and states); a palette or font
// changed many times starts the pictures afresh.
constexpr qsizetype KeptFaces = 256;

} // namespace

const QPixmap &ControlFaces::face(const Look &look, const QFont &font, const std::function<void(QPainter &)> &draw)
{
    if (font != m_font) {
        m_font = font;
        m_faces.clear();
    }
    auto found = m_faces.constFind(look);
    if (found != m_faces.cend())
        return *found;
    if (m_faces.size() >= KeptFaces)
        m_faces.clear();
    QPixmap face(look.size * look.pixelRatio);
    face.setDevicePixelRatio(look.pixelRatio);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setFont(font);
    draw(painter);
    painter.end();
    return *m_faces.insert(look, face);
}
