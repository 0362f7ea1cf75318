#pragma once

#include "Grid.h"
#include "RaceClock.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace core {

// The event's details as entered on the Event Details page.
struct EventDetails
{
    static const QStringList eventTypes;   // "MidWeek Event" ... "Score Event"
    static const QStringList startSignals; // "No Beep", "Single Beep", "Pre-Start Beeps (5)"

    QString eventName;
    QString map;
    QDate date = QDate::currentDate();
    QString organiser;
    QString setter;
    QString club;
    int eventType = 0;
    int numberOfCourses = 1;
    bool scoreEvent = false;
    QStringList comments;
    int startSignal = 1;
};

// The counters of the event, at their start values.
struct Counters
{
    // The files and the journal know them by their short names, given here with each.
    int registered = 0;        // np: participants registered
    int enteredRows = 0;       // nns: data rows in the Entered table
    int started = 0;           // ns: participants started
    int finished = 0;          // nf: participants confirmed finished
    int groups = 0;            // gps: groups formed, the number of the last group
    int personsInEntry = 1;    // gcount: persons in the entry being added
    int nextPadRow = 0;        // FinRow: scratch pad row for the next finish time
    int courses = 1;           // ncs: courses
    int commentLines = 0;      // comkount: lines of the event's comments
    int restoredEventType = 0; // evt: event-type index from a restored backup
};

// The event itself: everything the journal and a backup save. The window's state and the places
// of this run are kept apart from it (ScreenState, RunPaths).
struct Event
{
    Event();

    EventDetails details;
    // The files and the journal know these by their short names, given here with each.
    QString dateText;   // EvDateStr: the event's date as "dd/MM/yyyy"
    int dateYear = 0;   // EvY
    int dateMonth = 0;  // EvM
    int dateDay = 0;    // EvD
    QString fileRoot;   // fnroot: the start of every file name of this event
    QDateTime openedAt; // COpen: when Start Event opened the event

    Grid courseTable;
    Grid EntList;
    Grid StartList;
    Grid FinList;
    Grid FinTble;
    Grid PrentTbl; // the pre-entry file as read

    Counters counters;
    Identity lastIdentity = 0; // the last participant identity given

    bool textResultsSaved = false;      // txtsaved: the text results are saved as they stand
    bool csvResultsSaved = false;       // sisaved: the CSV results are saved as they stand
    bool preEntriesLoaded = false;      // prentryloaded
    bool writtenByThisVersion = false;  // VerOK: the restored backup was written by this version
    bool allCoursesNamed = false;       // csnam
    bool allCourseLengths = false;      // cskm
    bool allControlCounts = false;      // cscnt
    std::array<int, 6> detailPresent{}; // ItemMissing: 1 for each event detail given; index 0 unused
    QStringList clubNames{QString()};   // clublist: the configuration's clubs; index 0 empty

    QString dataFolder;                           // datapath: where results and backups are written
    QString fn;                                   // the event-details file of the last backup written
    QString backupTime = QStringLiteral("00:00"); // backuptime
    QString restoreTime;                          // restoretime
    QString clockAtBackup;                        // SWatBackup: the race clock's reading at the last backup

    RaceClock clock;
};

// The event's tables in one fixed order, by which the journal and the commands name them.
namespace TableSlot {
enum : int { Courses, Entered, Started, Finished, ScratchPad, PreEntries, Count };
}
std::array<const Grid *, TableSlot::Count> eventTables(const Event &event);
std::array<Grid *, TableSlot::Count> eventTables(Event &event);

// What restoring a backup set does with a saved field (a setup set brings the course and Entered
// tables only). The set's layout is fixed, since other programs and older versions read it, so
// some fields have no place in it; the restore's code takes each field its own way (comments are
// added to those already there, the course count is bounded), and the test of saved fields holds
// it to what this says.
enum class OnRestore {
    Taken,          // the set holds it, or it is made again from what the set holds
    Kept,           // the set has no place for it: it stays as it was before the restore
    StartTextTaken, // the race clock: the switch-on time the set carries is taken, the clock runs on
};

// Every field of the event, each once, in the order the journal records them: its name, how to
// reach it in an event, and what a restore does with it. The journal writes and reads every field
// through this list (the tables row by row, the others together); the test of saved fields holds
// the journal and the backup to it, and fails for a member of Event that it leaves out.
template<typename Visit> void forEachSavedField(Visit &&visit)
{
    using R = OnRestore;
    // clang-format off
    visit("eventName",       [](auto &e) -> auto & { return e.details.eventName; },       R::Taken);
    visit("map",             [](auto &e) -> auto & { return e.details.map; },             R::Taken);
    visit("date",            [](auto &e) -> auto & { return e.details.date; },            R::Kept);
    visit("organiser",       [](auto &e) -> auto & { return e.details.organiser; },       R::Taken);
    visit("setter",          [](auto &e) -> auto & { return e.details.setter; },          R::Taken);
    visit("club",            [](auto &e) -> auto & { return e.details.club; },            R::Taken);
    visit("eventType",       [](auto &e) -> auto & { return e.details.eventType; },       R::Taken);
    visit("numberOfCourses", [](auto &e) -> auto & { return e.details.numberOfCourses; }, R::Taken);
    visit("scoreEvent",      [](auto &e) -> auto & { return e.details.scoreEvent; },      R::Taken);
    visit("comments",        [](auto &e) -> auto & { return e.details.comments; },        R::Taken);
    visit("startSignal",     [](auto &e) -> auto & { return e.details.startSignal; },     R::Kept);
    visit("EvDateStr",       [](auto &e) -> auto & { return e.dateText; },               R::Kept);
    visit("EvY",             [](auto &e) -> auto & { return e.dateYear; },                     R::Kept);
    visit("EvM",             [](auto &e) -> auto & { return e.dateMonth; },                     R::Kept);
    visit("EvD",             [](auto &e) -> auto & { return e.dateDay; },                     R::Kept);
    visit("fnroot",          [](auto &e) -> auto & { return e.fileRoot; },                  R::Taken);
    visit("COpen",           [](auto &e) -> auto & { return e.openedAt; },                   R::Kept);
    visit("courseTable",     [](auto &e) -> auto & { return e.courseTable; },             R::Taken);
    visit("EntList",         [](auto &e) -> auto & { return e.EntList; },                 R::Taken);
    visit("StartList",       [](auto &e) -> auto & { return e.StartList; },               R::Taken);
    visit("FinList",         [](auto &e) -> auto & { return e.FinList; },                 R::Taken);
    visit("FinTble",         [](auto &e) -> auto & { return e.FinTble; },                 R::Kept);
    visit("PrentTbl",        [](auto &e) -> auto & { return e.PrentTbl; },                R::Kept);
    visit("np",              [](auto &e) -> auto & { return e.counters.registered; },             R::Taken);
    visit("nns",             [](auto &e) -> auto & { return e.counters.enteredRows; },            R::Taken);
    visit("ns",              [](auto &e) -> auto & { return e.counters.started; },             R::Taken);
    visit("nf",              [](auto &e) -> auto & { return e.counters.finished; },             R::Taken);
    visit("gps",             [](auto &e) -> auto & { return e.counters.groups; },            R::Taken);
    visit("gcount",          [](auto &e) -> auto & { return e.counters.personsInEntry; },         R::Kept);
    visit("FinRow",          [](auto &e) -> auto & { return e.counters.nextPadRow; },         R::Kept);
    visit("ncs",             [](auto &e) -> auto & { return e.counters.courses; },            R::Taken);
    visit("comkount",        [](auto &e) -> auto & { return e.counters.commentLines; },       R::Taken);
    visit("evt",             [](auto &e) -> auto & { return e.counters.restoredEventType; },            R::Taken);
    visit("txtsaved",        [](auto &e) -> auto & { return e.textResultsSaved; },                R::Kept);
    visit("sisaved",         [](auto &e) -> auto & { return e.csvResultsSaved; },                 R::Kept);
    visit("prentryloaded",   [](auto &e) -> auto & { return e.preEntriesLoaded; },           R::Kept);
    visit("VerOK",           [](auto &e) -> auto & { return e.writtenByThisVersion; },                   R::Taken);
    visit("csnam",           [](auto &e) -> auto & { return e.allCoursesNamed; },                   R::Kept);
    visit("cskm",            [](auto &e) -> auto & { return e.allCourseLengths; },                    R::Kept);
    visit("cscnt",           [](auto &e) -> auto & { return e.allControlCounts; },                   R::Kept);
    visit("ItemMissing",     [](auto &e) -> auto & { return e.detailPresent; },             R::Kept);
    visit("clublist",        [](auto &e) -> auto & { return e.clubNames; },                R::Kept);
    visit("datapath",        [](auto &e) -> auto & { return e.dataFolder; },                R::Taken);
    visit("fn",              [](auto &e) -> auto & { return e.fn; },                      R::Kept);
    visit("backuptime",      [](auto &e) -> auto & { return e.backupTime; },              R::Taken);
    visit("restoretime",     [](auto &e) -> auto & { return e.restoreTime; },             R::Taken);
    visit("SWatBackup",      [](auto &e) -> auto & { return e.clockAtBackup; },              R::Taken);
    visit("clock",           [](auto &e) -> auto & { return e.clock; },                   R::StartTextTaken);
    visit("lastIdentity",    [](auto &e) -> auto & { return e.lastIdentity; },            R::Kept);
    // clang-format on
}

} // namespace core
