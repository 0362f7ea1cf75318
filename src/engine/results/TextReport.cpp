/*
 * Builds the plain-text results report and writes lines to a device. WriteReportHeader formats the
 * event's description fields twice, once for the on-screen report and once for the saved file.
 * reportBody lays out each ranked course with participantLine, padding names to NameColumnWidth,
 * and writeTextLines sends any of these line lists out as UTF-8.
 */
#include "TextReport.h"

#include "ResultTexts.h"
#include "engine/core/TextHelpers.h"

#include <QIODevice>

namespace results {

namespace {

const QChar tab(u'\t');

} // namespace

ReportHeader WriteReportHeader(const QList<HeaderField> &fields)
{
    // The fields are read by their HeaderItem positions, so a list shorter than HeaderItem::Count
    // gives an empty header instead of reading past its end.
    if (fields.size() < HeaderItem::Count)
        return {};
    const auto labelled = [&fields](int item) {
        // The label and its colon are padded to 15, then the first line follows: "Map" gives
        // "Map:" and 11 blanks before the value. leftJustified does not cut, so a longer label
        // runs straight into the value.
        return (fields[item].label + u':').leftJustified(15) + fields[item].lines.value(0);
    };
    const QStringList event{labelled(HeaderItem::Title), labelled(HeaderItem::Map), labelled(HeaderItem::Date)};
    const QStringList people{labelled(HeaderItem::Organiser), labelled(HeaderItem::Setter), labelled(HeaderItem::Club)};
    // The comment lines line up under the first, after the one label 14 wide.
    const QStringList &remarks = fields[HeaderItem::Comments].lines;
    QStringList comments{(fields[HeaderItem::Comments].label + u':').leftJustified(14) + remarks.value(0)};
    for (qsizetype line = 1; line < remarks.size(); ++line)
        comments.append(QString(14, u' ') + remarks[line]);

    ReportHeader header;
    // The report separates the groups with a single blank and ends with a rule of 53 underscores;
    // the file gets empty lines and no rule.
    header.report << event << QStringLiteral(" ") << people << comments << QStringLiteral(" ") << QString(53, u'_');
    header.file << event << QString() << people << QString() << comments;
    return header;
}

int NameColumnWidth(const RankedResults &results)
{
    return 2 + results.longestName;
}

QString participantLine(const RankedRow &row, int width)
{
    const QString name =
        (row.firstName.trimmed() + u' ' + row.surname.trimmed()).leftJustified(width).rightJustified(2);
    // Clubs are right-aligned in four places, so "AB" gives "  AB"; a longer club is kept whole.
    const QString club = row.club.rightJustified(4);
    const QString time = reportedTime(row.time);
    // The test is on the printed time, which reportedTime leaves as "dnf" or "mp", so such a line
    // starts with a TAB and carries no position.
    if (isUnplacedTime(time))
        return tab + name + tab + club + tab + time;
    return QString::number(row.position) + tab + name + tab + club + tab + time;
}

QStringList reportBody(const RankedResults &results)
{
    const int width = NameColumnWidth(results);
    QStringList lines;
    for (const RankedCourse &course : results.courses) {
        lines.append(courseHeadingLine(course.course));
        for (const RankedRow &row : course.rows)
            lines.append(participantLine(row, width));
        lines.append(QStringLiteral(" "));
    }
    return lines;
}

bool writeTextLines(const QStringList &lines, QIODevice &device)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return device.write(bytes) == bytes.size();
}

} // namespace results
