#pragma once

#include "RankedResults.h"

#include <QDate>
#include <QString>

namespace results {

// Texts that more than one output of the results prints the same way.

// The date in words: 28/11/2014 gives "Friday, November 28th, 2014".
QString LongDate(const QDate &date);

// How a course heading is written. The text report keeps the compact "Long,5.5km,18 controls"
// that other programs read, and prints a length that is no positive number as "0.0km"; a web page
// is read by people, "Long, 5.5 km, 18 controls", and leaves such a length out ("Short, 10 controls").
enum class HeadingStyle { Report, Page };

// "Long,5.5km,18 controls" (or as the page writes it) and, when the climb is given, ", 120 climb".
QString courseHeadingLine(const CourseEntry &course, HeadingStyle style = HeadingStyle::Report);

// A time that takes no position: "dnf" (did not finish) or "mp" (missing punch), exact texts.
bool isUnplacedTime(const QString &time);

// A results-table time with colons for points, "31:05", as the SI rows carry it.
QString colonTime(const QString &time);

// The time of a result that stands as "31:05"; empty for any other status.
QString standingTime(const RankedRow &row);

// A results-table time as the outputs print it: "dnf" and "mp" as they stand, any other text as
// its number with two decimals (31.05; 9.5 typed by the operator gives 9.50).
QString reportedTime(const QString &time);

// A value as XML or HTML character data: "&", "<", ">" and both quotes escaped; TAB and line
// breaks as blanks, so that an element keeps to its line; characters XML cannot carry dropped.
QString xmlEscaped(const QString &value);

} // namespace results
