/*
 * Formats the pieces of text that several results outputs share: a date in words, a course
 * heading, race times in their printed forms, and text made fit for XML or HTML. colonTime,
 * standingTime and reportedTime each take the time text of a results row, and isUnplacedTime
 * decides which rows get no position.
 */
#include "ResultTexts.h"

#include "engine/core/CourseDetails.h"
#include "engine/core/TextHelpers.h"

#include <algorithm>

namespace results {

namespace {

// 11, 12 and 13 are not listed, so they fall to "th" along with every other unlisted day: 11 gives
// "11th", while 22 gives "22nd".
QString ordinalSuffix(int day)
{
    switch (day) {
    case 1:
    case 21:
    case 31:
        return QStringLiteral("st");
    case 2:
    case 22:
        return QStringLiteral("nd");
    case 3:
    case 23:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

} // namespace

QString LongDate(const QDate &date)
{
    // An invalid date gives an empty text rather than indexing the name tables with a bad day or
    // month.
    if (!date.isValid())
        return {};
    static const char *const weekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    // QDate numbers weekdays from 1 for Monday and months from 1, hence the minus one. The year is
    // padded to four digits with zeros, so year 987 prints as 0987.
    return QStringLiteral("%1, %2 %3%4, %5")
        .arg(QLatin1String(weekdays[date.dayOfWeek() - 1]), QLatin1String(months[date.month() - 1]))
        .arg(date.day())
        .arg(ordinalSuffix(date.day()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString courseHeadingLine(const CourseEntry &course, HeadingStyle style)
{
    const bool page = style == HeadingStyle::Page;
    const double length = core::courseLengthKm(course.length);
    QStringList parts{course.name.trimmed()};
    if (length > 0 || !page)
        parts << QString::asprintf(page ? "%.1f km" : "%3.1fkm", length);
    parts << QString::asprintf("%d controls", core::IntOfText(course.controls));
    // Name, length and controls are joined with "," for the report and with ", " for the page. The
    // climb below is added with ", " in either style.
    QString line = parts.join(page ? QStringLiteral(", ") : QStringLiteral(","));
    // A climb cell of blanks is as good as empty.
    if (!course.climb.trimmed().isEmpty())
        line += QString::asprintf(", %d climb", core::IntOfText(course.climb));
    return line;
}

bool isUnplacedTime(const QString &time)
{
    // The comparison is exact and case-sensitive: "DNF" or " dnf" count as times and go on to be
    // read as numbers.
    return time == QLatin1String("dnf") || time == QLatin1String("mp");
}

QString colonTime(const QString &time)
{
    // Every point is replaced, so "1.02.30" becomes "1:02:30". A text without points, such as
    // "dnf", is unchanged.
    return QString(time).replace(u'.', u':');
}

QString standingTime(const RankedRow &row)
{
    return row.status == ResultStatus::OK ? colonTime(row.time) : QString();
}

QString reportedTime(const QString &time)
{
    if (isUnplacedTime(time))
        return time;
    return QString::number(core::NumberValue(time, u'.'), 'f', 2);
}

QString xmlEscaped(const QString &value)
{
    const auto plain = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= 0x20 && u != u'&' && u != u'<' && u != u'>' && u != u'"' && u != u'\'' && !c.isSurrogate() &&
               u != 0xFFFE && u != 0xFFFF;
    };
    // A value with nothing to escape or drop is returned as it is, without building a copy.
    if (std::all_of(value.begin(), value.end(), plain))
        return value;

    QString escaped;
    escaped.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            continue;
        case u'<':
            escaped += QLatin1String("&lt;");
            continue;
        case u'>':
            escaped += QLatin1String("&gt;");
            continue;
        case u'"':
            escaped += QLatin1String("&quot;");
            continue;
        case u'\'':
            escaped += QLatin1String("&apos;");
            continue;
        // TAB, LF and CR become a blank. Any other character below 0x20 fails the test below and
        // is dropped.
        case u'\t':
        case u'\n':
        case u'\r':
            escaped += u' ';
            continue;
        default:
            break;
        }
        // A surrogate is kept only as a high one followed by a low one, and the two are copied
        // together. A lone surrogate of either kind is dropped, as are U+FFFE and U+FFFF.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            escaped += c;
            escaped += value.at(++i);
        } else if (c.unicode() >= 0x20 && !c.isSurrogate() && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
            escaped += c;
        }
    }
    return escaped;
}

} // namespace results
