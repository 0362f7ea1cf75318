/*
 * Keeps the Event Details page's rules and carries out Start Event. takeEventType and
 * setCourseCount shape the course table, the organiser and setter helpers feed the pick lists, and
 * fileNameRoot builds the event's file-name root. startEvent derives the date fields and file root
 * and proper-cases the course names. It then runs CheckEventDetails and CheckCourseDetails in that
 * order and tells the operator of each missing item; the checks leave their findings on the event.
 */
#include "EventSetup.h"

#include "engine/core/IniFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"
#include "engine/core/TextHelpers.h"

namespace event {

namespace {

const QString incompleteEntry = QStringLiteral("Incomplete Entry");

// Types 0 and 4 share one course section; any type not listed gives an empty name, which empties
// the drop-down.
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

void reportMissing(core::Prompter &prompter, const QString &message)
{
    prompter.msgDialog(incompleteEntry, QStringLiteral("!"), message, QStringLiteral("OK"));
}

} // namespace

void takeEventType(core::Event &event, const core::RunPaths &paths, int eventType)
{
    event.details.eventType = eventType;
    // Only sets the score flag; picking another type afterwards does not clear it.
    if (eventType == 4)
        event.details.scoreEvent = true;
    const QString section = courseSectionOf(eventType);
    event.courseTable.setColumnItems(
        core::CourseColumn::Name,
        section.isEmpty() ? QStringList()
                          : core::IniFile(paths.configFile).values(section, core::IniFile::Order::FileOrder));
}

void setCourseCount(core::Event &event, int courses)
{
    // Held to 1 to 99, so 0 becomes 1 and 150 becomes 99. The table gets n + 1 rows because row 0
    // is its header; row 3 is numbered "  3" and row 12 "  12".
    const int n = qBound(1, courses, 99);
    event.details.numberOfCourses = n;
    event.courseTable.setRowCount(n + 1);
    for (int row = 1; row <= n; ++row)
        event.courseTable.setCell(core::CourseColumn::Number, row, QStringLiteral("  %1").arg(row));
    event.counters.courses = n;
}

void offerOrganiserAsSetter(core::Event &event)
{
    event.details.setter = event.details.organiser;
}

void addOrganiser(const core::Event &event, core::PickLists &lists)
{
    core::PickLists::insertSorted(lists.organisers, event.details.organiser);
    core::PickLists::insertSorted(lists.setters, event.details.organiser);
}

void addSetter(const core::Event &event, core::PickLists &lists)
{
    core::PickLists::insertSorted(lists.setters, event.details.setter);
}

QString fileNameRoot(const QString &map, int year, int first, int second)
{
    // The year is padded to four places with spaces; the two other numbers are written unpadded.
    QString root = map.left(6) + QString::asprintf("%4d%d%d", year, first, second);
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // Path separators, the other listed characters and control characters are replaced in place:
    // map "A/B:Cdef" keeps "A/B:Cd", which becomes "A_B_Cd".
    for (QChar &c : root)
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    return root;
}

bool CheckEventDetails(core::Event &event)
{
    const core::EventDetails &d = event.details;
    // present[k-1] lands in detailPresent[k] and matches messages[k-1] in startEvent, so entries 1
    // to 5 are name, map, organiser, club and course count; entry 0 is never written.
    const bool present[] = {!d.eventName.isEmpty(), !d.map.isEmpty(), !d.organiser.isEmpty(), !d.club.isEmpty(),
                            d.numberOfCourses > 0};
    bool complete = true;
    for (int k = 1; k <= 5; ++k) {
        event.detailPresent[size_t(k)] = present[k - 1] ? 1 : 0;
        complete = complete && present[k - 1];
    }
    return complete;
}

bool CheckCourseDetails(core::Event &event)
{
    event.allCoursesNamed = event.allCourseLengths = event.allControlCounts = true;
    const core::Grid &courses = event.courseTable;
    // Row 0 is the header; a table with no data rows leaves all three flags true.
    for (int row = 1; row < courses.rowCount(); ++row) {
        event.allCoursesNamed = event.allCoursesNamed && !courses.cell(core::CourseColumn::Name, row).isEmpty();
        event.allCourseLengths = event.allCourseLengths && !courses.cell(core::CourseColumn::Length, row).isEmpty();
        event.allControlCounts = event.allControlCounts && !courses.cell(core::CourseColumn::Controls, row).isEmpty();
    }
    return event.allCoursesNamed && event.allCourseLengths && event.allControlCounts;
}

bool startEvent(core::RunData &run, core::Prompter &prompter, const QDateTime &now)
{
    core::Event &event = run.event;
    core::ScreenState &screen = run.screen;
    event.openedAt = now;
    // The fixed "dd/MM/yyyy" form puts the fields at characters 0 to 1, 3 to 4 and 6 onward, which
    // the next lines cut out by position; an invalid date gives an empty text.
    event.dateText = event.details.date.toString(QStringLiteral("dd/MM/yyyy"));
    event.dateYear = core::IntegerValue(event.dateText.mid(6));
    event.dateMonth = core::IntegerValue(event.dateText.mid(0, 2));
    event.dateDay = core::IntegerValue(event.dateText.mid(3, 2));
    event.fileRoot = fileNameRoot(event.details.map, event.dateYear, event.dateMonth, event.dateDay);

    screen.entrantCourses.clear();
    // Keeps the loop inside the table when the course count is larger than the number of data
    // rows.
    const int courseRows = qMin(event.details.numberOfCourses, event.courseTable.rowCount() - 1);
    for (int row = 1; row <= courseRows; ++row) {
        const QString name = core::ProperCase(event.courseTable.cell(core::CourseColumn::Name, row));
        event.courseTable.setCell(core::CourseColumn::Name, row, name);
        screen.entrantCourses.append(name);
    }

    // A detail failure returns before the courses are checked, so course problems are reported
    // only once the details are complete.
    if (!CheckEventDetails(event)) {
        static const char *const messages[] = {
            "Event Details:;Location name is missing - pls correct",
            "Event Details:;Event Map is missing - pls correct",
            "Event Details:;Organizer name is missing - pls correct",
            "Event Details:;Club name is missing - pls correct",
            "Event Details:;Number of Courses is missing - pls correct",
        };
        for (int k = 1; k <= 5; ++k)
            if (event.detailPresent[size_t(k)] == 0)
                reportMissing(prompter, QLatin1String(messages[k - 1]));
        return false;
    }

    const bool coursesComplete = CheckCourseDetails(event);
    if (coursesComplete) {
        screen.participantPagesShown = true;
        event.counters.commentLines = int(event.details.comments.size());
        screen.timerSwitchEnabled = true;
    } else {
        if (!event.allCoursesNamed)
            reportMissing(prompter, QStringLiteral("Course Details:;Course name(s) missing - pls correct"));
        if (!event.allCourseLengths)
            reportMissing(prompter, QStringLiteral("Course Details:;Course length(s) missing - pls correct"));
        if (!event.allControlCounts)
            reportMissing(prompter, QStringLiteral("Course Details:;Control count(s) missing - pls correct"));
    }

    // Added to whatever the club list already holds. It is reached, like the timer reminder,
    // whether or not the courses are complete.
    screen.entrantClubs.append(
        core::IniFile(run.paths.configFile).values(QStringLiteral("ClubInits"), core::IniFile::Order::FileOrder));
    prompter.msgDialog(QStringLiteral("IMPORTANT"), QStringLiteral("I"),
                       QStringLiteral("Do NOT forget to start the TIMER;The switch is bottom left of window"),
                       QStringLiteral("OK"));
    return coursesComplete;
}

} // namespace event
