#pragma once

#include <QDateTime>
#include <QString>

namespace core {
struct Event;
struct PickLists;
struct RunData;
struct RunPaths;
class Prompter;
} // namespace core

namespace event {

// The editing rules of the Event Details page and Start Event.

// Refills the course-name drop-down of the course table from the section of the event type, in
// file order; "Score Event" also ticks the score box. Course names already typed stay.
void takeEventType(core::Event &event, const core::RunPaths &paths, int eventType);

// Sizes the course table to n courses, numbered "  1", "  2", ...
void setCourseCount(core::Event &event, int courses);

// The Organiser text is offered as the Setter too.
void offerOrganiserAsSetter(core::Event &event);

// "+" beside the Organiser: the text joins the organiser and the setter lists.
void addOrganiser(const core::Event &event, core::PickLists &lists);
// "+" beside the Setter: the text joins the setter list.
void addSetter(const core::Event &event, core::PickLists &lists);

// The file-name root of the event: the first six characters of the map and the date key. The
// characters a file name cannot hold become "_", so that a map name never leads a backup
// outside its folder.
QString fileNameRoot(const QString &map, int year, int first, int second);

// The five event-detail items; fills detailPresent (1 present, 0 missing).
bool CheckEventDetails(core::Event &event);
// Every course row has a name, a length and a control count; fills allCoursesNamed, allCourseLengths, allControlCounts.
bool CheckCourseDetails(core::Event &event);

// Start Event: completes the course data, checks the details and the courses, reports each
// missing item, opens the participant pages and the timer switch when all is there, and
// reminds the operator of the timer. Returns true when the participant pages were opened.
bool startEvent(core::RunData &run, core::Prompter &prompter, const QDateTime &now = QDateTime::currentDateTime());

} // namespace event
