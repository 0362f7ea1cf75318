#pragma once

#include "engine/core/Command.h"

#include <QString>
#include <QStringList>

namespace core {
struct Event;
struct RunPaths;
struct ScreenState;
} // namespace core

namespace setup {

// The editing rules of the Event Details page and Start Event.

// The course names the configuration gives the event type, in file order; none for a type
// without a section.
QStringList courseNamesOf(const core::RunPaths &paths, int eventType);

// Takes the event type and refills the course-name drop-down of the course table with its course
// names; "Score Event" also ticks the score box. Course names already typed stay.
void takeEventType(core::Event &event, int eventType, const QStringList &courseNames);

// Sizes the course table to n courses, numbered "  1", "  2", ...
void setCourseCount(core::Event &event, int courses);

// The file-name root of the event: the first six characters of the map and the date key. The
// characters a file name cannot hold become "_", so that a map name never leads a backup
// outside its folder.
QString fileNameRoot(const QString &map, int year, int first, int second);

// The five event-detail items; fills detailPresent (1 present, 0 missing).
bool CheckEventDetails(core::Event &event);
// Every course row has a name, a length and a control count; fills allCoursesNamed, allCourseLengths, allControlCounts.
bool CheckCourseDetails(core::Event &event);

// Start Event as the window asks for it at that moment: the club initials of the configuration
// go with it, for the Add Entrant dialog.
core::Command startEventCommand(const core::RunPaths &paths, const core::Moment &moment);

// Start Event (StartEvent): completes the course data, checks the details and the courses, and
// opens the participant pages and the timer switch when all is there. Every press does it all
// again.
core::Applied applyStartEvent(core::Event &event, core::ScreenState &screen, const core::Command &command);

// What the operator is told after Start Event: each missing item, in order, and the reminder of
// the timer once the details are all there; whether the participant pages were opened.
struct StartEventReport
{
    QStringList missing;
    bool remindOfTimer = false;
    bool pagesOpened = false;
};
StartEventReport startEventReport(const core::Event &event);

} // namespace setup
