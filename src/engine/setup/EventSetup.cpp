/*
 * Holds the editing rules behind the Event Details page and the Start Event button. The event type
 * picks a configuration section whose values become the course-name choices, and the course count
 * sizes the course table. applyStartEvent then tidies the course names, spreads them to the
 * entrant, start and finish tables, derives the file-name root from the map and date, and runs the
 * two checks. The checks leave their verdicts in the event (detailPresent and the three all-course
 * flags). startEventReport reads only those verdicts, so it must follow applyStartEvent to reflect
 * the latest press.
 */
#include "EventSetup.h"

#include "engine/core/IniFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/core/TextHelpers.h"

namespace setup {

namespace {

// Maps an event type to the configuration section that lists its course names. Types 0 and 4 share
// one section. Any type not listed, 1 among them, gets an empty name and so no course names.
QString courseSectionOf(int eventType)
{
    switch (eventType) {
    case 0:
    case 4:
        return QStringLiteral("CourseTypeMidWeek");
    case 2:
        return QStringLiteral("CourseTypeStateClub");
    case 3:
        return QStringLiteral("CourseTypeSerious");
    default:
        return {};
    }
}

} // namespace

// An empty section returns an empty list without opening the configuration file.
QStringList courseNamesOf(const core::RunPaths &paths, int eventType)
{
    const QString section = courseSectionOf(eventType);
    return section.isEmpty() ? QStringList()
                             : core::IniFile(paths.configFile).values(section, core::IniFile::Order::FileOrder);
}

void takeEventType(core::Event &event, int eventType, const QStringList &courseNames)
{
    event.details.eventType = eventType;
    // Only type 4 ticks the score box. Choosing another type afterwards leaves it ticked, because
    // nothing here clears it.
    if (eventType == 4)
        event.details.scoreEvent = true;
    // Only the drop-down items of the name column change; cells already filled keep their text.
    event.courseTable.setColumnItems(core::CourseColumn::Name, courseNames);
}

void setCourseCount(core::Event &event, int courses)
{
    // The count is clamped to 1..99, so 0 gives one course and 150 gives 99.
    const int n = qBound(1, courses, 99);
    event.details.numberOfCourses = n;
    // Row 0 holds no course (every loop here starts at row 1), so n courses take n + 1 rows.
    event.courseTable.setRowCount(n + 1);
    for (int row = 1; row <= n; ++row)
        event.courseTable.setCell(core::CourseColumn::Number, row, QStringLiteral("  %1").arg(row));
    event.counters.courses = n;
}

QString fileNameRoot(const QString &map, int year, int first, int second)
{
    // The year is padded with spaces to four places, and the other two numbers follow unpadded. A
    // map shorter than six characters is used whole.
    QString root = map.left(6) + QString::asprintf("%4d%d%d", year, first, second);
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : root)
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    return root;
}

bool CheckEventDetails(core::Event &event)
{
    const core::EventDetails &d = event.details;
    // The five checks are in the same order as the messages in startEventReport: event name, map,
    // organiser, club, course count.
    const bool present[] = {!d.eventName.isEmpty(), !d.map.isEmpty(), !d.organiser.isEmpty(), !d.club.isEmpty(),
                            d.numberOfCourses > 0};
    bool complete = true;
    for (int k = 1; k <= 5; ++k) {
        // Slot k holds check k - 1, so slots 1 to 5 are written and slot 0 is never touched. Every
        // check runs even after one fails, so each slot is refreshed on each call.
        event.detailPresent[size_t(k)] = present[k - 1] ? 1 : 0;
        complete = complete && present[k - 1];
    }
    return complete;
}

bool CheckCourseDetails(core::Event &event)
{
    // All three flags start true, so a table holding only row 0 passes.
    event.allCoursesNamed = event.allCourseLengths = event.allControlCounts = true;
    const core::Grid &courses = event.courseTable;
    for (int row = 1; row < courses.rowCount(); ++row) {
        event.allCoursesNamed = event.allCoursesNamed && !courses.cell(core::CourseColumn::Name, row).isEmpty();
        event.allCourseLengths = event.allCourseLengths && !courses.cell(core::CourseColumn::Length, row).isEmpty();
        event.allControlCounts = event.allControlCounts && !courses.cell(core::CourseColumn::Controls, row).isEmpty();
    }
    return event.allCoursesNamed && event.allCourseLengths && event.allControlCounts;
}

core::Command startEventCommand(const core::RunPaths &paths, const core::Moment &moment)
{
    core::Command command;
    command.kind = core::CommandKind::StartEvent;
    command.moment = moment;
    // The initials are read when the command is made, so applying the same command later uses the
    // same list.
    command.texts =
        core::IniFile(paths.configFile).values(QStringLiteral("ClubInits"), core::IniFile::Order::FileOrder);
    return command;
}

core::Applied applyStartEvent(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    // A command without a moment leaves openedAt as an invalid QDateTime.
    event.openedAt = command.moment ? command.moment->wall : QDateTime();
    event.dateText = event.details.date.toString(QStringLiteral("dd/MM/yyyy"));
    // The three numbers are cut from fixed positions of the formatted text and feed the file-name
    // root.
    event.dateYear = core::IntegerValue(event.dateText.mid(6));
    event.dateMonth = core::IntegerValue(event.dateText.mid(0, 2));
    event.dateDay = core::IntegerValue(event.dateText.mid(3, 2));
    event.fileRoot = fileNameRoot(event.details.map, event.dateYear, event.dateMonth, event.dateDay);

    screen.entrantCourses.clear();
    // The loop runs to the smaller of the course count and the table's course rows, so a table
    // shorter than the count is never read past its end.
    const int courseRows = qMin(event.details.numberOfCourses, event.courseTable.rowCount() - 1);
    for (int row = 1; row <= courseRows; ++row) {
        // Each name is written back in proper case and also collected, in row order, as the course
        // choices of the entrant, start and finish tables.
        const QString name = core::ProperCase(event.courseTable.cell(core::CourseColumn::Name, row));
        event.courseTable.setCell(core::CourseColumn::Name, row, name);
        screen.entrantCourses.append(name);
    }
    for (core::Grid *table : {&event.EntList, &event.StartList, &event.FinList})
        table->setColumnItems(core::EntrantColumn::Course, screen.entrantCourses);
    // The same result, carrying the file-name root, is returned whether or not the checks pass.
    const core::Applied said{{}, {}, {}, event.fileRoot};
    // Incomplete details return here, before the course check runs, so the course flags keep the
    // values from an earlier press.
    if (!CheckEventDetails(event))
        return said;

    // The pages and the timer switch are turned on only when the courses check out; nothing here
    // turns them off again.
    if (CheckCourseDetails(event)) {
        screen.participantPagesShown = true;
        event.counters.commentLines = int(event.details.comments.size());
        screen.timerSwitchEnabled = true;
    }
    // The club initials are appended on every press whose details are complete, even when the
    // course check fails.
    screen.entrantClubs.append(command.texts);
    return said;
}

StartEventReport startEventReport(const core::Event &event)
{
    static const char *const detailMessages[] = {
        "Event Details:;Location name is missing - pls correct",
        "Event Details:;Event Map is missing - pls correct",
        "Event Details:;Organizer name is missing - pls correct",
        "Event Details:;Club name is missing - pls correct",
        "Event Details:;Number of Courses is missing - pls correct",
    };
    StartEventReport report;
    // If any detail is missing, only the detail messages are reported, in table order. Course
    // messages are added only once all five details are present.
    for (int k = 1; k <= 5; ++k)
        if (event.detailPresent[size_t(k)] == 0)
            report.missing.append(QLatin1String(detailMessages[k - 1]));
    if (!report.missing.isEmpty())
        return report;
    if (!event.allCoursesNamed)
        report.missing.append(QStringLiteral("Course Details:;Course name(s) missing - pls correct"));
    if (!event.allCourseLengths)
        report.missing.append(QStringLiteral("Course Details:;Course length(s) missing - pls correct"));
    if (!event.allControlCounts)
        report.missing.append(QStringLiteral("Course Details:;Control count(s) missing - pls correct"));
    // Reaching this point means every detail is present, so the timer reminder is set even when
    // course messages follow. The pages count as opened only when no messages follow.
    report.remindOfTimer = true;
    report.pagesOpened = report.missing.isEmpty();
    return report;
}

} // namespace setup
