/*
 * Converts between time texts and seconds. readClockSeconds parses leniently with no range checks,
 * while readCellTime parses strictly within one day. TimeTaken reads both clocks and relies on
 * secondsBetween to treat a finish more than twelve hours before the start as the next day. The
 * Grid overloads pass a row's Start and Finish cells through the same functions.
 */
#include "TimeTexts.h"

#include "Grid.h"
#include "ParticipantTables.h"
#include "TextHelpers.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace core {

QString FormatOTime(qint64 tenths)
{
    // Negative values show as 0. 35995 tenths round to 60 seconds and carry over, giving " 1: 0:
    // 0" padded with blanks.
    const qint64 t = qMax<qint64>(0, tenths);
    qint64 hours = t / 36000;
    qint64 minutes = (t % 36000) / 600;
    const qint64 withinMinute = t % 600;
    qint64 seconds = withinMinute / 10 + (withinMinute % 10 >= 5 ? 1 : 0);
    if (seconds == 60) {
        seconds = 0;
        if (++minutes == 60) {
            minutes = 0;
            ++hours;
        }
    }
    return QString::asprintf("%2lld:%2lld:%2lld", hours, minutes, seconds);
}

std::optional<int> readClockSeconds(const QString &text)
{
    // Only the first eight characters count, blanks inside fields are dropped, and values are not
    // range-checked: "99:99" gives 362340.
    const QStringList fields = text.left(8).split(u':');
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    int values[3] = {0, 0, 0};
    for (int i = 0; i < fields.size(); ++i) {
        QString digits = fields[i];
        digits.remove(u' ');
        if (digits.isEmpty() || digits.size() > 2)
            return std::nullopt;
        for (QChar c : digits) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        values[i] = digits.toInt();
    }
    return values[0] * 3600 + values[1] * 60 + values[2];
}

std::optional<int> readCellTime(const QString &text)
{
    const QStringList fields = text.split(u':');
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    constexpr int largest[3] = {23, 59, 59};
    int seconds = 0;
    for (int i = 0; i < 3; ++i) {
        // The loop always makes three passes, so "18:05" reads as 18:05:00: (18*60+5)*60 = 65100.
        seconds *= 60;
        if (i >= fields.size())
            continue;
        const QString digits = fields[i].trimmed();
        if (digits.isEmpty() || digits.size() > 2 ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        const int value = digits.toInt();
        if (value > largest[i])
            return std::nullopt;
        seconds += value;
    }
    return seconds;
}

QString cellTimeForms()
{
    return QStringLiteral("hours:minutes:seconds or hours:minutes, such as 18:05:30 or 18:05 "
                          "(hours 0 to 23, minutes and seconds 0 to 59)");
}

bool timesReadable(const Grid &table, int row)
{
    return readCellTime(table.cell(EntrantColumn::Start, row)) && readCellTime(table.cell(EntrantColumn::Finish, row));
}

QString formatTimeOfDay(qint64 seconds)
{
    // The double modulo keeps negative values within the day: -1 gives 23:59:59.
    const qint64 ofDay = ((seconds % 86400) + 86400) % 86400;
    return QString::asprintf("%02lld:%02lld:%02lld", ofDay / 3600, (ofDay % 3600) / 60, ofDay % 60);
}

bool isNextDay(int fromSeconds, int toSeconds)
{
    // 23:00 to 01:00 differs by 79200 seconds, which is over twelve hours, so secondsBetween adds
    // a day and gives 7200.
    return fromSeconds - toSeconds > 12 * 3600;
}

int secondsBetween(int fromSeconds, int toSeconds)
{
    return toSeconds - fromSeconds + (isNextDay(fromSeconds, toSeconds) ? 24 * 3600 : 0);
}

QString TimeTaken(const QString &start, const QString &finish)
{
    const std::optional<int> from = readClockSeconds(start);
    const std::optional<int> to = readClockSeconds(finish);
    if (!from || !to)
        return QStringLiteral("0:00");
    // A finish up to twelve hours before the start gives a negative span, which abs turns
    // positive: 10:00 to 09:00 shows as "60:00".
    const int difference = std::abs(secondsBetween(*from, *to));
    // Minutes are not split into hours: 7200 seconds shows as "120:00".
    return QStringLiteral("%1:%2").arg(difference / 60).arg(LeadingZeros(difference % 60, 2));
}

QString TimeTaken(const Grid &table, int row)
{
    return TimeTaken(table.cell(EntrantColumn::Start, row), table.cell(EntrantColumn::Finish, row));
}

} // namespace core
