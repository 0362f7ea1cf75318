/*
 * Tests event setup, start-up, the timer switch and quitting, all driven through a scripted
 * prompter instead of real dialogs. Each test builds a fresh program directory holding the test
 * configuration, runs start-up against it, and then applies commands through the same path the
 * screens use. The queued answers in `ScriptedPrompter` must be in place before the call that asks
 * for them, and each test then checks the dialogs in the order they were shown. Quit tests also
 * reread the ini file from disk to see what was written.
 */
#include "FolderClosedToNewFiles.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "engine/core/IniFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "engine/event/Quit.h"
#include "engine/event/Startup.h"
#include "engine/results/ResultCommands.h"
#include "engine/setup/DetailsCommands.h"
#include "engine/setup/EventSetup.h"
#include "engine/timing/TimerSwitch.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>

namespace {

// A program directory with the test configuration, started up, with complete event details
// and two complete courses.
struct StartedUp
{
    // Declared before `run` and the references below, so the directory exists before start-up
    // reads from it; each fixture gets its own directory.
    ProgramDir dir;
    core::RunData run;
    // These references bind to members of `run`, which is declared above them, so they are valid
    // from construction on.
    core::Event &event = run.event;
    core::ScreenState &screen = run.screen;
    core::RunPaths &paths = run.paths;
    // Answers are queued here and consumed in order by each dialog the code shows; the messages it
    // records let tests check captions and text.
    ScriptedPrompter prompter;

    // Leaves the fixture ready for Start Event: every required detail is filled and both course
    // rows are complete.
    StartedUp()
    {
        // The result is not checked here, because the fixture directory always has the
        // configuration; the missing-configuration case is tested separately.
        event::startUp(run, dir.path(), prompter);
        core::EventDetails &d = event.details;
        d.eventName = QStringLiteral("Autumn MidWeek Series");
        d.map = QStringLiteral("Riverside Park");
        d.date = QDate(2014, 11, 28);
        d.organiser = QStringLiteral("Alison Thwaite");
        d.club = QStringLiteral("Brackenholt Orienteers");
        // The course count must be set first so that rows 1 and 2 exist before their cells are
        // filled.
        setup::setCourseCount(event, 2);
        setCourse(1, {QStringLiteral("long course"), QStringLiteral("4.5"), QStringLiteral("12")});
        setCourse(2, {QStringLiteral("MEDIUM-A"), QStringLiteral("3.2"), QStringLiteral("9")});
    }

    // Routes a command through the same apply step the screens use, returning the `Applied` record
    // whose name and description the tests inspect.
    core::Applied apply(const core::Command &command) { return event::applyCommand(event, screen, command); }

    // Start Event pressed then: what the operator is told after it.
    setup::StartEventReport startEvent(const QDateTime &pressed = QDateTime::currentDateTime())
    {
        // The moment is given explicitly so tests can compare the opening time exactly; the report
        // is read only after the command has been applied.
        apply(setup::startEventCommand(paths, {{}, pressed}));
        return setup::startEventReport(event);
    }

    // The `answers` text is passed with the command instead of a dialog being asked; "R" is the
    // Restart answer used below.
    core::Applied switchTimerOn(const QDateTime &pressed, const QString &answers = {})
    {
        core::Command switchOn{core::CommandKind::TimerOn};
        switchOn.moment = core::Moment{{}, pressed};
        switchOn.answers = answers;
        return apply(switchOn);
    }

    // Cells go into consecutive columns starting at `Name`, so a three-cell list fills `Name` and
    // the two columns after it.
    void setCourse(int row, const QStringList &cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            event.courseTable.setCell(core::CourseColumn::Name + i, row, cells[i]);
    }
};

} // namespace

// Each slot is one Qt test; a slot whose name ends in `_data` supplies the rows that its namesake
// runs once each.
class TestEventSetup : public QObject
{
    Q_OBJECT

private slots:
    void missingConfigurationStopsTheProgram();
    void startUpFillsThePickLists();
    void courseNamesFollowTheEventType_data();
    void courseNamesFollowTheEventType();
    void numberOfCoursesSizesTheTable();
    void fileNameRoot_data();
    void fileNameRoot();
    void startEventReportsMissingDetails_data();
    void startEventReportsMissingDetails();
    void startEventReportsMissingCourseData_data();
    void startEventReportsMissingCourseData();
    void startEventOpensThePages();
    void itemEmptiedBeforeTheNextPressIsReported();
    void organiserAndSetterLists();
    void timerSwitch();
    void quitQuestions_data();
    void quitQuestions();
    void quitWarnsOfResultFilesThatNoLongerMatch_data();
    void quitWarnsOfResultFilesThatNoLongerMatch();
    void quitWaitsForAStartSignalToEnd();
    void quitWritesSettersAndOrganisers();
    void quitThatCannotWriteSaysSo();
    void quitRewritesTheFileInPlaceInAFolderClosedToNewFiles();
};

void TestEventSetup::missingConfigurationStopsTheProgram()
{
    // Built with `false`, the directory lacks the ini file, and start-up must report that and
    // fail.
    ProgramDir dir(false);
    core::RunData run;
    ScriptedPrompter prompter;
    // Start-up returns false, and the single error message names the ini path in native
    // separators; the semicolons in the text separate the message's lines.
    QVERIFY(!event::startUp(run, dir.path(), prompter));
    QCOMPARE(prompter.messages().size(), 1);
    const ScriptedPrompter::Message &m = prompter.messages().front();
    QCOMPARE(m.caption, QStringLiteral("Error!"));
    QCOMPARE(m.kind, QStringLiteral("!"));
    QCOMPARE(m.message, QStringLiteral("The Initialisation File is Missing;") +
                            QDir::toNativeSeparators(dir.iniPath()) +
                            QStringLiteral(";You need to make sure that this file; is in the main program directory;"
                                           "The program will terminate"));
    QCOMPARE(m.buttons, QStringLiteral("OK"));
    // Both working folders are created even though start-up fails.
    QVERIFY(QDir(dir.path()).exists(QStringLiteral("Result Files")));
    QVERIFY(QDir(dir.path()).exists(QStringLiteral("Backup Files")));
    // With no configuration read, the pick lists stay empty and the course counter keeps its
    // starting value of 1.
    QVERIFY(run.screen.pickLists.maps.isEmpty());
    QCOMPARE(run.event.counters.courses, 1);
}

void TestEventSetup::startUpFillsThePickLists()
{
    StartedUp s;
    const core::PickLists &lists = s.screen.pickLists;
    QCOMPARE(lists.eventNames, (QStringList{"Autumn MidWeek Series", "Winter Parks Series"}));
    QCOMPARE(lists.maps, (QStringList{"Riverside Park", "Tidewater Dunes", "Yarrowmere", "Millbrook Gardens",
                                      "Brackenholt Woods"}));
    QCOMPARE(lists.organisers, (QStringList{"Alison Thwaite", "Derek Pennington"}));
    QCOMPARE(lists.setters, (QStringList{"Bob Hart", "Nadia Kowalczyk"}));
    QCOMPARE(lists.clubs, (QStringList{"Brackenholt Orienteers", "Coldwater Ridge Orienteering Club",
                                       "Yarrowmere Orienteering Club"}));
    // The club name list begins with an empty entry ahead of the configured initials.
    QCOMPARE(s.event.clubNames, (QStringList{"", "YARR", "COLD", "BRAC"}));
    // The course-name pick list is replaced by the names from the configuration, separately from
    // the cells of the course table.
    QCOMPARE(s.event.courseTable.columnItems(core::CourseColumn::Name), (QStringList{"Long", "Medium", "Short"}));
    // Folders are stored as absolute paths, whatever form the directory path was given in.
    QCOMPARE(s.paths.programFolder, QDir(s.dir.path()).absolutePath());
    QCOMPARE(s.event.dataFolder, QDir(s.dir.path()).absoluteFilePath(QStringLiteral("Result Files")));
}

void TestEventSetup::courseNamesFollowTheEventType_data()
{
    QTest::addColumn<int>("eventType");
    QTest::addColumn<QStringList>("courseNames");
    QTest::addColumn<bool>("score");

    // Start-up listed Long, Medium, Short, but choosing type 0 loads the names again and they come
    // back as Medium, Long, Short.
    QTest::newRow("MidWeek: file order once re-read") << 0 << QStringList{"Medium", "Long", "Short"} << false;
    QTest::newRow("Simple Club: none") << 1 << QStringList() << false;
    QTest::newRow("Normal Club") << 2 << QStringList{"Red", "Orange"} << false;
    QTest::newRow("Age Group") << 3 << QStringList{"M21E", "W21E"} << false;
    // Only type 4 sets `scoreEvent`; its course names are the same as type 0's.
    QTest::newRow("Score ticks the box") << 4 << QStringList{"Medium", "Long", "Short"} << true;
}

void TestEventSetup::courseNamesFollowTheEventType()
{
    QFETCH(int, eventType);
    QFETCH(QStringList, courseNames);
    QFETCH(bool, score);
    StartedUp s;
    // The caller reads the course names with `courseNamesOf` and passes them in the command, so
    // applying it only stores them.
    const auto choose = [&s](int type) {
        core::Command chosen{core::CommandKind::EventType};
        chosen.row = type;
        chosen.texts = setup::courseNamesOf(s.paths, type);
        return s.apply(chosen);
    };
    // The applied description is the type's entry in `eventTypes`, indexed by the row that was
    // chosen.
    QCOMPARE(choose(eventType).description, core::EventDetails::eventTypes[eventType]);
    QCOMPARE(s.event.details.eventType, eventType);
    QCOMPARE(s.event.courseTable.columnItems(core::CourseColumn::Name), courseNames);
    QCOMPARE(s.event.details.scoreEvent, score);
    // Choosing a type changes only the name pick list; course row 1 keeps the text the fixture
    // typed into it.
    QCOMPARE(s.event.courseTable.cell(core::CourseColumn::Name, 1), QStringLiteral("long course"));

    // Choosing another type afterwards never unticks the score box.
    choose(1);
    // Type 1 has no course names and no score flag, yet a score flag set earlier stays set.
    QCOMPARE(s.event.details.scoreEvent, score);
}

void TestEventSetup::numberOfCoursesSizesTheTable()
{
    StartedUp s;
    // Growing from 2 to 3 to 5 courses keeps the rows already filled and adds blank rows at the
    // end.
    setup::setCourseCount(s.event, 3);
    s.setCourse(3, {QStringLiteral("Short"), QStringLiteral("2.0"), QStringLiteral("8")});
    setup::setCourseCount(s.event, 5);
    const core::Grid &courses = s.event.courseTable;
    // Row 0 is not a course row, so 5 courses give 6 rows.
    QCOMPARE(courses.rowCount(), 6);
    QCOMPARE(s.event.counters.courses, 5);
    for (int row = 1; row <= 5; ++row)
        QCOMPARE(courses.cell(core::CourseColumn::Number, row), QStringLiteral("  %1").arg(row));
    QCOMPARE(courses.cell(core::CourseColumn::Name, 3), QStringLiteral("Short"));
    for (int row : {4, 5})
        for (int column = core::CourseColumn::Name; column <= core::CourseColumn::Climb; ++column)
            QCOMPARE(courses.cell(column, row), QString());

    // Shrinking to 2 courses drops rows 3 to 5 and keeps the earlier rows as they were.
    setup::setCourseCount(s.event, 2);
    QCOMPARE(courses.rowCount(), 3);
    QCOMPARE(courses.cell(core::CourseColumn::Name, 2), QStringLiteral("MEDIUM-A"));
}

void TestEventSetup::fileNameRoot_data()
{
    QTest::addColumn<QString>("map");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("root");

    // The root is the first six characters of the map name, then the year, the day and the month:
    // 2014, 28 and 11 give "20142811".
    QTest::newRow("Riverside Park, 28/11/2014") << "Riverside Park" << QDate(2014, 11, 28) << "Rivers20142811";
    // Day 5 and month 3 are written without padding, giving "201953", so different dates can yield
    // the same digits.
    QTest::newRow("no padding of day or month") << "Riverside Park" << QDate(2019, 3, 5) << "Rivers201953";
    // A map name shorter than six characters is used whole: "Elm" with 1/12/2020 gives
    // "Elm2020112".
    QTest::newRow("short map name") << "Elm" << QDate(2020, 12, 1) << "Elm2020112";
    // Path separators are turned into underscores, so the root stays a single name inside the data
    // folder.
    QTest::newRow("separators cannot leave the folder") << "../x/y" << QDate(2014, 11, 28) << ".._x_y20142811";
    // Each of the five characters after "A" becomes an underscore, so the six-character prefix is
    // "A_____".
    QTest::newRow("characters no file name holds") << "A:*?\"<" << QDate(2014, 11, 28) << "A_____20142811";
}

void TestEventSetup::fileNameRoot()
{
    QFETCH(QString, map);
    QFETCH(QDate, date);
    QFETCH(QString, root);
    StartedUp s;
    s.event.details.map = map;
    s.event.details.date = date;
    // The root and the date fields are set when Start Event is pressed, not when the details are
    // typed.
    s.startEvent();
    QCOMPARE(s.event.fileRoot, root);
    QCOMPARE(s.event.dateText, date.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(s.event.dateYear, date.year());
    QCOMPARE(s.event.dateMonth, date.day());
    QCOMPARE(s.event.dateDay, date.month());
}

void TestEventSetup::startEventReportsMissingDetails_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("event name") << QStringList{"name"}
                                << QStringList{QStringLiteral("Event Details:;Location name is missing - pls correct")};
    QTest::newRow("map") << QStringList{"map"}
                         << QStringList{QStringLiteral("Event Details:;Event Map is missing - pls correct")};
    QTest::newRow("organiser") << QStringList{"organiser"}
                               << QStringList{QStringLiteral("Event Details:;Organizer name is missing - pls correct")};
    QTest::newRow("club") << QStringList{"club"}
                          << QStringList{QStringLiteral("Event Details:;Club name is missing - pls correct")};
    QTest::newRow("number of courses") << QStringList{"courses"}
                                       << QStringList{QStringLiteral(
                                              "Event Details:;Number of Courses is missing - pls correct")};
    // The items are cleared in reverse order, but the messages always come in one fixed order,
    // from event name to number of courses.
    QTest::newRow("all, in order") << QStringList{"courses", "club", "organiser", "map", "name"}
                                   << QStringList{
                                          QStringLiteral("Event Details:;Location name is missing - pls correct"),
                                          QStringLiteral("Event Details:;Event Map is missing - pls correct"),
                                          QStringLiteral("Event Details:;Organizer name is missing - pls correct"),
                                          QStringLiteral("Event Details:;Club name is missing - pls correct"),
                                          QStringLiteral("Event Details:;Number of Courses is missing - pls correct")};
}

void TestEventSetup::startEventReportsMissingDetails()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, messages);
    StartedUp s;
    core::EventDetails &d = s.event.details;
    for (const QString &item : missing) {
        if (item == u"name")
            d.eventName.clear();
        else if (item == u"map")
            d.map.clear();
        else if (item == u"organiser")
            d.organiser.clear();
        else if (item == u"club")
            d.club.clear();
        else
            d.numberOfCourses = 0;
    }
    // With any event detail missing, Start Event stops before reminding about the timer, enabling
    // the switch, opening pages or filling the club initials.
    const setup::StartEventReport report = s.startEvent();
    QCOMPARE(report.missing, messages);
    QVERIFY(!report.remindOfTimer);
    QVERIFY(!report.pagesOpened);
    QVERIFY(!s.screen.participantPagesShown);
    QVERIFY(!s.screen.timerSwitchEnabled);
    QVERIFY(s.screen.entrantClubs.isEmpty());
}

void TestEventSetup::startEventReportsMissingCourseData_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");

    QTest::newRow("name") << int(core::CourseColumn::Name) << "Course Details:;Course name(s) missing - pls correct";
    QTest::newRow("length") << int(core::CourseColumn::Length)
                            << "Course Details:;Course length(s) missing - pls correct";
    QTest::newRow("controls") << int(core::CourseColumn::Controls)
                              << "Course Details:;Control count(s) missing - pls correct";
}

void TestEventSetup::startEventReportsMissingCourseData()
{
    QFETCH(int, column);
    QFETCH(QString, message);
    StartedUp s;
    // Course row 2 loses one required cell; one message covers the whole column, whichever rows
    // are empty.
    s.event.courseTable.setCell(column, 2, QString());
    // An empty climb cell on row 1 adds no message.
    s.event.courseTable.setCell(core::CourseColumn::Climb, 1, QString()); // the climb is never required
    const setup::StartEventReport report = s.startEvent();
    QCOMPARE(report.missing, QStringList{message});
    // Unlike missing event details, missing course data still brings the timer reminder and fills
    // the club initials, but the pages stay closed.
    QVERIFY(report.remindOfTimer);
    QVERIFY(!report.pagesOpened);
    QVERIFY(!s.screen.participantPagesShown);
    QCOMPARE(s.screen.entrantClubs, (QStringList{"BRK", "YOC"}));
}

void TestEventSetup::startEventOpensThePages()
{
    StartedUp s;
    s.event.details.comments = QStringList{QStringLiteral("Wet underfoot"), QStringLiteral("Bring a torch")};
    const QDateTime pressed(QDate(2014, 11, 28), QTime(17, 45, 12));
    const setup::StartEventReport report = s.startEvent(pressed);
    QVERIFY(report.missing.isEmpty());
    QVERIFY(report.remindOfTimer);
    QVERIFY(report.pagesOpened);
    QVERIFY(s.screen.participantPagesShown);
    QVERIFY(s.screen.timerSwitchEnabled);
    // The opening time is the press moment passed in the command.
    QCOMPARE(s.event.openedAt, pressed);
    QCOMPARE(s.event.counters.commentLines, 2);
    // Opening the pages rewrites course names in title case: "long course" becomes "Long Course"
    // and "MEDIUM-A" becomes "Medium-A".
    QCOMPARE(s.event.courseTable.cell(core::CourseColumn::Name, 1), QStringLiteral("Long Course"));
    QCOMPARE(s.event.courseTable.cell(core::CourseColumn::Name, 2), QStringLiteral("Medium-A"));
    QCOMPARE(s.screen.entrantCourses, (QStringList{"Long Course", "Medium-A"}));
    QCOMPARE(s.screen.entrantClubs, (QStringList{"BRK", "YOC"}));

    // Every press repeats the whole operation: the club initials are appended once more.
    QVERIFY(s.startEvent(pressed).pagesOpened);
    // The course list is rebuilt on each press and stays at two entries, while the club initials
    // are appended again.
    QCOMPARE(s.screen.entrantClubs, (QStringList{"BRK", "YOC", "BRK", "YOC"}));
    QCOMPARE(s.screen.entrantCourses.size(), 2);
}

void TestEventSetup::itemEmptiedBeforeTheNextPressIsReported()
{
    StartedUp s;
    QVERIFY(s.startEvent().pagesOpened);
    // Clearing a detail after a successful press is caught: each press checks every item again.
    s.event.details.club.clear();
    const setup::StartEventReport report = s.startEvent();
    QVERIFY(!report.pagesOpened);
    QCOMPARE(report.missing, QStringList{QStringLiteral("Event Details:;Club name is missing - pls correct")});
    // The per-item presence flags are recomputed on this press, so they reflect the cleared item,
    // not the earlier press.
    QCOMPARE(s.event.detailPresent, (std::array<int, 6>{0, 1, 1, 1, 0, 1}));
}

void TestEventSetup::organiserAndSetterLists()
{
    StartedUp s;
    // Each addition is applied as a command whose name is "Add " plus the list name and whose
    // description is the added name.
    const auto add = [&s](const QString &list, const QString &name) {
        const core::Applied added = s.apply(setup::nameAdded(list, name));
        QCOMPARE(added.name, QStringLiteral("Add ") + list);
        QCOMPARE(added.description, name);
    };
    add(QStringLiteral("Organiser"), QStringLiteral("Carl Moss"));
    // An organiser is added to both the organisers and the setters lists, and each list stays
    // sorted.
    QCOMPARE(s.screen.pickLists.organisers, (QStringList{"Alison Thwaite", "Carl Moss", "Derek Pennington"}));
    QCOMPARE(s.screen.pickLists.setters, (QStringList{"Bob Hart", "Carl Moss", "Nadia Kowalczyk"}));

    // A setter is added only to the setters list; a duplicate is kept and an empty name is kept
    // too, sorting first.
    add(QStringLiteral("Setter"), QStringLiteral("Bob Hart"));
    add(QStringLiteral("Setter"), QString());
    QCOMPARE(s.screen.pickLists.setters, (QStringList{"", "Bob Hart", "Bob Hart", "Carl Moss", "Nadia Kowalczyk"}));
    QCOMPARE(s.screen.pickLists.organisers, (QStringList{"Alison Thwaite", "Carl Moss", "Derek Pennington"}));
}

void TestEventSetup::timerSwitch()
{
    StartedUp s;
    const QDateTime pressed(QDate(2014, 11, 28), QTime(17, 45, 12));
    // The applied description is the press time as hh:mm:ss, and the caption gains a note naming
    // that time.
    QCOMPARE(s.switchTimerOn(pressed).description, QStringLiteral("17:45:12"));
    const QString note = QStringLiteral(" *** Timer started from 0.00 at 17:45:12");
    QCOMPARE(s.event.clock.SWstarted(), QStringLiteral("17:45:12"));
    QCOMPARE(s.screen.caption, core::ScreenState::programCaption + note);
    QVERIFY(s.event.clock.isRunning());
    QVERIFY(!s.screen.timerSwitchEnabled);

    // A running clock is restarted only when the operator said Restart.
    QVERIFY(!s.switchTimerOn(pressed.addSecs(60)).applied());
    QCOMPARE(s.screen.caption, core::ScreenState::programCaption + note);
    QCOMPARE(s.event.clock.SWstarted(), QStringLiteral("17:45:12"));

    // With "R" the clock restarts, and the new note is appended after the earlier one instead of
    // replacing it.
    QVERIFY(s.switchTimerOn(pressed.addSecs(60), QStringLiteral("R")).applied());
    QCOMPARE(s.screen.caption,
             core::ScreenState::programCaption + note + QStringLiteral(" *** Timer started from 0.00 at 17:46:12"));

    // Timer status is an information message whose text starts with the recorded start time and
    // then the current reading.
    timing::showTimerStatus(s.event, s.prompter);
    const ScriptedPrompter::Message &status = s.prompter.messages().back();
    QCOMPARE(status.caption, QStringLiteral("Timer Details"));
    QCOMPARE(status.kind, QStringLiteral("I"));
    QVERIFY(status.message.startsWith(QStringLiteral("Timer Started: ") + s.event.clock.SWstarted() +
                                      QStringLiteral(";Timer at Present: ")));
    // Every queued answer was used, so no dialog was skipped.
    QVERIFY(s.prompter.allAnswered());
}

void TestEventSetup::quitQuestions_data()
{
    QTest::addColumn<bool>("siSaved");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("quits");

    const QString warning = QStringLiteral("RESULTS WARNING!!");
    const QString shutDown = QStringLiteral("Shut Down Quillfen program");
    // When the results have not been saved, the warning comes first; Cancel there ends the quit
    // with no confirmation asked.
    QTest::newRow("unsaved, cancelled at the warning") << false << "C" << QStringList{warning} << false;
    // A space answer stands for the dialog being closed, which counts as not quitting.
    QTest::newRow("unsaved, closed at the warning (Esc): no quit") << false << " " << QStringList{warning} << false;
    QTest::newRow("unsaved, quit at the warning, then quit") << false << "QQ" << QStringList{warning, shutDown} << true;
    QTest::newRow("unsaved, cancelled at the confirmation") << false << "QC" << QStringList{warning, shutDown} << false;
    // Once the results are saved, only the shut-down confirmation is asked.
    QTest::newRow("saved: only the confirmation") << true << "Q" << QStringList{shutDown} << true;
    QTest::newRow("saved, confirmation closed") << true << " " << QStringList{shutDown} << false;
}

void TestEventSetup::quitQuestions()
{
    QFETCH(bool, siSaved);
    QFETCH(QString, answers);
    QFETCH(QStringList, captions);
    QFETCH(bool, quits);
    StartedUp s;
    s.event.csvResultsSaved = siSaved;
    // The clock is running before quit, so the test can check that only a completed quit stops it.
    s.event.clock.switchOn();
    // A byte snapshot of the ini file shows that a cancelled quit writes nothing.
    const QByteArray before = s.dir.iniBytes();
    for (QChar answer : answers)
        s.prompter.answerMsgDialog(answer);

    QCOMPARE(event::quitProgram(s.run, s.prompter), quits);
    QStringList shown;
    for (const ScriptedPrompter::Message &m : s.prompter.messages())
        shown << m.caption;
    QCOMPARE(shown, captions);
    // Both dialogs use the same button text, including its trailing space.
    QCOMPARE(s.prompter.messages().back().buttons, QStringLiteral("Cancel Quit_Program "));
    QCOMPARE(s.event.clock.isRunning(), !quits);
    if (!quits)
        QCOMPARE(s.dir.iniBytes(), before);
}

void TestEventSetup::quitWritesSettersAndOrganisers()
{
    StartedUp s;
    s.event.details.setter = QStringLiteral("Anne Bell");
    // Each setter is added through a command so it joins the sorted pick list; the second name
    // includes " = " to test how values are written.
    s.apply(setup::nameAdded(QStringLiteral("Setter"), s.event.details.setter));
    s.event.details.setter = QStringLiteral("Sam = Equals");
    s.apply(setup::nameAdded(QStringLiteral("Setter"), s.event.details.setter));
    // An empty organisers list leads to no `[Organisers]` section being written.
    s.screen.pickLists.organisers.clear();
    s.event.csvResultsSaved = true;
    s.prompter.answerMsgDialog(u'Q');
    QVERIFY(event::quitProgram(s.run, s.prompter));

    const QByteArray ini = s.dir.iniBytes();
    // Setters are written in sorted-list order, numbered from 1, and the value after the first "="
    // is kept verbatim.
    QVERIFY(ini.contains("[Setters]\nSett1=Anne Bell\nSett2=Bob Hart\nSett3=Nadia Kowalczyk\nSett4=Sam = Equals\n"));
    QVERIFY(!ini.contains("[Organisers]"));
    // The club initials section is written with these keys in this order.
    QVERIFY(ini.contains("[ClubInits]\nInit2=BRK\nInit1=YOC\n"));

    // The next start offers the same lists.
    core::RunData next;
    ScriptedPrompter prompter;
    // A fresh start-up from the same directory reads back exactly the setter list that was saved.
    QVERIFY(event::startUp(next, s.dir.path(), prompter));
    QCOMPARE(next.screen.pickLists.setters, s.screen.pickLists.setters);
    QVERIFY(next.screen.pickLists.organisers.isEmpty());
}

void TestEventSetup::quitThatCannotWriteSaysSo()
{
    StartedUp s;
    s.event.csvResultsSaved = true;
    s.event.clock.switchOn();
    // A folder where the file should be: no one can write the file there, not even root.
    QVERIFY(QFile::remove(s.dir.iniPath()));
    QVERIFY(QDir().mkpath(s.dir.iniPath()));
    s.prompter.answerMsgDialog(u'Q');
    // A failed write makes quit return false and show an error naming the native path.
    QVERIFY(!event::quitProgram(s.run, s.prompter));
    const ScriptedPrompter::Message &error = s.prompter.messages().back();
    QVERIFY(
        error.message.startsWith(QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(s.dir.iniPath())));
    // The failing write leaves the directory in place; nothing replaces it.
    QVERIFY(QFileInfo(s.dir.iniPath()).isDir());
    // The program goes on, and so does the race: finishers arriving meanwhile are still timed.
    QVERIFY(s.event.clock.isRunning());
    QVERIFY(s.event.clock.ReadClockTime().has_value());
}

void TestEventSetup::quitRewritesTheFileInPlaceInAFolderClosedToNewFiles()
{
    StartedUp s;
    s.event.csvResultsSaved = true;
    s.event.clock.switchOn();
    s.event.details.setter = QStringLiteral("Anne Bell");
    s.apply(setup::nameAdded(QStringLiteral("Setter"), s.event.details.setter));
    // Once the folder is closed, no new file can be created in it, so the ini file has to be
    // overwritten where it is.
    FolderClosedToNewFiles closed(s.dir.path());
    if (!closed.isClosed())
        QSKIP("this machine cannot close a folder to new files");

    s.prompter.answerMsgDialog(u'Q');
    QVERIFY(event::quitProgram(s.run, s.prompter));
    QVERIFY(s.dir.iniBytes().contains("Sett1=Anne Bell\n"));
    QVERIFY(!s.event.clock.isRunning());
    // Only the ini file matches the filter afterwards: no temporary or backup sibling was left in
    // the folder.
    QCOMPARE(QDir(s.dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Quillfen")),
             QStringList{QStringLiteral("Quillfen.ini")});
}

namespace {

using EventChange = std::function<void(core::Event &)>;

// Adds a confirmed finisher row; the cells fill surname, first name, start, finish, time, course
// and club in that order, and any columns after the given cells stay blank.
void addFinisher(core::Event &event, const QStringList &cells)
{
    const int row = event.FinList.addRow();
    const int columns[] = {core::EntrantColumn::Surname, core::EntrantColumn::FirstName, core::EntrantColumn::Start,
                           core::EntrantColumn::Finish,  core::EntrantColumn::Time,      core::EntrantColumn::Course,
                           core::EntrantColumn::Club};
    // The status is set before the other cells, marking the row as confirmed.
    event.FinList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
    for (int i = 0; i < cells.size(); ++i)
        event.FinList.setCell(columns[i], row, cells[i]);
}

} // namespace

// Registering the `std::function` type lets `QTest::addColumn` carry a lambda in each data row.
Q_DECLARE_METATYPE(EventChange)

void TestEventSetup::quitWarnsOfResultFilesThatNoLongerMatch_data()
{
    QTest::addColumn<EventChange>("change");
    QTest::addColumn<bool>("stale");
    QTest::newRow("nothing changed") << EventChange([](core::Event &) {}) << false;
    // An entrant who has not finished changes nothing in the saved results, so quit asks only for
    // confirmation.
    QTest::newRow("a participant entered, not finished") << EventChange([](core::Event &e) {
        e.EntList.setCell(core::EntrantColumn::Surname, e.EntList.addRow(), QStringLiteral("Late"));
    }) << false;
    // Each change below alters something the saved results show, so the files on disk become
    // stale.
    QTest::newRow("a time corrected") << EventChange([](core::Event &e) {
        e.FinList.setCell(core::EntrantColumn::Finish, 1, QStringLiteral("18:29:05"));
        e.FinList.setCell(core::EntrantColumn::Time, 1, QStringLiteral("29:05"));
    }) << true;
    QTest::newRow("a finisher added") << EventChange([](core::Event &e) {
        addFinisher(e, {"Ng", "Al", "18:10:00", "18:30:00", "20:00", "MEDIUM-A", "MULL"});
    }) << true;
    QTest::newRow("a finisher's club") << EventChange([](core::Event &e) {
        e.FinList.setCell(core::EntrantColumn::Club, 2, QStringLiteral("MULL"));
    }) << true;
    QTest::newRow("a course's length") << EventChange([](core::Event &e) {
        e.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("4.8"));
    }) << true;
    QTest::newRow("the event's name") << EventChange([](core::Event &e) {
        e.details.eventName = QStringLiteral("Autumn Series");
    }) << true;
}

// Every result file saved, then a change to what the results show: Quit warns again, naming the
// files on the disk that no longer match. A change the results do not show asks only "Are you sure?".
void TestEventSetup::quitWarnsOfResultFilesThatNoLongerMatch()
{
    QFETCH(EventChange, change);
    QFETCH(bool, stale);
    StartedUp s;
    // A fixed root, so the result files are named the same way on every run.
    s.event.fileRoot = QStringLiteral("Rivers20141128");
    addFinisher(s.event, {"Smith", "John", "18:00:00", "18:31:05", "31:05", "long course", "TT"});
    addFinisher(s.event, {"Jones", "Ann", "18:01:00", "18:31:10", "30:10", "long course", "BOK"});
    results::ResultsState state;
    // The result state takes a hand-over from the event; the saved files are later compared
    // against the event's changed contents.
    state.take(results::takeHandOver(s.event));
    results::BuildOutputs(state, s.prompter);
    QStringList files;
    // For each of the four saves, a file name and an 'O' dialog answer are queued in the same
    // order the save calls below consume them.
    for (const char *name : {"report.txt", "results.csv", "results.xml", "results.html"}) {
        files << QDir(s.event.dataFolder).filePath(QLatin1String(name));
        s.prompter.answerSaveFile(files.constLast());
        s.prompter.answerMsgDialog(u'O');
    }
    QVERIFY(results::saveTextReport(state, state.report.join(u'\n'), s.prompter));
    QVERIFY(results::saveSiResults(state, s.prompter));
    QString xml = state.xml.join(u'\n');
    QVERIFY(results::saveEventorXml(state, xml, s.prompter));
    QVERIFY(results::saveWebPage(state, s.prompter));
    // Marks the results saved so that quit skips the unsaved-results warning and any warning comes
    // only from stale files.
    s.event.csvResultsSaved = state.saved.si;
    // Counts the messages shown while saving, so that later only the quit dialogs are sliced out.
    const qsizetype saving = s.prompter.messages().size();

    change(s.event);
    // A stale case shows a warning before the confirmation, so it needs one more answer queued.
    if (stale)
        s.prompter.answerMsgDialog(u'Q');
    s.prompter.answerMsgDialog(u'Q');
    // The list of stale files is worked out by the caller and passed to quit, which only shows it.
    QVERIFY(event::quitProgram(s.run, s.prompter, results::staleResultFiles(state.savedFiles, s.event)));
    QVERIFY(s.prompter.allAnswered());
    const QList<ScriptedPrompter::Message> asked = s.prompter.messages().mid(saving);
    QCOMPARE(asked.size(), stale ? 2 : 1);
    QCOMPARE(asked.back().caption, QStringLiteral("Shut Down Quillfen program"));
    if (!stale)
        return;
    QCOMPARE(asked.front().caption, QStringLiteral("RESULTS WARNING!!"));
    QCOMPARE(asked.front().buttons, QStringLiteral("Cancel Quit_Program "));
    QStringList named;
    for (const QString &file : files)
        named << QDir::toNativeSeparators(file);
    // The warning lists every saved file, in native separators and in save order, between fixed
    // opening and closing lines.
    QCOMPARE(asked.front().message,
             QStringLiteral("The results have changed since these files were saved, and they no longer match:;") +
                 named.join(u';') + QStringLiteral(";What action do you want to take?"));
}

// A START is recorded when its signal ends: Quit waits for that, asking nothing meanwhile.
void TestEventSetup::quitWaitsForAStartSignalToEnd()
{
    StartedUp s;
    s.event.csvResultsSaved = true;
    s.event.clock.switchOn();
    // A start signal in progress makes quit refuse at once.
    s.screen.startPending = true;
    QVERIFY(!event::quitProgram(s.run, s.prompter));
    // The refusal is a notice, not a message dialog, so no answers are used and the clock keeps
    // running.
    QCOMPARE(s.prompter.notices(), QStringList{QStringLiteral("Wait until the start signal has ended")});
    QVERIFY(s.prompter.messages().isEmpty());
    QVERIFY(s.event.clock.isRunning());
}

// No application object is created, so these tests run without any GUI event loop.
QTEST_APPLESS_MAIN(TestEventSetup)
#include "tst_eventsetup.moc"
