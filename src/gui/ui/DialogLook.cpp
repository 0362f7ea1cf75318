/*
 * Keeps one program-wide switch that StyleMessageDialog sets and apply reads: boxes opened before
 * start-up styles them stay plain, and every one opened after is recoloured, given a larger font
 * and a beep. The same file maps a box's kind letter to the style's standard message icon and
 * turns a ";"-separated message into lines.
 */
#include "DialogLook.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QStyle>

#include <optional>

namespace {

// Nothing here sets it back to false, so once styled, every later box is styled.
bool styled = false;

std::optional<QStyle::StandardPixmap> pixmapOfKind(const QString &kind)
{
    // Trimmed and upper-cased, so " i" and "I" both give the information icon; an empty or unknown
    // kind gives none.
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("!"))
        return QStyle::SP_MessageBoxWarning;
    if (k == QLatin1String("?"))
        return QStyle::SP_MessageBoxQuestion;
    if (k == QLatin1String("I"))
        return QStyle::SP_MessageBoxInformation;
    return std::nullopt;
}

} // namespace

namespace DialogLook {

void StyleMessageDialog()
{
    styled = true;
}

bool isStyled()
{
    return styled;
}

void apply(QWidget *dialog)
{
    // Before start-up styles the boxes, a box keeps its parent's palette and font and opens
    // without a sound.
    if (!styled)
        return;
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 128));
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    dialog->setPalette(palette);
    // Auto-fill makes the widget paint its background in the Window colour set above.
    dialog->setAutoFillBackground(true);
    QFont font(QStringLiteral("Calibri"));
    font.setPointSize(13);
    dialog->setFont(font);
    // Qt offers one system sound; it stands for the warning, question and information sounds.
    QApplication::beep();
}

QLabel *iconLabel(const QString &kind, QWidget *parent)
{
    const std::optional<QStyle::StandardPixmap> pixmap = pixmapOfKind(kind);
    if (!pixmap)
        return nullptr;
    auto *label = new QLabel(parent);
    const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
    label->setPixmap(parent->style()->standardIcon(*pixmap, nullptr, parent).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}

QString messageLines(const QString &message)
{
    QString lines = message;
    // replace works on the local copy, so the caller's message is untouched; "a;b" becomes "a\nb".
    return lines.replace(u';', u'\n');
}

} // namespace DialogLook
