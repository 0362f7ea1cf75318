/*
 * Paints a strip in the widget's font made bold, navy with white text turned to run from the
 * bottom up, for the side of a menu. Its size hint swaps width and height to fit the turned text,
 * and the fixed horizontal policy keeps the strip at that width.
 */
#include "MenuSideBar.h"

#include <QPainter>

namespace {

constexpr int sideBarPadding = 6;

} // namespace

MenuSideBar::MenuSideBar(const QString &text, QWidget *parent) : QWidget(parent), m_text(text)
{
    setObjectName(QStringLiteral("MenuSideBar"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize MenuSideBar::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // The width comes from the line height and the height from the text's advance, each padded on
    // both sides, because the text is drawn turned.
    return {metrics.height() + 2 * sideBarPadding, metrics.horizontalAdvance(m_text) + 2 * sideBarPadding};
}

void MenuSideBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 128));
    painter.setPen(Qt::white);
    // Read from the bottom up, as a spine.
    painter.translate(0, height());
    painter.rotate(-90);
    // After the translate and rotate, x runs up the widget, so the text's room is the height less
    // the padding at both ends.
    painter.drawText(QRect(sideBarPadding, 0, height() - 2 * sideBarPadding, width()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_text);
}
