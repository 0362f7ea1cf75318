#pragma once

#include "RankedResults.h"
#include "engine/core/Speed.h"

#include <QString>
#include <QStringList>

#include <optional>

class QIODevice;

namespace results {

// The results as one web page, to be read on a phone or printed: the event's description, then
// for each course of the course list a table of its participants, ranked as the text report ranks
// them, with each finisher's time in minutes and seconds (76:13 where the report prints 76.13)
// and speed, under a row of links to each course. The page carries everything it needs: no script, and no font, picture
// or style sheet fetched from anywhere else.

// A finisher's speed over the course, from its length and a results-table time as the report
// shows it (31.05 is 31 minutes 5 seconds). None for "dnf" and "mp", and where the length or the
// time is no positive number. The page shows it as "10.6 km/h 5.6 min/km".
std::optional<core::Speed> finisherSpeed(const CourseEntry &course, const QString &time);

// An element around text already escaped, with its classes when there are any: <td class="time">.
QString htmlElement(const char *tag, const QString &escapedText, const char *classes = nullptr);

// A page in the results' look: its title, the lines of its body, and how often a browser should
// load it again by itself (never when 0).
QString htmlPage(const QString &title, const QStringList &body, int refreshSeconds = 0);

// A short page, such as a refused request's: a few hundred bytes of its own beside the body, with
// none of the results' style sheet.
QString shortHtmlPage(const QString &title, const QStringList &body);

// "Results: " and the event's name, or "Results" for an event without one.
QString resultsPageTitle(const RankedResults &results);

// The event's name, a row of links to each course's table, the rest of the event's description, a
// line of notice below it when there is one, then a table per course.
QStringList htmlResultsBody(const RankedResults &results, const QString &notice = {});

// The page of the ranked results.
QString htmlResultsPage(const RankedResults &results);

// The page in UTF-8, as it declares. False when the device refused it.
bool writeHtmlPage(const QString &page, QIODevice &device);

} // namespace results
