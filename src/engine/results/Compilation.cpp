/*
 * Turns the Finished table into the grouped results table, then into the ranked model.
 * compileResults copies each Finished row into the compiled layout, with its time normalised to
 * "M.SS" or "9999". SortResults then groups those rows under one heading row per course, courses
 * in course-table order and runners by time, and takeHandOver runs both steps for Produce Results.
 * Later, rankResults reads the table as it then stands: courseGroups finds the headings, placeRows
 * writes positions into the table itself, and rankedRow reads each row out. The heading text
 * "Count: n" is the only link between grouping and ranking.
 */
#include "Compilation.h"

#include "ResultTexts.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TextHelpers.h"
#include "engine/core/TimeTexts.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace results {

namespace {

const QString countMark = QStringLiteral("Count:");
// Marks a row with no finishing time until SortResults shows it as "dnf". As a number it sorts
// after every real time, or before them all in a score event.
const QString notFinished = QStringLiteral("9999");

// The two header lists differ only in the Course column after Time, so they match CompiledColumn
// and ResultColumn index for index.
QStringList resultHeaders(bool withCourse)
{
    QStringList headers{QStringLiteral("Pos"), QStringLiteral("Surname"), QStringLiteral("First Name"),
                        QStringLiteral("Time")};
    if (withCourse)
        headers << QStringLiteral("Course");
    headers << QStringLiteral("Gender") << QStringLiteral("DOB Yr") << QStringLiteral("P Code")
            << QStringLiteral("Club") << QStringLiteral("GrpNo") << QStringLiteral("Start") << QStringLiteral("Finish");
    return headers;
}

// Where each Finished column lands in the compiled layout.
struct CopiedColumn
{
    int finished;
    int compiled;
};

// Pos and Time are not copied here: compiledTime works out Time, and Pos stays empty until
// placeRows.
constexpr CopiedColumn copiedColumns[] = {
    {core::EntrantColumn::Surname, CompiledColumn::Surname},
    {core::EntrantColumn::FirstName, CompiledColumn::FirstName},
    {core::EntrantColumn::Course, CompiledColumn::Course},
    {core::EntrantColumn::Gender, CompiledColumn::Gender},
    {core::EntrantColumn::DobYr, CompiledColumn::DobYr},
    {core::EntrantColumn::PCode, CompiledColumn::PCode},
    {core::EntrantColumn::Club, CompiledColumn::Club},
    {core::EntrantColumn::GrpNo, CompiledColumn::GrpNo},
    {core::EntrantColumn::Start, CompiledColumn::Start},
    {core::EntrantColumn::Finish, CompiledColumn::Finish},
};

// The compiled columns in grouped order: the Course column left out.
constexpr int groupedFromCompiled[ResultColumn::Count] = {
    CompiledColumn::Pos,    CompiledColumn::Surname, CompiledColumn::FirstName, CompiledColumn::Time,
    CompiledColumn::Gender, CompiledColumn::DobYr,   CompiledColumn::PCode,     CompiledColumn::Club,
    CompiledColumn::GrpNo,  CompiledColumn::Start,   CompiledColumn::Finish,
};

// "dnf" and "mp" in any case: a result that does not stand, though a typed "DNF" keeps its place.
ResultStatus statusOf(const QString &time)
{
    // The whole text is compared, so "dnf " with a trailing blank counts as OK.
    const QString upper = time.toUpper();
    return upper == QLatin1String("DNF") || upper == QLatin1String("MP") ? ResultStatus::MissingPunch
                                                                         : ResultStatus::OK;
}

// A finisher's time as the results take it. A time taken stands only where it was computed from
// a Start and a Finish that are times of day; any other (a backup's row whose Start was mistyped
// gave "0:00") would rank a runner who has no time, so it counts as not finished. A "dnf" or
// "mp" the operator typed stays as it is.
QString rankableTime(const core::Grid &finished, int row)
{
    const QString time = finished.cell(core::EntrantColumn::Time, row);
    if (time == notFinished || statusOf(time) != ResultStatus::OK || finished.isBlankRow(row) ||
        core::timesReadable(finished, row))
        return time;
    return notFinished;
}

} // namespace

QList<HeaderField> eventHeaderFields(const core::EventDetails &details)
{
    return {{QStringLiteral("Event Title"), {details.eventName}},
            {QStringLiteral("Map Name"), {details.map}},
            {QStringLiteral("Event Date"), {LongDate(details.date)}},
            {QStringLiteral("Organizer"), {details.organiser}},
            {QStringLiteral("Course Setter"), {details.setter}},
            {QStringLiteral("Club"), {details.club}},
            {QStringLiteral("Comments"), details.comments}};
}

core::Grid makeCompiledTable()
{
    return core::Grid(resultHeaders(true));
}

core::Grid makeResultsTable()
{
    return core::Grid(resultHeaders(false));
}

QString compiledTime(const QString &time)
{
    if (time == notFinished)
        return time;
    // Example: "12:75" gives 12 minutes and 75 seconds, carried to "13.15". "41:06.5" rounds its
    // seconds half to even, to 6, giving "41.06".
    qint64 minutes = core::IntOfText(core::TextBefore(QStringLiteral(":"), time), u'.');
    // A typed time may hold seconds of a minute or more, or too many digits to be a time at all:
    // whole minutes are carried, and no value can overflow.
    const double seconds = std::clamp(core::NumberValue(core::TextAfter(QStringLiteral(":"), time), u'.'), 0.0, 1e9);
    auto wholeSeconds = qint64(std::nearbyint(seconds));
    minutes += wholeSeconds / 60;
    wholeSeconds %= 60;
    return QString::number(minutes) + u'.' + core::LeadingZeros(int(wholeSeconds), 2);
}

core::Grid compileResults(const core::Grid &finished)
{
    core::Grid compiled = makeCompiledTable();
    // Rows match one to one, and row 0 is the header, so compiled row r is Finished row r.
    compiled.setRowCount(finished.rowCount());
    for (int row = 1; row < finished.rowCount(); ++row) {
        for (const CopiedColumn &column : copiedColumns)
            compiled.setCell(column.compiled, row, finished.cell(column.finished, row));
        compiled.setCell(CompiledColumn::Time, row, compiledTime(rankableTime(finished, row)));
        // The club is upper-cased first, so "non" and "Non" also become "- -".
        if (finished.cell(core::EntrantColumn::Club, row).toUpper() == QLatin1String("NON"))
            compiled.setCell(CompiledColumn::Club, row, QStringLiteral("- -"));
    }
    return compiled;
}

QString courseHeadingText(const QString &course, int count)
{
    // Nothing is put between the course and the mark: a course "Long  " with 5 runners gives "Long
    // Count:  5". courseGroups strips the trailing blanks when it reads the heading back.
    return course + QString::asprintf("Count: %2d", count);
}

core::Grid SortResults(const core::Grid &compiled, bool scoreEvent, const QList<CourseEntry> &courseOrder)
{
    // The rows of each course, the courses in the order first met.
    QList<QString> courses;
    // Keys are the exact course texts, so "Long" and "Long " form separate groups, though both
    // sort to the same listed place.
    QHash<QString, QList<int>> rowsOf;
    for (int row = 1; row < compiled.rowCount(); ++row) {
        const QString course = compiled.cell(CompiledColumn::Course, row);
        auto found = rowsOf.find(course);
        if (found == rowsOf.end()) {
            courses.append(course);
            found = rowsOf.insert(course, {});
        }
        found->append(row);
    }

    // The listed courses first, in the course table's order, as the outputs take them.
    const auto listedAt = [&courseOrder](const QString &course) {
        // Example: with a course table of "Short" then "Long", and courses met as "Long", "Extra",
        // "Short", the order becomes "Short", "Long", "Extra". Unlisted courses all get the same
        // key, and the stable sort keeps them in the order met.
        const QString key = core::withoutTrailingBlanks(course);
        for (int k = 0; k < courseOrder.size(); ++k)
            if (courseOrder[k].name.trimmed() == key)
                return k;
        return int(courseOrder.size());
    };
    std::stable_sort(courses.begin(), courses.end(),
                     [&listedAt](const QString &a, const QString &b) { return listedAt(a) < listedAt(b); });

    core::Grid results = makeResultsTable();
    // One header row, one heading per course, and one row per participant: 2 courses over 11
    // compiled rows give 1 + 2 + 10 = 13.
    results.setRowCount(1 + int(courses.size()) + compiled.rowCount() - 1);
    // Indexed by compiled row number; index 0 is the header and stays unused.
    std::vector<double> times(size_t(compiled.rowCount()));
    for (int row = 1; row < compiled.rowCount(); ++row)
        times[size_t(row)] = core::NumberValue(compiled.cell(CompiledColumn::Time, row), u'.');
    int to = 1;
    for (const QString &course : std::as_const(courses)) {
        QList<int> rows = rowsOf.value(course);
        // Runners with equal times keep their Finished table order.
        std::stable_sort(rows.begin(), rows.end(), [&times, scoreEvent](int a, int b) {
            return scoreEvent ? times[size_t(a)] > times[size_t(b)] : times[size_t(a)] < times[size_t(b)];
        });

        results.setCell(ResultColumn::Surname, to, courseHeadingText(course, int(rows.size())));
        results.setRowColour(to, CourseHeadingColour);
        ++to;
        for (int row : std::as_const(rows)) {
            for (int column = 0; column < ResultColumn::Count; ++column)
                results.setCell(column, to, compiled.cell(groupedFromCompiled[column], row));
            // The text changes only after sorting, so these rows have already been ordered by the
            // number 9999.
            if (results.cell(ResultColumn::Time, to) == notFinished)
                results.setCell(ResultColumn::Time, to, QStringLiteral("dnf"));
            ++to;
        }
    }
    return results;
}

bool isCourseHeading(const core::Grid &results, int row)
{
    // Requiring an empty first name and time keeps a participant whose surname holds "Count:" from
    // being taken as a heading.
    return results.cell(ResultColumn::Surname, row).contains(countMark) &&
           results.cell(ResultColumn::FirstName, row).isEmpty() && results.cell(ResultColumn::Time, row).isEmpty();
}

QList<CourseGroup> courseGroups(const core::Grid &results)
{
    QList<CourseGroup> groups;
    for (int row = 1; row < results.rowCount(); ++row) {
        if (!isCourseHeading(results, row))
            continue;
        const QString heading = results.cell(ResultColumn::Surname, row);
        CourseGroup group;
        group.course = core::withoutTrailingBlanks(core::TextBefore(countMark, heading));
        group.headingRow = row;
        group.firstRow = row + 1;
        // A count edited upwards must not take in the next course or run off the table.
        const int counted = core::IntOfText(core::TextAfter(countMark, heading));
        while (group.rowCount < counted && group.firstRow + group.rowCount < results.rowCount() &&
               !isCourseHeading(results, group.firstRow + group.rowCount))
            ++group.rowCount;
        groups.append(group);
    }
    return groups;
}

QList<CourseGroup> matchingGroups(const QList<CourseGroup> &groups, const CourseEntry &course)
{
    // The group's course had only its trailing blanks removed, so a heading with leading blanks
    // matches no course.
    const QString name = course.name.trimmed();
    QList<CourseGroup> matching;
    for (const CourseGroup &group : groups)
        if (group.course == name)
            matching.append(group);
    return matching;
}

void placeRows(core::Grid &results, const CourseGroup &group, bool scoreEvent)
{
    // Example: times 10.00, 10.00, 11.00 get positions 1, 1, 2. The second row is first written "
    // 2", then takes "  1" from the row above while p steps back. Equal neighbouring times move p
    // on only once, whether or not they are placed.
    int p = 1;
    for (int row = group.firstRow; row < group.firstRow + group.rowCount; ++row) {
        const QString time = results.cell(ResultColumn::Time, row);
        // A row the operator has since marked "dnf" or "mp" loses the position it had. In a score
        // event those who did not finish come first: they move nobody down.
        const bool placed = !isUnplacedTime(time);
        if (!placed && scoreEvent) {
            results.setCell(ResultColumn::Pos, row, QString());
            continue;
        }
        results.setCell(ResultColumn::Pos, row, placed ? QString::asprintf("%3d", p) : QString());
        // The p >= 2 test keeps the first counted row from being compared with the heading above
        // it, or with a skipped score-event row.
        if (p >= 2 && !time.isEmpty() && time == results.cell(ResultColumn::Time, row - 1)) {
            results.setCell(ResultColumn::Pos, row, results.cell(ResultColumn::Pos, row - 1));
            --p;
        }
        ++p;
    }
}

RankedRow rankedRow(const core::Grid &results, int row)
{
    RankedRow ranked;
    // placeRows wrote the position padded by "%3d", for example "  3".
    ranked.position = core::IntOfText(results.cell(ResultColumn::Pos, row));
    ranked.surname = results.cell(ResultColumn::Surname, row);
    ranked.firstName = results.cell(ResultColumn::FirstName, row);
    ranked.time = results.cell(ResultColumn::Time, row);
    ranked.status = statusOf(ranked.time);
    ranked.gender = results.cell(ResultColumn::Gender, row);
    ranked.dobYr = results.cell(ResultColumn::DobYr, row);
    ranked.pCode = results.cell(ResultColumn::PCode, row);
    ranked.club = results.cell(ResultColumn::Club, row);
    ranked.start = results.cell(ResultColumn::Start, row);
    ranked.finish = results.cell(ResultColumn::Finish, row);
    return ranked;
}

ResultsHandOver takeHandOver(const core::Event &event)
{
    ResultsHandOver handOver;
    handOver.fileRoot = event.fileRoot;
    handOver.dataFolder = event.dataFolder;
    handOver.eventDate = event.details.date;
    handOver.XmlEventName = event.details.map + QStringLiteral(" - ") + event.details.eventName;
    handOver.openedAt = event.openedAt;
    handOver.scoreEvent = event.details.scoreEvent;
    const core::Grid &courses = event.courseTable;
    // The course counter may exceed the table's rows; only rows the table holds are taken.
    const int courseCount = qMin(event.counters.courses, courses.rowCount() - 1);
    for (int k = 1; k <= courseCount; ++k)
        handOver.CourseList.append(
            {courses.cell(core::CourseColumn::Name, k), courses.cell(core::CourseColumn::Length, k),
             courses.cell(core::CourseColumn::Controls, k), courses.cell(core::CourseColumn::Climb, k)});
    // SortResults gets the same CourseList that rankResults numbers, so the table's course order
    // matches the course numbers.
    handOver.StList = SortResults(compileResults(event.FinList), event.details.scoreEvent, handOver.CourseList);
    handOver.eventHeader = eventHeaderFields(event.details);
    return handOver;
}

RankedResults rankResults(ResultsHandOver &handOver)
{
    core::Grid &results = handOver.StList;
    // The groups are read before placeRows writes. placeRows changes only the Pos cells, so the
    // groups stay valid.
    const QList<CourseGroup> groups = courseGroups(results);
    RankedResults ranked;
    ranked.eventHeader = handOver.eventHeader;
    ranked.scoreEvent = handOver.scoreEvent;
    for (int row = 1; row < results.rowCount(); ++row)
        ranked.longestName = qMax(ranked.longestName, int(results.cell(ResultColumn::FirstName, row).size() +
                                                          results.cell(ResultColumn::Surname, row).size()));
    // A listed course without a heading still appears, with no rows. A course with two headings
    // takes the rows of both. A group whose course is not listed gets neither positions nor ranked
    // rows.
    for (int k = 1; k <= handOver.CourseList.size(); ++k) {
        RankedCourse course{handOver.CourseList[k - 1], k, {}};
        for (const CourseGroup &group : matchingGroups(groups, course.course)) {
            placeRows(results, group, handOver.scoreEvent);
            for (int row = group.firstRow; row < group.firstRow + group.rowCount; ++row)
                course.rows.append(rankedRow(results, row));
        }
        ranked.courses.append(course);
    }
    return ranked;
}

} // namespace results
