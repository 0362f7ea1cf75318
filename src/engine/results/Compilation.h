#pragma once

#include "core/Colour.h"
#include "core/Grid.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>

struct EventData;
struct EventDetails;
class Prompter;
class QIODevice;

// Produce Results: the Finished table compiled into the results table, grouped by course and
// ranked by time, and everything the results window holds until the next Produce Results.

// The results table as the ranking and the three outputs read it: grouped by course, a heading
// row before each course's rows, the Course column taken out.
namespace ResultColumn {
enum : int { Pos = 0, Surname, FirstName, Time, Gender, DobYr, PCode, Club, GrpNo, Start, Finish, Count };
}

// The layout the compilation fills before the grouping: the Course column still in.
namespace CompiledColumn {
enum : int { Pos = 0, Surname, FirstName, Time, Course, Gender, DobYr, PCode, Club, GrpNo, Start, Finish, Count };
}

// The course heading rows stand out from the participants on the Results Table page.
inline constexpr Colour CourseHeadingColour{214, 227, 242};

// One course of the course table: name, length, controls and climb, exactly as they stand.
struct CourseEntry
{
    QString name;
    QString length;
    QString controls;
    QString climb;
};

// What the results window hands back each time it closes: the text results and the SI-format
// results were saved. Once set, a flag stays set for the rest of the run.
struct SavedFlags
{
    bool text = false;
    bool si = false;
};

// One item of the event's description at the head of the results, with its label ("Organizer")
// and its lines: one, or one per comment line (none when there are no comments).
struct HeaderField
{
    QString label;
    QStringList lines;
};

// The items of the description, in the order the outputs show them.
namespace HeaderItem {
enum : int { Title = 0, Map, Date, Organiser, Setter, Club, Comments, Count };
}

// The event's description: its name, map, date in words, organiser, course setter, club and
// comments, each under its label.
QList<HeaderField> EventHeaderFields(const EventDetails &details);

Grid makeCompiledTable();
Grid makeResultsTable();

// What Produce Results hands to the results window, taken from the main window's data.
struct ResultsHandOver
{
    QString fnroot;
    QString datapath;
    QDate eventDate;
    QString XmlEventName; // map, " - ", event name
    QDateTime COpen;
    bool scoreEvent = false;
    QList<CourseEntry> CourseList; // course k at index k - 1, in the course table's order
    QStringList reportHeader;      // the text report's header lines
    QList<HeaderField> eventHeader;
    Grid StList = makeResultsTable();
};

// A finishing time "M:SS" as the results show it, "M.SS": seconds rounded half to even and a
// full minute carried. A text without a colon gives "0.00"; "9999" (did not finish) is kept.
QString CompiledTime(const QString &time);

// The Finished table in the compiled layout, one results row per Finished row (a blank row
// included); positions empty and "NON" clubs as "- -".
Grid CompileResults(const Grid &finished);

// The surname cell of a course heading row: the course text, then "Count: %2d".
QString CourseHeadingText(const QString &course, int count);

// The compiled table grouped by course: a heading row before each course, each course ordered
// by time (fastest first, or highest first in a score event) and "9999" turned into "dnf". The
// courses follow the course table's order; courses not in it come last, in the order met.
Grid SortResults(const Grid &compiled, bool scoreEvent, const QList<CourseEntry> &courseOrder = {});

// A heading row of the grouped table: its surname carries "Count:", its first name and time
// are empty.
bool isCourseHeading(const Grid &results, int row);

// A course's rows in the grouped table.
struct CourseGroup
{
    QString course; // the heading text before "Count:", trailing blanks removed
    int headingRow = 0;
    int firstRow = 0;
    int rowCount = 0;
};

// The course groups of the grouped table, in table order. A group holds the rows its heading
// counts, but never runs past the table's end or into the next heading.
QList<CourseGroup> courseGroups(const Grid &results);

// The groups that belong to a course: those whose course text is the course name without its
// outer blanks (case-sensitive).
QList<CourseGroup> MatchingGroups(const QList<CourseGroup> &groups, const CourseEntry &course);

// A time that takes no position: "dnf" (did not finish) or "mp" (missing punch), exact texts.
bool isUnplacedTime(const QString &time);

// Positions of a group's rows in table order: equal consecutive times share a position; "dnf"
// and "mp" rows get none. The count still moves on past them, except in a score event, where
// they stand before the finishers.
void PlaceRows(Grid &results, const CourseGroup &group, bool scoreEvent);

// Steps of Produce Results that need no answer: the compilation, the grouping, the report
// header and the rest of the hand-over.
ResultsHandOver TakeHandOver(const EventData &event);

// "Produce Results": compiles, writes the report header to "x.txt" in the program directory,
// then shows the results through showResults, whose answer becomes txtsaved and sisaved. When
// "x.txt" cannot be written the operator is told why and nothing is shown; false then.
bool ResBtnClick(EventData &event, Prompter &prompter,
                 const std::function<SavedFlags(const ResultsHandOver &)> &showResults);

// What the results window holds from one Produce Results to the next: the hand-over with its
// results table, the three outputs of the last build and the saved flags.
struct ResultsState
{
    ResultsState();

    ResultsHandOver handOver;
    QStringList report; // the text report: header, then the body of the last build
    Grid SIOut;
    QStringList xml;
    QString textFileName; // proposed names; the text one follows a save until the next build
    QString siFileName;
    QString xmlFileName;
    QString htmlFileName; // follows a save until the next build, as the text one does
    SavedFlags saved;

    // The clock and zone of the XML times; a test sets its own.
    QTimeZone zone = QTimeZone::systemTimeZone();
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // A new Produce Results: its hand-over and the report header; the outputs wait for a build.
    void take(const ResultsHandOver &newHandOver);
};

// Builds the text report body, the SI grid and the XML document from the results table as it
// now stands (edits included), placing every row of a listed course, then announces the XML.
// built runs between the two, so that a window shows the outputs before the announcement.
void BuildOutputs(ResultsState &state, Prompter &prompter, const std::function<void()> &built = {});

// The file types of the save dialogs: text, comma-delimited, XML and HTML, in that order.
const QStringList &resultFileFilters();

// Asks where to save an output, starting from the proposed name in the result-files directory;
// a name given without an extension gets the type's. Empty when the operator cancelled.
QString askResultFile(const ResultsState &state, const QString &proposed, int filter, const QString &extension,
                      Prompter &prompter);

// Replaces the file with what write puts on the device, or leaves it as it was. On failure the
// operator is told the file and the reason, and the answer is false.
bool saveResultFile(const QString &path, const std::function<bool(QIODevice &)> &write, Prompter &prompter);
