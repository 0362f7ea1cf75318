/*
 * Reads the space-separated button list that msgDialog takes: the captions a window shows, which
 * of them is the default, and the letter each one returns. A leading "!" marks the default and is
 * taken off the caption.
 */
#include "Prompter.h"

namespace core {

namespace {

constexpr QChar DefaultMark = u'!';

} // namespace

QChar buttonLetter(const QString &caption)
{
    // The mark is dropped before the letter is looked for, so "!&No" returns 'N'.
    if (caption.startsWith(DefaultMark))
        return buttonLetter(caption.mid(1));
    const qsizetype ampersand = caption.indexOf(u'&');
    // An "&" at the very end of a caption has no letter after it, so the first letter is used
    // instead.
    if (ampersand >= 0 && ampersand + 1 < caption.size())
        return caption.at(ampersand + 1).toUpper();
    return caption.isEmpty() ? QChar(u' ') : caption.front().toUpper();
}

QStringList buttonCaptions(const QString &buttons)
{
    QStringList captions = buttons.split(u' ', Qt::SkipEmptyParts);
    for (QString &caption : captions)
        if (caption.startsWith(DefaultMark) && caption.size() > 1)
            caption.remove(0, 1);
    return captions;
}

int defaultButton(const QString &buttons)
{
    const QStringList captions = buttons.split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < captions.size(); ++i)
        if (captions.at(i).startsWith(DefaultMark) && captions.at(i).size() > 1)
            return i;
    return 0;
}

} // namespace core
