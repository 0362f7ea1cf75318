#include "HtmlResults.h"

#include "ResultTexts.h"
#include "engine/core/CourseDetails.h"
#include "engine/core/TextHelpers.h"

#include <QIODevice>

namespace results {

namespace {

// A name wraps within its column, between first name and surname first, inside a part only when
// that part alone is wider than the column, so a long name makes its row taller and never pushes
// the position, time or speed off the screen; positions, times and, on a wide screen, speeds never
// wrap. On the still-out page the name takes all the room the course, start and time out leave at
// their narrowest; a narrow screen puts the course under the name, so that names wrap between
// words. A narrow screen keeps the event's description to a few lines so that results show on the
// first screen, and each row to three columns that no name can widen: the position, the name with
// the club under it, and the time with the speed (one figure, its unit under it only if it must)
// under it. Paper gets black on white, with the course's heading and the column headings repeated
// on every page that continues a course. On the officials' finish button the outcome of a press is
// as large as the button's text, and a refused press is black and yellow, like neither the red
// button nor the green of a time recorded.
const char pageStyle[] = R"css(
:root { color-scheme: light; }
body { margin: 0 auto; max-width: 48rem; padding: 0.75rem; color: #111; background: #fff;
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif;
  line-height: 1.35; -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
h1 { font-size: 1.45rem; margin: 0 0 0.5rem; }
nav.pages { margin: 0 0 0.4rem; }
nav.pages a { display: inline-block; padding: 0.2rem 0; }
nav.courses { display: flex; flex-wrap: wrap; gap: 0.35rem 0.45rem; margin: 0 0 0.9rem; }
nav.courses a { padding: 0.2rem 0.7rem; border: 1px solid #9fb6d3; border-radius: 1rem; background: #eef3f9;
  color: #0b3d91; text-decoration: none; font-weight: 600; }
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
td.name { overflow-wrap: break-word; overflow-wrap: anywhere; }
td.name span { display: inline-block; }
table.out th.name { width: 100%; }
table.out .course { white-space: nowrap; }
td.speed { white-space: nowrap; }
tr.unplaced td { color: #666; }
td.none { color: #666; font-style: italic; }
p.notice { margin: 0 0 1rem; color: #444; }
button.finish, p.outcome { font-size: 2.5rem; font-weight: 700; line-height: 1.15; }
button.finish { display: block; width: 100%; min-height: 40vh; margin: 0 0 1rem; font-family: inherit; color: #fff;
  background: #b3261e; border: none; border-radius: 1rem; }
button.finish:active { background: #7d1a15; }
p.outcome { margin: 0 0 1rem; padding: 0.5rem 0.75rem; border-radius: 0.75rem; overflow-wrap: anywhere; }
p.outcome.recorded { color: #0b4a1b; background: #dcf2e2; border: 0.2rem solid #2e7d32; }
p.outcome.refused { color: #fff; background: #1f1f1f; border: 0.4rem solid #ffc400; }
p.outcome small { display: block; font-size: 0.5em; font-weight: 600; margin-top: 0.3rem; }
ol.times { font-size: 1.2rem; font-variant-numeric: tabular-nums; }
@media (max-width: 40rem) {
  body { padding: 0.5rem 0.4rem; }
  h1 { font-size: 1.2rem; margin: 0 0 0.35rem; }
  nav.courses { margin: 0 0 0.5rem; }
  dl.event, p.notice { margin: 0 0 0.5rem; font-size: 0.85rem; line-height: 1.3; }
  dl.event { display: block; color: #333; }
  dl.event dt, dl.event dd { display: inline; }
  dl.event dt::after { content: ": "; }
  dl.event dd::after { content: "\A0\B7"; }
  dl.event dd:last-child::after { content: none; }
  table, thead, tbody, tr.course, tr.course th { display: block; }
  table { margin: 0 0 1rem; }
  tr { display: grid; grid-template-columns: 2.2rem minmax(0, 1fr) 6rem; column-gap: 0.35rem;
    padding: 0.3rem 0.2rem; border-bottom: 1px solid #d8d8d8; }
  tr.course { padding: 0; border-bottom: none; }
  tr.course th { font-size: 1rem; padding: 0.2rem 0; }
  thead tr:last-child { background: #d6e3f2; }
  th, td { padding: 0; border-bottom: none; background: none; }
  .pos, .club, .time, .speed { width: auto; }
  .pos { grid-column: 1; }
  .name { grid-column: 2; }
  th.club, th.speed { display: none; }
  td.club { grid-column: 2; grid-row: 2; font-size: 0.9em; color: #555; }
  .time { grid-column: 3; grid-row: 1; }
  td.speed { grid-column: 3; grid-row: 2; text-align: right; font-size: 0.85em; color: #333; white-space: normal; }
  .speed span:first-child { display: none; }
  td.none { grid-column: 1 / -1; }
  table.out tr { grid-template-columns: minmax(0, 1fr) auto auto; column-gap: 0.6rem; }
  table.out .name { grid-column: 1; grid-row: 1; }
  table.out .course { grid-column: 1; grid-row: 2; font-size: 0.9em; color: #555; white-space: normal; }
  table.out th.course { display: none; }
  table.out .time { grid-column: auto; grid-row: 1 / span 2; }
}
@media print {
  @page { margin: 12mm; }
  body { max-width: none; padding: 0; font-size: 10pt; color: #000; }
  nav.pages, nav.courses { display: none; }
  th { background: none; border-bottom: 1.5pt solid #000; }
  tr.course th { border-bottom: none; }
  td { border-bottom: 0.5pt solid #999; }
  tr.unplaced td, td.none, td.club, dl.event dt { color: #000; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
}
)css";

// The look of a short page: the font of the others and nothing more.
const char shortPageStyle[] = "body { margin: 0.75rem; font-family: system-ui, sans-serif; }";

// The event's name, from the first line of the header's title; empty when there is none.
QString titleOf(const QList<HeaderField> &fields)
{
    return HeaderItem::Title < fields.size() ? fields[HeaderItem::Title].lines.value(0).trimmed() : QString();
}

// The event's name as the page's heading.
QString pageHeading(const QList<HeaderField> &fields)
{
    const QString title = titleOf(fields);
    return htmlElement("h1", xmlEscaped(title.isEmpty() ? QStringLiteral("Results") : title));
}

// The rest of the event's description; empty when the operator gave none of it.
QString description(const QList<HeaderField> &fields)
{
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
    if (items.isEmpty())
        return {};
    return (QStringList{QStringLiteral("<dl class=\"event\">")} + items + QStringList{QStringLiteral("</dl>")})
        .join(u'\n');
}

// The anchor of a course's table: its place in the course list, which no course name can spoil.
QString courseAnchor(const RankedCourse &course)
{
    return QStringLiteral("course-%1").arg(course.number);
}

// A row of links, one to each course's table, so that a reader on a phone goes to a course
// without scrolling past the others.
QString courseLinks(const QList<RankedCourse> &courses)
{
    QStringList links;
    for (const RankedCourse &course : courses) {
        const QString name = course.course.name.trimmed();
        links << QStringLiteral("<a href=\"#%1\">%2</a>")
                     .arg(courseAnchor(course),
                          xmlEscaped(name.isEmpty() ? QStringLiteral("Course %1").arg(course.number) : name));
    }
    return QStringLiteral("<nav class=\"courses\" aria-label=\"Courses\">") + links.join(u' ') +
           QStringLiteral("</nav>");
}

// The first name and the surname each a part of its own, so that a narrow column breaks a name
// between them before it breaks either.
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
                                .arg(xmlEscaped(courseHeadingLine(course, HeadingStyle::Page)));
    QStringList lines{
        QStringLiteral("<table id=\"%1\">").arg(courseAnchor(ranked)),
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

// A page of the title, the body's lines and the style sheet, read again by the browser after
// refreshSeconds when that is more than 0.
QString htmlDocument(const QString &title, const QStringList &body, int refreshSeconds, QLatin1String style)
{
    QStringList lines{QStringLiteral("<!DOCTYPE html>"), QStringLiteral("<html lang=\"en\">"), QStringLiteral("<head>"),
                      QStringLiteral("<meta charset=\"utf-8\">"),
                      QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">")};
    if (refreshSeconds > 0)
        lines << QStringLiteral("<meta http-equiv=\"refresh\" content=\"%1\">").arg(refreshSeconds);
    lines << htmlElement("title", xmlEscaped(title)) << QStringLiteral("<style>") + style + QStringLiteral("</style>")
          << QStringLiteral("</head>") << QStringLiteral("<body>") << body << QStringLiteral("</body>")
          << QStringLiteral("</html>") << QString();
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
    return core::speedOver(core::courseLengthKm(course.length), hours);
}

QString htmlPage(const QString &title, const QStringList &body, int refreshSeconds)
{
    return htmlDocument(title, body, refreshSeconds, QLatin1String(pageStyle));
}

QString shortHtmlPage(const QString &title, const QStringList &body)
{
    return htmlDocument(title, body, 0, QLatin1String(shortPageStyle));
}

QString resultsPageTitle(const RankedResults &results)
{
    const QString title = titleOf(results.eventHeader);
    return title.isEmpty() ? QStringLiteral("Results") : QStringLiteral("Results: ") + title;
}

QStringList htmlResultsBody(const RankedResults &results, const QString &notice)
{
    QStringList lines{pageHeading(results.eventHeader)};
    if (!results.courses.isEmpty())
        lines << courseLinks(results.courses);
    if (const QString details = description(results.eventHeader); !details.isEmpty())
        lines << details;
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
