#pragma once

#include "Compilation.h"
#include "core/Speed.h"

#include <QString>

#include <optional>

class Prompter;
class QIODevice;

// The results as one web page, to be read on a phone or printed: the event's description, then
// for each course of the course list a table of its participants, ranked and timed as the text
// report ranks and times them, with each finisher's speed. The page carries everything it
// needs: no script, and no font, picture or style sheet fetched from anywhere else.

// A finisher's speed over the course, from its length and a results-table time as the report
// shows it (31.05 is 31 minutes 5 seconds). None for "dnf" and "mp", and where the length or the
// time is no positive number. The page shows it as "10.6 km/h 5.6 min/km".
std::optional<Speed> FinisherSpeed(const CourseEntry &course, const QString &time);

// The page of the hand-over's results table as it now stands: the rows of every listed course
// are placed afresh by the position rule, so that the positions always follow the times shown.
QString HtmlResultsPage(const ResultsHandOver &handOver);

// The page in UTF-8, as it declares. False when the device refused it.
bool writeHtmlPage(const QString &page, QIODevice &device);

// "SAVE HTML": the page of the results table to a file in the result-files directory. The chosen
// path is proposed again until the next build, as for the text report; saving it sets no flag,
// since Quit asks only about the SI-format file.
bool SaveHtmlBtnClick(ResultsState &state, Prompter &prompter);
