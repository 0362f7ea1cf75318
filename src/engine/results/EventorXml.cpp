#include "EventorXml.h"

#include "ResultTexts.h"
#include "engine/core/CourseDetails.h"
#include "engine/core/TextHelpers.h"
#include "engine/core/TimeTexts.h"

#include <QIODevice>

#include <algorithm>
#include <cstdlib>

namespace results {

namespace {

QString element(QLatin1String name, const QString &value)
{
    QString line;
    line.reserve(2 * name.size() + value.size() + 5);
    line += u'<';
    line += name;
    line += u'>';
    line += value;
    line += QLatin1String("</");
    line += name;
    line += u'>';
    return line;
}

// The times of day of one date in a zone, as ISO 8601 moments "2014-11-28T18:05:30+11:00". On a
// day without a change of summer time every moment has the same offset, worked out once; on a
// day with one, each moment carries the offset in force then.
class ZoneDay
{
public:
    ZoneDay(const QDate &date, const QTimeZone &zone)
        : m_date(date), m_zone(zone), m_prefix(date.toString(QStringLiteral("yyyy-MM-dd")) + u'T')
    {
        const QDateTime first = date.startOfDay(zone);
        const QDateTime last = date.endOfDay(zone);
        const bool steady = first.isValid() && last.isValid() && first.offsetFromUtc() == last.offsetFromUtc() &&
                            (!zone.hasTransitions() || zone.nextTransition(first).atUtc > last);
        if (steady)
            m_steadySuffix = zoneSuffix(first.offsetFromUtc());
    }

    // Nothing where the zone has no such moment.
    std::optional<QString> moment(const QTime &time) const
    {
        QString suffix = m_steadySuffix;
        if (suffix.isNull()) {
            const QDateTime moment(m_date, time, m_zone);
            if (!moment.isValid() || moment.time() != time)
                return std::nullopt;
            suffix = zoneSuffix(moment.offsetFromUtc());
        }
        QString text;
        text.reserve(m_prefix.size() + 8 + suffix.size());
        text += m_prefix;
        const int parts[] = {time.hour(), time.minute(), time.second()};
        for (int i = 0; i < 3; ++i) {
            if (i > 0)
                text += u':';
            text += QChar(u'0' + parts[i] / 10);
            text += QChar(u'0' + parts[i] % 10);
        }
        text += suffix;
        return text;
    }

private:
    QDate m_date;
    QTimeZone m_zone;
    QString m_prefix;
    QString m_steadySuffix;
};

const QString &statusLine(ResultStatus status)
{
    static const QString lines[] = {
        QStringLiteral("<Status>OK</Status>"),           QStringLiteral("<Status>DidNotStart</Status>"),
        QStringLiteral("<Status>DidNotFinish</Status>"), QStringLiteral("<Status>MissingPunch</Status>"),
        QStringLiteral("<Status>Disqualified</Status>"), QStringLiteral("<Status>OverTime</Status>"),
        QStringLiteral("<Status>NotCompeting</Status>"),
    };
    return lines[int(status)];
}

// A time "M:SS" in seconds; 0 for an empty time.
int secondsOf(const QString &time)
{
    return core::IntOfText(core::TextBefore(QStringLiteral(":"), time)) * 60 +
           core::IntOfText(core::TextAfter(QStringLiteral(":"), time));
}

// A participant with the course it was ranked in.
struct Entrant
{
    const RankedCourse *course;
    const RankedRow *row;
};

// The time a class's results are behind: that of its best-placed result that stands. An "MP"
// typed in capitals is placed like a finisher, but has no time to count from. Nothing when no
// standing result is placed.
std::optional<int> leaderSeconds(const QList<Entrant> &entrants, qsizetype first, qsizetype end)
{
    const RankedRow *leader = nullptr;
    for (qsizetype person = first; person < end; ++person) {
        const RankedRow &row = *entrants[person].row;
        if (row.status == ResultStatus::OK && row.position > 0 && (!leader || row.position < leader->position))
            leader = &row;
    }
    if (!leader)
        return std::nullopt;
    return secondsOf(standingTime(*leader));
}

void appendPersonResult(QStringList &lines, const RankedRow &row, const ZoneDay &day, const ZoneDay &nextDay,
                        std::optional<int> leader)
{
    static const QString personHead[] = {QStringLiteral("<PersonResult>"), QStringLiteral("<Person>"),
                                         QStringLiteral("<Name>")};
    static const QString organisationHead[] = {QStringLiteral("</Name>"), QStringLiteral("</Person>"),
                                               QStringLiteral("<Organisation>")};
    static const QString resultHead[] = {QStringLiteral("</Organisation>"), QStringLiteral("<Result>")};
    static const QString resultEnd = QStringLiteral("</Result>");
    static const QString personEnd = QStringLiteral("</PersonResult>");

    const int seconds = secondsOf(standingTime(row));

    lines << personHead[0] << personHead[1] << personHead[2]
          << element(QLatin1String("Family"), xmlEscaped(row.surname))
          << element(QLatin1String("Given"), xmlEscaped(row.firstName)) << organisationHead[0] << organisationHead[1]
          << organisationHead[2]
          << element(QLatin1String("Name"), xmlEscaped(organisationName(row.club.left(2), row.club.mid(2))))
          << resultHead[0] << resultHead[1];

    // A start or finish that is no time of day is left out: the schema takes only real moments.
    // A finish earlier in the day than the start by more than half a day was on the next day.
    const std::optional<QTime> start = timeOfDay(row.start);
    const std::optional<QTime> finish = timeOfDay(row.finish);
    if (start)
        if (const std::optional<QString> moment = day.moment(*start))
            lines << element(QLatin1String("StartTime"), *moment);
    if (finish) {
        const auto secondsOfDay = [](const QTime &time) { return time.msecsSinceStartOfDay() / 1000; };
        const bool nextDayFinish = start && core::isNextDay(secondsOfDay(*start), secondsOfDay(*finish));
        if (const std::optional<QString> moment = (nextDayFinish ? nextDay : day).moment(*finish))
            lines << element(QLatin1String("FinishTime"), *moment);
    }
    // Only a result that stands (status OK) has a time, a time behind and a place: a time behind
    // of somebody who did not finish would be counted from nothing.
    if (row.status == ResultStatus::OK) {
        lines << element(QLatin1String("Time"), QString::number(seconds));
        // A time edited on the Results Table page may be less than the leader's, or gone: such a
        // result is level with the leader, never ahead.
        if (leader)
            lines << element(QLatin1String("TimeBehind"), QString::number(std::max(0, seconds - *leader)));
        lines << element(QLatin1String("Position"), QString::number(row.position));
    }
    lines << statusLine(row.status) << resultEnd << personEnd;
}

} // namespace

QString zoneSuffix(int offsetSeconds)
{
    if (offsetSeconds == 0)
        return QStringLiteral("Z");
    const int minutes = std::abs(offsetSeconds) / 60;
    return (offsetSeconds < 0 ? u'-' : u'+') + core::LeadingZeros(minutes / 60, 2) + u':' +
           core::LeadingZeros(minutes % 60, 2);
}

QString isoMoment(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + zoneSuffix(moment.offsetFromUtc());
}

std::optional<QTime> timeOfDay(const QString &text)
{
    // Read by hand: every row has two, and a pattern match per cell is the build's biggest cost.
    const QStringView view = QStringView(text).trimmed();
    const auto digit = [&view](qsizetype at) { return at < view.size() && view[at].isDigit() && view[at] < u'\x80'; };
    const auto value = [&view](qsizetype at) { return view[at].unicode() - u'0'; };
    const qsizetype hourDigits = digit(0) && digit(1) ? 2 : digit(0) ? 1 : 0;
    if (hourDigits == 0 || view.size() != hourDigits + 6 || view[hourDigits] != u':' || view[hourDigits + 3] != u':' ||
        !digit(hourDigits + 1) || !digit(hourDigits + 2) || !digit(hourDigits + 4) || !digit(hourDigits + 5))
        return std::nullopt;
    const int hours = hourDigits == 2 ? value(0) * 10 + value(1) : value(0);
    const QTime time(hours, value(hourDigits + 1) * 10 + value(hourDigits + 2),
                     value(hourDigits + 4) * 10 + value(hourDigits + 5));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString organisationName(const QString &clName, const QString &city)
{
    const QString place = core::withoutTrailingBlanks(city);
    if (!place.isEmpty() && QStringLiteral("UGENTFPLRRBBSOTTMT").contains(place))
        return place + u'Q';
    if (clName.isEmpty() || clName + city == QLatin1String("- -"))
        return QStringLiteral("no club");
    return clName + city;
}

QStringList BuildEventorXml(const RankedResults &results, const EventorXmlContext &context)
{
    QList<Entrant> entrants;
    for (const RankedCourse &course : results.courses)
        for (const RankedRow &row : course.rows)
            entrants.append({&course, &row});

    const QDate date = context.eventDate.isValid() ? context.eventDate : context.createTime.date();
    QStringList lines;
    // Some twenty lines a person.
    lines.reserve(20 + 22 * entrants.size());
    lines << QStringList{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"),
        QString(),
        QStringLiteral("<!-- Basic Eventor XML Result Report -->"),
        QString(),
        QStringLiteral("<ResultList xmlns=\"http://www.orienteering.org/datastandard/3.0\""),
        QStringLiteral("xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" iofVersion=\"3.0\""),
        QStringLiteral("creator=\"Quillfen Program 5.2\" status=\"") + xmlEscaped(context.status) + u'"',
        QString(),
        QStringLiteral("createTime=\"") + isoMoment(context.createTime.toTimeZone(context.zone)) +
            QStringLiteral("\">"),
        QStringLiteral("<Event>"),
        element(QLatin1String("Name"), xmlEscaped(context.eventName)),
        QStringLiteral("<StartTime>"),
        element(QLatin1String("Date"), date.toString(QStringLiteral("yyyy-MM-dd"))),
    };

    // The event started with its first start of the day; before anyone has started, with
    // Start Event.
    std::optional<QTime> firstStart;
    for (const Entrant &entrant : std::as_const(entrants))
        if (const std::optional<QTime> start = timeOfDay(entrant.row->start))
            if (!firstStart || *start < *firstStart)
                firstStart = start;
    QDateTime eventStart;
    if (firstStart)
        eventStart = QDateTime(date, *firstStart, context.zone);
    else if (context.openedAt.isValid())
        eventStart = context.openedAt.toTimeZone(context.zone);
    if (eventStart.isValid())
        lines << element(QLatin1String("Time"), core::TextAfter(QStringLiteral("T"), isoMoment(eventStart)));
    lines << QStringLiteral("</StartTime>") << QStringLiteral("</Event>");

    const ZoneDay day(date, context.zone);
    const ZoneDay nextDay(date.addDays(1), context.zone);
    int classId = 0;
    for (qsizetype first = 0; first < entrants.size();) {
        const CourseEntry &course = entrants[first].course->course;
        qsizetype end = first + 1;
        while (end < entrants.size() && entrants[end].course->course.name == course.name)
            ++end;

        ++classId;
        const QString id = element(QLatin1String("Id"), QString::number(classId));
        const QString name = element(QLatin1String("Name"), xmlEscaped(course.name));
        const qint64 length = qRound64(core::courseLengthKm(course.length) * 1000.0);
        lines << QStringLiteral("<ClassResult>") << QStringLiteral("<Class>") << id << name
              << QStringLiteral("</Class>") << QStringLiteral("<Course>") << id << name
              << element(QLatin1String("Length"), QString::number(length)) << QStringLiteral("</Course>");

        // Nobody in a score event is behind in time: the leader has the most points.
        const std::optional<int> leader = results.scoreEvent ? std::nullopt : leaderSeconds(entrants, first, end);
        for (qsizetype person = first; person < end; ++person)
            appendPersonResult(lines, *entrants[person].row, day, nextDay, leader);
        lines << QStringLiteral("</ClassResult>");
        first = end;
    }
    lines << QStringLiteral("</ResultList>");
    return lines;
}

QByteArray latin1WithReferences(const QString &text)
{
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; }))
        return text.toLatin1();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x100) {
            bytes += char(c.unicode());
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(c, text.at(++i));
        else if (c.isSurrogate())
            continue; // half a character: nothing XML could carry
        bytes += "&#" + QByteArray::number(uint(code)) + ';';
    }
    return bytes;
}

QByteArray eventorXmlBytes(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += latin1WithReferences(line);
        bytes += "\r\n";
    }
    return bytes;
}

bool writeEventorXml(const QStringList &lines, QIODevice &device)
{
    const QByteArray bytes = eventorXmlBytes(lines);
    return device.write(bytes) == bytes.size();
}

} // namespace results
