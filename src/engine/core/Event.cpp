/*
 * Builds an empty event with its tables and holds the fixed lists of event types and start
 * signals. It also gives the event's tables in the TableSlot order, read-only or writable.
 */
#include "Event.h"

#include "ParticipantTables.h"

namespace core {

// details.eventType is an index into this list, and the index is saved with the event, so the
// order carries meaning.
const QStringList EventDetails::eventTypes = {QStringLiteral("MidWeek Event"), QStringLiteral("Simple Club Event"),
                                              QStringLiteral("Normal Club Event"), QStringLiteral("Age Group Event"),
                                              QStringLiteral("Score Event")};

// Indexed by details.startSignal, whose default of 1 picks "Single Beep".
const QStringList EventDetails::startSignals = {QStringLiteral("No Beep"), QStringLiteral("Single Beep"),
                                                QStringLiteral("Pre-Start Beeps (5)")};

Event::Event()
    : courseTable(makeCourseTable()), EntList(makeEnteredTable()), StartList(makeStartedTable()),
      FinList(makeFinishedTable()), FinTble(makeScratchPad()),
      PrentTbl({QString(), QString(), QString()}, Grid::BlankRow::None)
{
    // Course 1 starts numbered, in step with numberOfCourses and counters.courses, both 1 at the
    // start.
    courseTable.setCell(CourseColumn::Number, 1, QStringLiteral("1"));
}

// The order must match TableSlot: courses, entered, started, finished, scratch pad, pre-entries.
// The journal names tables by this index.
std::array<const Grid *, TableSlot::Count> eventTables(const Event &event)
{
    return {&event.courseTable, &event.EntList, &event.StartList, &event.FinList, &event.FinTble, &event.PrentTbl};
}

std::array<Grid *, TableSlot::Count> eventTables(Event &event)
{
    return {&event.courseTable, &event.EntList, &event.StartList, &event.FinList, &event.FinTble, &event.PrentTbl};
}

} // namespace core
