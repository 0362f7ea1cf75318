#include "Compilation.h"

#include "EventorXml.h"
#include "ResultTexts.h"
#include "SiResults.h"
#include "TextReport.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

const QString countMark = QStringLiteral("Count:");
const QString notFinished = QStringLiteral("9999");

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

constexpr CopiedColumn copiedColumns[] = {
    {EntrantColumn::Surname, CompiledColumn::Surname}, {EntrantColumn::FirstName, CompiledColumn::FirstName},
    {EntrantColumn::Course, CompiledColumn::Course},   {EntrantColumn::Gender, CompiledColumn::Gender},
    {EntrantColumn::DobYr, CompiledColumn::DobYr},     {EntrantColumn::PCode, CompiledColumn::PCode},
    {EntrantColumn::Club, CompiledColumn::Club},       {EntrantColumn::GrpNo, CompiledColumn::GrpNo},
    {EntrantColumn::Start, CompiledColumn::Start},     {EntrantColumn::Finish, CompiledColumn::Finish},
};

// The compiled columns in grouped order: the Course column left out.
constexpr int groupedFromCompiled[ResultColumn::Count] = {
    CompiledColumn::Pos,    CompiledColumn::Surname, CompiledColumn::FirstName, CompiledColumn::Time,
    CompiledColumn::Gender, CompiledColumn::DobYr,   CompiledColumn::PCode,     CompiledColumn::Club,
    CompiledColumn::GrpNo,  CompiledColumn::Start,   CompiledColumn::Finish,
};

QString withoutTrailingBlanks(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QList<HeaderField> EventHeaderFields(const EventDetails &details)
{
    return {{QStringLiteral("Event Title"), {details.eventName}},
            {QStringLiteral("Map Name"), {details.map}},
            {QStringLiteral("Event Date"), {LongDate(details.date)}},
            {QStringLiteral("Organizer"), {details.organiser}},
            {QStringLiteral("Course Setter"), {details.setter}},
            {QStringLiteral("Club"), {details.club}},
            {QStringLiteral("Comments"), details.comments}};
}

Grid makeCompiledTable()
{
    return Grid(resultHeaders(true));
}

Grid makeResultsTable()
{
    return Grid(resultHeaders(false));
}

QString CompiledTime(const QString &time)
{
    if (time == notFinished)
        return time;
    qint64 minutes = IntOfText(TextBefore(QStringLiteral(":"), time), u'.');
    // A typed time may hold seconds of a minute or more, or too many digits to be a time at all:
    // whole minutes are carried, and no value can overflow.
    const double seconds = std::clamp(NumberValue(TextAfter(QStringLiteral(":"), time), u'.'), 0.0, 1e9);
    auto wholeSeconds = qint64(std::nearbyint(seconds));
    minutes += wholeSeconds / 60;
    wholeSeconds %= 60;
    return QString::number(minutes) + u'.' + LeadingZeros(int(wholeSeconds), 2);
}

Grid CompileResults(const Grid &finished)
{
    Grid compiled = makeCompiledTable();
    compiled.setRowCount(finished.rowCount());
    for (int row = 1; row < finished.rowCount(); ++row) {
        for (const CopiedColumn &column : copiedColumns)
            compiled.setCell(column.compiled, row, finished.cell(column.finished, row));
        compiled.setCell(CompiledColumn::Time, row, CompiledTime(finished.cell(EntrantColumn::Time, row)));
        if (finished.cell(EntrantColumn::Club, row).toUpper() == QLatin1String("NON"))
            compiled.setCell(CompiledColumn::Club, row, QStringLiteral("- -"));
    }
    return compiled;
}

QString CourseHeadingText(const QString &course, int count)
{
    return course + QString::asprintf("Count: %2d", count);
}

Grid SortResults(const Grid &compiled, bool scoreEvent, const QList<CourseEntry> &courseOrder)
{
    // The rows of each course, the courses in the order first met.
    QList<QString> courses;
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
        const QString key = withoutTrailingBlanks(course);
        for (int k = 0; k < courseOrder.size(); ++k)
            if (courseOrder[k].name.trimmed() == key)
                return k;
        return int(courseOrder.size());
    };
    std::stable_sort(courses.begin(), courses.end(),
                     [&listedAt](const QString &a, const QString &b) { return listedAt(a) < listedAt(b); });

    Grid results = makeResultsTable();
    results.setRowCount(1 + int(courses.size()) + compiled.rowCount() - 1);
    std::vector<double> times(size_t(compiled.rowCount()));
    for (int row = 1; row < compiled.rowCount(); ++row)
        times[size_t(row)] = NumberValue(compiled.cell(CompiledColumn::Time, row), u'.');
    int to = 1;
    for (const QString &course : std::as_const(courses)) {
        QList<int> rows = rowsOf.value(course);
        std::stable_sort(rows.begin(), rows.end(), [&times, scoreEvent](int a, int b) {
            return scoreEvent ? times[size_t(a)] > times[size_t(b)] : times[size_t(a)] < times[size_t(b)];
        });

        results.setCell(ResultColumn::Surname, to, CourseHeadingText(course, int(rows.size())));
        results.setRowColour(to, CourseHeadingColour);
        ++to;
        for (int row : std::as_const(rows)) {
            for (int column = 0; column < ResultColumn::Count; ++column)
                results.setCell(column, to, compiled.cell(groupedFromCompiled[column], row));
            if (results.cell(ResultColumn::Time, to) == notFinished)
                results.setCell(ResultColumn::Time, to, QStringLiteral("dnf"));
            ++to;
        }
    }
    return results;
}

bool isCourseHeading(const Grid &results, int row)
{
    return results.cell(ResultColumn::Surname, row).contains(countMark) &&
           results.cell(ResultColumn::FirstName, row).isEmpty() && results.cell(ResultColumn::Time, row).isEmpty();
}

QList<CourseGroup> courseGroups(const Grid &results)
{
    QList<CourseGroup> groups;
    for (int row = 1; row < results.rowCount(); ++row) {
        if (!isCourseHeading(results, row))
            continue;
        const QString heading = results.cell(ResultColumn::Surname, row);
        CourseGroup group;
        group.course = withoutTrailingBlanks(TextBefore(countMark, heading));
        group.headingRow = row;
        group.firstRow = row + 1;
        // A count edited upwards must not take in the next course or run off the table.
        const int counted = IntOfText(TextAfter(countMark, heading));
        while (group.rowCount < counted && group.firstRow + group.rowCount < results.rowCount() &&
               !isCourseHeading(results, group.firstRow + group.rowCount))
            ++group.rowCount;
        groups.append(group);
    }
    return groups;
}

QList<CourseGroup> MatchingGroups(const QList<CourseGroup> &groups, const CourseEntry &course)
{
    const QString name = course.name.trimmed();
    QList<CourseGroup> matching;
    for (const CourseGroup &group : groups)
        if (group.course == name)
            matching.append(group);
    return matching;
}

bool isUnplacedTime(const QString &time)
{
    return time == QLatin1String("dnf") || time == QLatin1String("mp");
}

void PlaceRows(Grid &results, const CourseGroup &group, bool scoreEvent)
{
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
        if (p >= 2 && !time.isEmpty() && time == results.cell(ResultColumn::Time, row - 1)) {
            results.setCell(ResultColumn::Pos, row, results.cell(ResultColumn::Pos, row - 1));
            --p;
        }
        ++p;
    }
}

ResultsHandOver TakeHandOver(const EventData &event)
{
    ResultsHandOver handOver;
    handOver.fnroot = event.fnroot;
    handOver.datapath = event.datapath;
    handOver.eventDate = event.details.date;
    handOver.XmlEventName = event.details.map + QStringLiteral(" - ") + event.details.eventName;
    handOver.COpen = event.COpen;
    handOver.scoreEvent = event.details.scoreEvent;
    const Grid &courses = event.courseTable;
    const int courseCount = qMin(event.counters.ncs, courses.rowCount() - 1);
    for (int k = 1; k <= courseCount; ++k)
        handOver.CourseList.append({courses.cell(CourseColumn::Name, k), courses.cell(CourseColumn::Length, k),
                                    courses.cell(CourseColumn::Controls, k), courses.cell(CourseColumn::Climb, k)});
    handOver.StList = SortResults(CompileResults(event.FinList), event.details.scoreEvent, handOver.CourseList);
    handOver.reportHeader = WriteReportHeader(event.details).report;
    handOver.eventHeader = EventHeaderFields(event.details);
    return handOver;
}

bool ResBtnClick(EventData &event, Prompter &prompter,
                 const std::function<SavedFlags(const ResultsHandOver &)> &showResults)
{
    const ResultsHandOver handOver = TakeHandOver(event);
    const QStringList headerFile = WriteReportHeader(event.details).file;
    const QString headerPath = QDir(event.pathname).filePath(QStringLiteral("x.txt"));
    if (!saveResultFile(
            headerPath, [&headerFile](QIODevice &device) { return writeTextLines(headerFile, device); }, prompter))
        return false;
    const SavedFlags saved = showResults(handOver);
    event.txtsaved = saved.text;
    event.sisaved = saved.si;
    return true;
}

ResultsState::ResultsState() : SIOut(makeSiGrid()) {}

void ResultsState::take(const ResultsHandOver &newHandOver)
{
    handOver = newHandOver;
    report = handOver.reportHeader;
    SIOut = makeSiGrid();
    xml.clear();
}

void BuildOutputs(ResultsState &state, Prompter &prompter, const std::function<void()> &built)
{
    Grid &results = state.handOver.StList;
    const int width = NameColumnWidth(results);
    const QList<CourseGroup> groups = courseGroups(results);

    QStringList report = state.handOver.reportHeader;
    Grid si = makeSiGrid();
    const QList<CourseEntry> &courses = state.handOver.CourseList;
    for (int k = 1; k <= courses.size(); ++k) {
        const CourseEntry &course = courses[k - 1];
        report.append(CourseHeadingLine(course));
        for (const CourseGroup &group : MatchingGroups(groups, course)) {
            PlaceRows(results, group, state.handOver.scoreEvent);
            for (int row = group.firstRow; row < group.firstRow + group.rowCount; ++row) {
                report.append(ParticipantLine(results, row, width));
                FillSIRow(si, si.addRow(), results, row, course, k);
            }
        }
        report.append(QStringLiteral(" "));
    }
    state.report = report;
    state.SIOut = si;

    const QDir resultsDir(state.handOver.datapath);
    state.textFileName = resultsDir.filePath(state.handOver.fnroot + QStringLiteral("TEXTRESULTS.TXT"));
    state.siFileName = resultsDir.filePath(state.handOver.fnroot + QStringLiteral("SIFMT.CSV"));
    state.xmlFileName = resultsDir.filePath(state.handOver.fnroot + QStringLiteral("XMLFMT.XML"));
    state.htmlFileName = resultsDir.filePath(state.handOver.fnroot + QStringLiteral("RESULTS.HTML"));

    state.xml = BuildEventorXml(state.SIOut, xmlContext(state));
    if (built)
        built();
    prompter.notice(XmlFinishedNotice);
}

const QStringList &resultFileFilters()
{
    static const QStringList filters{
        QStringLiteral("Text File (*.TXT *.txt)"), QStringLiteral("Comma Delimited Text (*.CSV *.csv)"),
        QStringLiteral("XML text file (*.XML *.xml)"), QStringLiteral("HTML page (*.HTML *.html)")};
    return filters;
}

QString askResultFile(const ResultsState &state, const QString &proposed, int filter, const QString &extension,
                      Prompter &prompter)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Save Output");
    request.directory = state.handOver.datapath;
    request.fileName = proposed;
    request.filters = resultFileFilters();
    request.selectedFilter = filter;
    QString path = prompter.saveFile(request);
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + extension;
    return path;
}

bool saveResultFile(const QString &path, const std::function<bool(QIODevice &)> &write, Prompter &prompter)
{
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && write(file);
    QString error = file.errorString();
    if (written) {
        written = file.commit();
        error = file.errorString();
    } else {
        file.cancelWriting();
    }
    if (!written)
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("Unable to write to %1;%2").arg(QDir::toNativeSeparators(path), error),
                           QStringLiteral("OK"));
    return written;
}
