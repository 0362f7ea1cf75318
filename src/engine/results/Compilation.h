#pragma once

#include "RankedResults.h"
#include "engine/core/Colour.h"
#include "engine/core/Grid.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace core {
struct Event;
struct EventDetails;
} // namespace core

namespace results {

// The first stage of the results: the Finished table compiled into the results table, grouped
// by course and ordered by time; at each build the table as it then stands (the operator may
// have edited it) is ranked into the plain model that every output renders.

// The results table as the ranking reads it: grouped by course, a heading
// row before each course's rows, the Course column taken out.
namespace ResultColumn {
enum : int { Pos = 0, Surname, FirstName, Time, Gender, DobYr, PCode, Club, GrpNo, Start, Finish, Count };
}

// The layout the compilation fills before the grouping: the Course column still in.
namespace CompiledColumn {
enum : int { Pos = 0, Surname, FirstName, Time, Course, Gender, DobYr, PCode, Club, GrpNo, Start, Finish, Count };
}

// The course heading rows stand out from the participants on the Results Table page.
inline constexpr core::Colour CourseHeadingColour{214, 227, 242};

// The event's description: its name, map, date in words, organiser, course setter, club and
// comments, each under its label.
QList<HeaderField> eventHeaderFields(const core::EventDetails &details);

core::Grid makeCompiledTable();
core::Grid makeResultsTable();

// What Produce Results hands to the results window, taken from the main window's data.
struct ResultsHandOver
{
    QString fileRoot;
    QString dataFolder;
    QDate eventDate;
    QString XmlEventName; // map, " - ", event name
    QDateTime openedAt;
    bool scoreEvent = false;
    QList<CourseEntry> CourseList; // course k at index k - 1, in the course table's order
    QList<HeaderField> eventHeader;
    core::Grid StList = makeResultsTable();
};

// A finishing time "M:SS" as the results show it, "M.SS": seconds rounded half to even and a
// full minute carried. A text without a colon gives "0.00"; "9999" (did not finish) is kept.
QString compiledTime(const QString &time);

// The Finished table in the compiled layout, one results row per Finished row (a blank row
// included); positions empty and "NON" clubs as "- -".
core::Grid compileResults(const core::Grid &finished);

// The surname cell of a course heading row: the course text, then "Count: %2d".
QString courseHeadingText(const QString &course, int count);

// The compiled table grouped by course: a heading row before each course, each course ordered
// by time (fastest first, or highest first in a score event) and "9999" turned into "dnf". The
// courses follow the course table's order; courses not in it come last, in the order met.
core::Grid SortResults(const core::Grid &compiled, bool scoreEvent, const QList<CourseEntry> &courseOrder = {});

// A heading row of the grouped table: its surname carries "Count:", its first name and time
// are empty.
bool isCourseHeading(const core::Grid &results, int row);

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
QList<CourseGroup> courseGroups(const core::Grid &results);

// The groups that belong to a course: those whose course text is the course name without its
// outer blanks (case-sensitive).
QList<CourseGroup> matchingGroups(const QList<CourseGroup> &groups, const CourseEntry &course);

// Positions of a group's rows in table order: equal consecutive times share a position; "dnf"
// and "mp" rows get none. The count still moves on past them, except in a score event, where
// they stand before the finishers.
void placeRows(core::Grid &results, const CourseGroup &group, bool scoreEvent);

// A participant's row of the grouped table as the outputs take it, its status read from its time.
RankedRow rankedRow(const core::Grid &results, int row);

// Steps of Produce Results that need no answer: the compilation, the grouping and the rest of
// the hand-over.
ResultsHandOver takeHandOver(const core::Event &event);

// The ranked courses of the hand-over's results table as it now stands: the rows of every
// listed course are placed in the table by the position rule, then read into the model.
RankedResults rankResults(ResultsHandOver &handOver);

} // namespace results
