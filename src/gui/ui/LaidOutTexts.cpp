#include "LaidOutTexts.h"

#include <QFontMetrics>
#include <QTransform>

namespace {

// Enough for every text of several screens of a table; scrolling through thousands of rows
// starts the cache afresh now and then rather than keeping every name ever shown.
constexpr qsizetype KeptTexts = 4096;

QStaticText laidOutText(const QString &text, const QFont &font)
{
    QStaticText laidOut(text);
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.prepare(QTransform(), font);
    return laidOut;
}

} // namespace

const QStaticText &LaidOutTexts::whole(const QString &text)
{
    auto found = m_whole.constFind(text);
    if (found != m_whole.cend())
        return *found;
    if (m_whole.size() >= KeptTexts)
        m_whole.clear();
    return *m_whole.insert(text, laidOutText(text, m_font));
}

const QStaticText &LaidOutTexts::laidOut(const QString &text, const QFont &font, int width)
{
    if (font != m_font) {
        m_font = font;
        m_whole.clear();
        m_cut.clear();
    }
    const QStaticText &full = whole(text);
    if (full.size().width() <= width)
        return full;
    const QPair<QString, int> key(text, width);
    auto found = m_cut.constFind(key);
    if (found != m_cut.cend())
        return *found;
    if (m_cut.size() >= KeptTexts)
        m_cut.clear();
    const QString cut = QFontMetrics(m_font).elidedText(text, Qt::ElideRight, width);
    return *m_cut.insert(key, laidOutText(cut, m_font));
}
