/*
 * Reads and reshapes typed text leniently: delimiter searches, proper casing limited to
 * Windows-1252 letters, and number parsing that drops currency signs, leading blanks and plus
 * signs, and thousands separators before taking the leading number. NumberValue and IntegerValue
 * share cleanNumber. IntegerValue and IntOfText read digits through readDecimalInteger, then clamp
 * to their own ranges.
 */
#include "TextHelpers.h"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace core {

QString TextAfter(const QString &delimiter, const QString &text)
{
    // An empty delimiter gives empty text, although indexOf would find it at 0.
    if (delimiter.isEmpty())
        return {};
    const qsizetype at = text.indexOf(delimiter);
    return at < 0 ? QString() : text.mid(at + delimiter.size());
}

QString TextBefore(const QString &delimiter, const QString &text)
{
    if (delimiter.isEmpty())
        return {};
    const qsizetype at = text.indexOf(delimiter);
    return at < 0 ? QString() : text.left(at);
}

QString TextBetween(const QString &first, const QString &last, const QString &text)
{
    if (first.isEmpty() || last.isEmpty())
        return {};
    const qsizetype from = text.indexOf(first);
    const qsizetype to = text.lastIndexOf(last);
    if (from < 0 || to < 0)
        return {};
    const qsizetype begin = from + first.size();
    // With "(" and ")", the text "(a)(b)" gives "a)(b". When the last occurrence starts at or
    // before the end of first, the result is empty.
    return to > begin ? text.mid(begin, to - begin) : QString();
}

namespace {

// The letters of Windows-1252 above Latin-1's range: the only ones beyond U+00FF that the
// single-byte code page can hold, and so the only ones whose case ProperCase may change.
bool inSingleBytePage(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII and the upper half of Latin-1 pass; U+0080 to U+009F does not.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return true;
    switch (u) {
    case 0x0152: // OE ligature
    case 0x0153:
    case 0x0160: // S with caron
    case 0x0161:
    case 0x0178: // Y with diaeresis
    case 0x017D: // Z with caron
    case 0x017E:
        return true;
    default:
        return false;
    }
}

QChar withinPage(QChar c, QChar changed)
{
    // A case change stands only when both letters are in the page: ÿ to Ÿ (U+0178) is kept, but µ
    // to Greek Mu (U+039C) is not.
    return inSingleBytePage(c) && inSingleBytePage(changed) ? changed : c;
}

bool isWordBreak(QChar c)
{
    static const QString breaks = QStringLiteral(" \"$()*,-./:[\\]");
    return breaks.contains(c);
}

// Thousands separators out, the decimal separator as ".".
QString withPlainDecimalPoint(QString text, QChar decimalSeparator)
{
    // With a point separator, commas are thousands separators. With a comma separator, "1.234,5"
    // gives "1234.5".
    if (decimalSeparator == u'.') {
        text.remove(u',');
    } else {
        text.remove(u'.');
        text.replace(decimalSeparator, u'.');
    }
    return text;
}

// The clean-up that NumberValue and IntegerValue share: the sign and the digits of the leading
// number, with at most one "." and none at the end.
struct CleanNumber
{
    bool negative = false;
    QString digits;
};

CleanNumber cleanNumber(const QString &text, QChar decimalSeparator)
{
    QString s = text;
    // " $-1,234.50" becomes "1234.50", marked negative: every $ goes, then leading blanks and
    // pluses, then one minus. "--5" leaves no digits and reads as 0.
    s.remove(u'$');
    qsizetype lead = 0;
    while (lead < s.size() && (s[lead] == u' ' || s[lead] == u'+'))
        ++lead;
    s = s.mid(lead);

    CleanNumber clean;
    if (s.startsWith(u'-')) {
        clean.negative = true;
        s = s.mid(1);
    }
    s = withPlainDecimalPoint(s, decimalSeparator);
    // ".5" becomes "0.5", so IntegerValue finds the whole part "0".
    if (s.startsWith(u'.'))
        s.prepend(u'0');

    qsizetype end = 0;
    bool seenPoint = false;
    for (; end < s.size(); ++end) {
        const QChar c = s[end];
        // A second point ends the number: "1.2.3" gives "1.2". A trailing point is chopped below,
        // so "12." gives "12".
        if (c == u'.' && !seenPoint)
            seenPoint = true;
        else if (c < u'0' || c > u'9')
            break;
    }
    clean.digits = s.left(end);
    if (clean.digits.endsWith(u'.'))
        clean.digits.chop(1);
    return clean;
}

int saturatedInt(qlonglong value)
{
    return int(std::clamp<qlonglong>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// An optional "-" and decimal digits, read as a number saturated to the range of qlonglong.
bool readDecimalInteger(const QString &text, qlonglong &value)
{
    const bool negative = text.startsWith(u'-');
    const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
    // An empty text or a lone minus fails and leaves value untouched.
    if (digits.isEmpty())
        return false;
    qlonglong magnitude = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        // Once the magnitude exceeds a tenth of qlonglong's maximum, it is pinned to the maximum
        // for each later digit.
        magnitude = magnitude > std::numeric_limits<qlonglong>::max() / 10 ? std::numeric_limits<qlonglong>::max()
                                                                           : magnitude * 10 + (c.unicode() - u'0');
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

} // namespace

QString ProperCase(const QString &text)
{
    QString result = text;
    bool upperNext = true;
    for (QChar &c : result) {
        c = withinPage(c, upperNext ? c.toUpper() : c.toLower());
        // Decided by the character just written, so break characters pass through unchanged:
        // "mary-jane smith" becomes "Mary-Jane Smith".
        upperNext = isWordBreak(c);
    }
    return result;
}

QChar regionalDecimalSeparator()
{
    static const QChar separator = [] {
        const QString point = QLocale::system().decimalPoint();
        // A multi-character decimal point falls back to ".".
        return point.size() == 1 ? point.front() : QChar(u'.');
    }();
    return separator;
}

double NumberValue(const QString &text, QChar decimalSeparator)
{
    const CleanNumber clean = cleanNumber(text, decimalSeparator);
    if (clean.digits.isEmpty())
        return 0.0;
    const double magnitude = clean.digits.toDouble();
    return clean.negative ? -magnitude : magnitude;
}

int IntegerValue(const QString &text, QChar decimalSeparator)
{
    const CleanNumber clean = cleanNumber(text, decimalSeparator);
    // The part before the point truncates: "-12.9" gives -12.
    const QString whole = clean.digits.section(u'.', 0, 0);
    qlonglong value = 0;
    if (!readDecimalInteger(whole, value))
        return 0;
    return saturatedInt(clean.negative ? -value : value);
}

int IntOfText(const QString &text, QChar decimalSeparator)
{
    QString s = text;
    qsizetype lead = 0;
    while (lead < s.size() && s[lead] == u' ')
        ++lead;
    s = s.mid(lead);
    if (s.startsWith(u'+'))
        s = s.mid(1);
    // Only the thousands separator goes. The decimal separator stays and ends the digit run, so
    // "12.7" with "." reads as 12.
    s.remove(decimalSeparator == u'.' ? u',' : u'.');
    const qsizetype dollar = s.indexOf(u'$');
    if (dollar >= 0)
        s.remove(dollar, 1);

    qsizetype end = s.indexOf(u' ');
    s = s.left(end < 0 ? s.size() : end);
    end = 0;
    // The run takes minus signs anywhere, so "5-3" fails in readDecimalInteger and gives 0.
    while (end < s.size() && ((s[end] >= u'0' && s[end] <= u'9') || s[end] == u'-'))
        ++end;
    s = s.left(end);

    qlonglong value = 0;
    if (!readDecimalInteger(s, value))
        return 0;
    return int(std::clamp<qlonglong>(value, -32768, 32767));
}

QString LeadingZeros(int value, int width)
{
    return QString::asprintf("%.*d", width, value);
}

bool isFourDigitYear(const QString &text)
{
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    // isSpace also covers tabs, line ends and other Unicode white space.
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace core
