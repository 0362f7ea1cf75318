#include "HtmlResults.h"

#include "ResultTexts.h"
#include "core/TextHelpers.h"

#include <QIODevice>

namespace results {

namespace {

// A name breaks between first name and surname, never inside either. A narrow screen puts the
// club under the name and shows one speed figure; a wide one keeps the speed on one line. Paper
// gets black on white, with the course's heading and the column headings repeated on every page
// that continues a course.
const char pageStyle[] = R"css(
:root { color-scheme: light; }
body { margin: 0 auto; max-width: 48rem; padding: 0.75rem; color: #111; background: #fff;
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif;
  line-height: 1.35; -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
h1 { font-size: 1.45rem; margin: 0 0 0.5rem; }
dl.event { display: grid; grid-template-columns: max-content 1fr; gap: 0.15rem 0.8rem; margin: 0 0 1.25rem; }
dl.event dt { font-weight: 600; color: #444; }
dl.event dd { margin: 0; }
table { width: 100%; border-collapse: collapse; margin: 0 0 1.5rem; font-variant-numeric: tabular-nums; }
th, td { padding: 0.3rem 0.45rem; text-align: left; vertical-align: top; border-bottom: 1px solid #d8d8d8; }
th { background: #d6e3f2; font-weight: 600; }
tr.course th { background: none; font-weight: 700; font-size: 1.1rem; padding: 0.35rem 0; border-bottom: none; }
.pos, .time { text-align: right; white-space: nowrap; }
.pos { width: 2.5rem; }
.club { width: 4.5rem; }
.time { width: 4rem; }
.speed { width: 10.5rem; }
td.name span { white-space: nowrap; }
td.speed { white-space: nowrap; }
tr.unplaced td { color: #666; }
td.none { color: #666; font-style: italic; }
p.notice { margin: 0 0 1rem; color: #444; }
button.finish { display: block; width: 100%; min-height: 45vh; margin: 0 0 1rem; font: inherit; font-size: 3rem;
  font-weight: 700; color: #fff; background: #b3261e; border: none; border-radius: 1rem; }
button.finish:active { background: #7d1a15; }
p.outcome { font-size: 1.4rem; font-weight: 600; }
ol.times { font-size: 1.2rem; font-variant-numeric: tabular-nums; }
@media (max-width: 32rem) {
  body { padding: 0.5rem 0.4rem; }
  table, thead, tbody, tr.course, tr.course th { display: block; }
  tr { display: grid; grid-template-columns: 2rem 1fr 3.2rem 5rem; column-gap: 0.3rem;
    padding: 0.3rem 0.2rem; border-bottom: 1px solid #d8d8d8; }
  tr.course { padding: 0; border-bottom: none; }
  thead tr:last-child { background: #d6e3f2; }
  th, td { padding: 0; border-bottom: none; background: none; }
  .pos, .club, .time, .speed { width: auto; }
  .pos { grid-column: 1; }
  .name { grid-column: 2; }
  th.club { display: none; }
  td.club { grid-column: 2; grid-row: 2; font-size: 0.9em; color: #555; }
  .time { grid-column: 3; }
  .speed { grid-column: 4; text-align: right; font-size: 0.9em; }
  .speed span:first-child { display: none; }
  td.none { grid-column: 1 / -1; }
  table.out { display: table; }
  table.out thead { display: table-header-group; }
  table.out tbody { display: table-row-group; }
  table.out tr { display: table-row; padding: 0; }
  table.out th, table.out td { display: table-cell; padding: 0.3rem 0.25rem; border-bottom: 1px solid #d8d8d8; }
  table.out th { background: #d6e3f2; }
}
@media print {
  @page { margin: 12mm; }
  body { max-width: none; padding: 0; font-size: 10pt; color: #000; }
  th { background: none; border-bottom: 1.5pt solid #000; }
  tr.course th { border-bottom: none; }
  td { border-bottom: 0.5pt solid #999; }
  tr.unplaced td, td.none, td.club, dl.event dt { color: #000; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
}
)css";

// The event's name, from the first line of the header's title; empty when there is none.
QString titleOf(const QList<HeaderField> &fields)
{
    return HeaderItem::Title < fields.size() ? fields[HeaderItem::Title].lines.value(0).trimmed() : QString();
}

QString description(const QList<HeaderField> &fields)
{
    QStringList lines;
    const QString title = titleOf(fields);
    lines << htmlElement("h1", xmlEscaped(title.isEmpty() ? QStringLiteral("Results") : title));

    // An item the operator left empty says nothing on a web page.
    QStringList items;
    for (int item = HeaderItem::Title + 1; item < fields.size(); ++item) {
        QStringList values;
        for (const QString &line : fields[item].lines)
            values << xmlEscaped(line.trimmed());
        if (values.join(QString()).isEmpty())
            continue;
        items << htmlElement("dt", xmlEscaped(fields[item].label)) +
                     htmlElement("dd", values.join(QStringLiteral("<br>")));
    }
    if (!items.isEmpty())
        lines << QStringLiteral("<dl class=\"event\">") << items << QStringLiteral("</dl>");
    return lines.join(u'\n');
}

// The first name and the surname each kept whole, so that a narrow column breaks a name only
// between them.
QString nameCell(const RankedRow &row)
{
    QStringList parts;
    for (const QString &part : {row.firstName.trimmed(), row.surname.trimmed()})
        if (!part.isEmpty())
            parts << htmlElement("span", xmlEscaped(part));
    return htmlElement("td", parts.join(u' '), "name");
}

QString participantRow(const RankedRow &row, const CourseEntry &course)
{
    const QString time = reportedTime(row.time);
    const bool placed = !isUnplacedTime(time);
    const QString position = placed ? QString::number(row.position) : QString();
    QString speed;
    if (const std::optional<core::Speed> finisher = finisherSpeed(course, time))
        speed = htmlElement("span", QString::asprintf("%.1f km/h", finisher->kmPerHour)) + u' ' +
                htmlElement("span", QString::asprintf("%.1f min/km", finisher->minutesPerKm));
    return (placed ? QStringLiteral("<tr>") : QStringLiteral("<tr class=\"unplaced\">")) +
           htmlElement("td", position, "pos") + nameCell(row) +
           htmlElement("td", xmlEscaped(row.club.trimmed()), "club") +
           htmlElement("td", xmlEscaped(colonTime(time)), "time") + htmlElement("td", speed, "speed") +
           QStringLiteral("</tr>");
}

QString courseTable(const RankedCourse &ranked)
{
    const CourseEntry &course = ranked.course;
    // The heading is a row of the table's head, not a caption, so that a printed page continuing
    // the course repeats it.
    const QString heading = QStringLiteral("<tr class=\"course\"><th colspan=\"5\" scope=\"colgroup\">%1</th></tr>")
                                .arg(xmlEscaped(courseHeadingLine(course, MissingLength::LeftOut)));
    QStringList lines{
        QStringLiteral("<table>"),
        QStringLiteral("<thead>"),
        heading,
        QStringLiteral("<tr><th class=\"pos\" scope=\"col\">Pos</th><th class=\"name\" scope=\"col\">Name</th>"
                       "<th class=\"club\" scope=\"col\">Club</th><th class=\"time\" scope=\"col\">Time</th>"
                       "<th class=\"speed\" scope=\"col\">Speed</th></tr>"),
        QStringLiteral("</thead>"),
        QStringLiteral("<tbody>")};
    for (const RankedRow &row : ranked.rows)
        lines << participantRow(row, course);
    if (ranked.rows.isEmpty())
        lines << QStringLiteral("<tr><td class=\"none\" colspan=\"5\">No results</td></tr>");
    lines << QStringLiteral("</tbody>") << QStringLiteral("</table>");
    return lines.join(u'\n');
}

} // namespace

QString htmlElement(const char *tag, const QString &escapedText, const char *classes)
{
    const QString open = classes ? QStringLiteral("<%1 class=\"%2\">").arg(QLatin1String(tag), QLatin1String(classes))
                                 : QStringLiteral("<%1>").arg(QLatin1String(tag));
    return open + escapedText + QStringLiteral("</%1>").arg(QLatin1String(tag));
}

std::optional<core::Speed> finisherSpeed(const CourseEntry &course, const QString &time)
{
    const QString shown = reportedTime(time);
    if (isUnplacedTime(shown))
        return std::nullopt;
    const double hours = core::IntOfText(core::TextBefore(QStringLiteral("."), shown)) / 60.0 +
                         core::IntOfText(core::TextAfter(QStringLiteral("."), shown)) / 3600.0;
    return core::speedOver(core::NumberValue(course.length), hours);
}

QString htmlPage(const QString &title, const QStringList &body, int refreshSeconds)
{
    QStringList lines{QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html lang=\"en\">"), QStringLiteral("<head>"),
                      QStringLiteral("<meta charset=\"utf-8\">"),
                      QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")};
    if (refreshSeconds > 0)
        lines << QStringLiteral("<meta http-equiv=\"refresh\" content=\"%1\">").arg(refreshSeconds);
    lines << htmlElement("title", xmlEscaped(title))
          << QStringLiteral("<style>") + QLatin1String(pageStyle) + QStringLiteral("</style>")
          << QStringLiteral("</head>") << QStringLiteral("<body>") << body << QStringLiteral("</body>")
          << QStringLiteral("</html>") << QString();
    return lines.join(u'\n');
}

QString resultsPageTitle(const RankedResults &results)
{
    const QString title = titleOf(results.eventHeader);
    return title.isEmpty() ? QStringLiteral("Results") : QStringLiteral("Results: ") + title;
}

QStringList htmlResultsBody(const RankedResults &results, const QString &notice)
{
    QStringList lines{description(results.eventHeader)};
    if (!notice.isEmpty())
        lines << htmlElement("p", xmlEscaped(notice), "notice");
    for (const RankedCourse &course : results.courses)
        lines << courseTable(course);
    return lines;
}

QString htmlResultsPage(const RankedResults &results)
{
    return htmlPage(resultsPageTitle(results), htmlResultsBody(results));
}

bool writeHtmlPage(const QString &page, QIODevice &device)
{
    const QByteArray bytes = page.toUtf8();
    return device.write(bytes) == bytes.size();
}

} // namespace results
