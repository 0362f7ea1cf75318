#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace results {

// What the compilation hands to the outputs: the courses of the course list in order, each with
// its participants ranked, their positions given once by the position rule. The text report,
// the SI rows, the XML result list and the web page each render this and nothing else.

// One course of the course table: name, length, controls and climb, exactly as they stand.
struct CourseEntry
{
    QString name;
    QString length;
    QString controls;
    QString climb;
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

// How a result stands, numbered as the SportIdent classifier numbers it; the compilation gives
// OK or, for "dnf" and "mp" in any case, MissingPunch.
enum class ResultStatus : int { OK = 0, DidNotStart, DidNotFinish, MissingPunch, Disqualified, OverTime, NotCompeting };

// A participant's row of the results table, its cells as they stand (edits included).
struct RankedRow
{
    int position = 0; // 0: no position
    QString surname;
    QString firstName;
    QString time; // "31.05", "dnf", "mp", or whatever the operator typed
    ResultStatus status = ResultStatus::OK;
    QString gender;
    QString dobYr;
    QString pCode;
    QString club;
    QString start;
    QString finish;
};

struct RankedCourse
{
    CourseEntry course;
    int number = 0; // k of the course list, from 1
    QList<RankedRow> rows;
};

struct RankedResults
{
    QList<HeaderField> eventHeader;
    QList<RankedCourse> courses;
    // A score event ranks by points, highest first, so its results are no times to be behind.
    bool scoreEvent = false;
    // The longest first name and surname together over every row of the results table, course
    // headings and courses not in the list included, so the report's names line up as before.
    int longestName = 0;
};

} // namespace results
