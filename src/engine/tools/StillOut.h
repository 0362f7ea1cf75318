#pragma once

#include "engine/core/Grid.h"

#include <QString>

#include <vector>

namespace core {
struct Event;
}

namespace tools {

// Who is still out on the courses: every participant who has started and not finished, with the
// time each has been out, course by course.

namespace StillOutColumn {
enum : int { Surname = 0, FirstName = 1, ElapsedTime = 2 };
}

// Only the first three courses have a page in the window.
inline constexpr int StillOutPageCount = 3;

// A who-is-out table with no one in it: the header row alone.
core::Grid makeStillOutTable();

struct StillOutPage
{
    QString caption; // the course's name
    core::Grid table = makeStillOutTable();
};

// The time a participant who started at the given time of day has been out, in tenths, at the
// race clock's reading now. A start that is empty or not a time of day counts as a start at the
// switch-on moment, so that the whole race time shows.
qint64 tenthsOut(const core::Event &event, const QString &start);

// A participant still out: started, with no time yet.
struct RunnerOut
{
    QString surname;
    QString firstName;
    QString course;
    QString start;
    qint64 tenthsOut = 0;
};

// Everyone out now, on any course, in the Started table's order: rows whose Time is empty. Rows
// finished ("X") or not finished ("9999") have a Time.
std::vector<RunnerOut> runnersOut(const core::Event &event);

// Who is out now on each of the first three courses of the course table, in the Started
// table's order: the runners out whose Course is the course's name exactly, letter case
// included. Fewer courses give fewer pages.
std::vector<StillOutPage> stillOutPages(const core::Event &event);

} // namespace tools
