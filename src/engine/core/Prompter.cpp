#include "Prompter.h"

namespace core {

QChar buttonLetter(const QString &caption)
{
    const qsizetype ampersand = caption.indexOf(u'&');
    if (ampersand >= 0 && ampersand + 1 < caption.size())
        return caption.at(ampersand + 1).toUpper();
    return caption.isEmpty() ? QChar(u' ') : caption.front().toUpper();
}

QStringList buttonCaptions(const QString &buttons)
{
    return buttons.split(u' ', Qt::SkipEmptyParts);
}

} // namespace core
