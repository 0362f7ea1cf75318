/*
 * Checks how the results stage turns the Finished table into compiled, course-grouped results, and
 * then into the text report, the SI table and the XML lines. Helpers build Finished tables from
 * compact time lists. The ResultsEvent struct owns a temporary program folder, an event with two
 * courses and a scripted prompter. Its built() hands the event to a ResultsState and runs one
 * BuildOutputs. Tests then edit StList cells as an operator would and rebuild, or call take()
 * again to restart from the Finished table. The last tests drive produceResults, which writes a
 * header file before calling the results-window callback.
 */
#include "FileBytes.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunPaths.h"
#include "engine/results/Compilation.h"
#include "engine/results/ResultCommands.h"
#include "engine/results/SiResults.h"
#include "engine/results/TextReport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A confirmed finisher: what the Finished table holds of one participant.
struct Finisher
{
    // Brace lists may give surname, time and course in that order; every later field keeps the
    // default shown.
    QString surname;
    QString time;
    QString course = QStringLiteral("Long");
    QString club = QStringLiteral("TT");
    QString firstName = QStringLiteral("Kim");
};

// Appends one Confirmed row whose clock times come from index. For example, index 3 gives start
// 18:03:00 and finish 18:59:03. The Dnf cell is filled only for the time 9999, the marker
// compiledTime passes through unchanged.
void addFinisher(core::Grid &finished, const Finisher &f, int index)
{
    // A time may carry its start after "@" ("0:00@23:61:7x"); otherwise each finisher started a
    // minute after the one before.
    const QString time = f.time.section(u'@', 0, 0);
    // section(1) takes everything after the first "@", so "0:00@" yields an empty start rather
    // than the made-up one.
    const QString start = f.time.contains(u'@') ? f.time.section(u'@', 1)
                                                : QStringLiteral("18:%1:00").arg(index, 2, 10, QLatin1Char('0'));
    const int row = finished.addRow();
    finished.setCell(core::EntrantColumn::Surname, row, f.surname);
    finished.setCell(core::EntrantColumn::FirstName, row, f.firstName);
    finished.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
    finished.setCell(core::EntrantColumn::Start, row, start);
    finished.setCell(core::EntrantColumn::Finish, row, QStringLiteral("18:59:%1").arg(index, 2, 10, QLatin1Char('0')));
    finished.setCell(core::EntrantColumn::Time, row, time);
    finished.setCell(core::EntrantColumn::Dnf, row, time == QLatin1String("9999") ? QStringLiteral("dnf") : QString());
    finished.setCell(core::EntrantColumn::Course, row, f.course);
    finished.setCell(core::EntrantColumn::Gender, row, QStringLiteral("F"));
    finished.setCell(core::EntrantColumn::DobYr, row, QStringLiteral("1980"));
    finished.setCell(core::EntrantColumn::PCode, row, QStringLiteral("2600"));
    finished.setCell(core::EntrantColumn::Club, row, f.club);
    finished.setCell(core::EntrantColumn::GrpNo, row, QString());
    finished.setCell(core::EntrantColumn::Extra, row, QStringLiteral(" 9.0|| 6.7"));
}

core::Grid finishedTable(const QList<Finisher> &finishers)
{
    // makeFinishedTable supplies the header row, so finishers land on rows 1 onward in list order,
    // index 0 first.
    core::Grid finished = core::makeFinishedTable();
    for (int i = 0; i < finishers.size(); ++i)
        addFinisher(finished, finishers[i], i);
    return finished;
}

// The Finished table's times in a compact form: "34:42,9999,31:05".
QList<Finisher> finishersWithTimes(const QString &times)
{
    // Entries become Runner0, Runner1 and so on, all on the default Long course, so one course
    // group holds them all.
    QList<Finisher> finishers;
    const QStringList list = times.split(u',');
    for (int i = 0; i < list.size(); ++i)
        finishers.append({QStringLiteral("Runner%1").arg(i), list[i]});
    return finishers;
}

// Row 0 is the header, hence the default start of 1. Tests on grouped results pass 2 to skip the
// single course heading row as well.
QStringList column(const core::Grid &grid, int column, int firstRow = 1)
{
    QStringList cells;
    for (int row = firstRow; row < grid.rowCount(); ++row)
        cells << grid.cell(column, row);
    return cells;
}

// Length, controls and climb are the same for each entry, so only the names tell these entries
// apart.
QList<results::CourseEntry> courses(const QStringList &names)
{
    QList<results::CourseEntry> list;
    for (const QString &name : names)
        list.append({name, QStringLiteral("5.5"), QStringLiteral("18"), QStringLiteral("120")});
    return list;
}

// An event run to the point of Produce Results.
struct ResultsEvent
{
    // dir is constructed before the constructor body runs, which takes both the program folder and
    // the "Result Files" data folder from its path.
    ProgramDir dir;
    core::Event event;
    core::RunPaths paths;
    ScriptedPrompter prompter;

    ResultsEvent()
    {
        paths.programFolder = dir.path();
        event.dataFolder = QDir(dir.path()).filePath(QStringLiteral("Result Files"));
        QDir(dir.path()).mkdir(QStringLiteral("Result Files"));
        // fileRoot prefixes the output file names, as the handOver test checks for the text, SI
        // and XML files.
        event.fileRoot = QStringLiteral("Rivers20142811");
        event.details.eventName = QStringLiteral("Autumn MidWeek Series");
        event.details.map = QStringLiteral("Riverside Park");
        event.details.date = QDate(2014, 11, 28);
        event.details.organiser = QStringLiteral("Alison Thwaite");
        event.details.setter = QStringLiteral("Rob Kerr");
        event.details.club = QStringLiteral("Brackenholt Orienteers");
        event.details.comments = QStringList{QStringLiteral("Dry and sunny"), QStringLiteral("Map 1:7500"),
                                             QStringLiteral("Thanks to the helpers")};
        event.openedAt = QDateTime(QDate(2014, 11, 28), QTime(17, 45));
        // Long has a climb and Short none, so their report lines differ: "Long,5.5km,18 controls,
        // 120 climb" against "Short,3.3km,10 controls".
        setCourses({{QStringLiteral("Long"), QStringLiteral("5.5"), QStringLiteral("18"), QStringLiteral("120")},
                    {QStringLiteral("Short"), QStringLiteral("3.3"), QStringLiteral("10"), QString()}});
    }

    void setCourses(const QList<results::CourseEntry> &list)
    {
        // Both counts follow the list size. The handOver test shows that takeHandOver sizes
        // CourseList from counters.courses, so setting only numberOfCourses would not change what
        // is handed over.
        event.counters.courses = int(list.size());
        event.details.numberOfCourses = int(list.size());
        // Row 0 stays the header; course k goes on row k, with its number written after two blanks
        // as "  k".
        event.courseTable.setRowCount(1 + int(list.size()));
        for (int k = 1; k <= list.size(); ++k) {
            const results::CourseEntry &c = list[k - 1];
            event.courseTable.setCell(core::CourseColumn::Number, k, QStringLiteral("  %1").arg(k));
            event.courseTable.setCell(core::CourseColumn::Name, k, c.name);
            event.courseTable.setCell(core::CourseColumn::Length, k, c.length);
            event.courseTable.setCell(core::CourseColumn::Controls, k, c.controls);
            event.courseTable.setCell(core::CourseColumn::Climb, k, c.climb);
        }
    }

    // The results window as it stands after its first build.
    results::ResultsState built()
    {
        // A fresh state: take() loads the handover, then one BuildOutputs fills the report, SIOut
        // and xml. Each build posts one prompter notice, which operatorEdits counts.
        results::ResultsState state;
        state.take(results::takeHandOver(event));
        results::BuildOutputs(state, prompter);
        return state;
    }
};

// The participant lines of the text report, between the header and the end.
QStringList bodyLines(const results::ResultsState &state)
{
    // The header's length is found by writing the header again from the same eventHeader, so the
    // slice starts right after it whatever the header holds.
    return state.report.mid(results::WriteReportHeader(state.handOver.eventHeader).report.size());
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows its partner
// fetches.
class TestCompilation : public QObject
{
    Q_OBJECT

private slots:
    void compiledTime_data();
    void compiledTime();
    void compilationCopiesTheFinishedColumns();
    void nonMembers_data();
    void nonMembers();
    void courseOrderAndPositions_data();
    void courseOrderAndPositions();
    void groupsFollowTheCourseTable();
    void emptyFinishedTable();
    void courseMissingFromTheCourseTable();
    void operatorEdits_data();
    void operatorEdits();
    void editedCountStaysInItsGroup();
    void produceResultsTwice();
    void handOver();
    void resBtnClickWritesTheHeaderAndCopiesTheFlags();
    void resBtnClickStopsWhenTheHeaderCannotBeWritten();
    void savedFlagsOutliveLaterProductions();
};

void TestCompilation::compiledTime_data()
{
    // Each row maps a Finished time to the compiled minutes.seconds form. Seconds of 60 or more
    // carry into minutes, so 12:75 gives 13.15. A half second rounds to the even second.
    QTest::addColumn<QString>("finished");
    QTest::addColumn<QString>("compiled");
    QTest::newRow("minutes and seconds") << "34:42"
                                         << "34.42";
    QTest::newRow("sixty seconds carried") << "12:60"
                                           << "13.00";
    QTest::newRow("seconds past sixty carried") << "12:75"
                                                << "13.15";
    QTest::newRow("single-digit seconds") << "0:05"
                                          << "0.05";
    QTest::newRow("half second to even, down") << "12:58.5"
                                               << "12.58";
    QTest::newRow("half second to even, up and carried") << "12:59.5"
                                                         << "13.00";
    // Text without a colon compiles to 0.00, and unreadable seconds count as zero while the
    // minutes are kept.
    QTest::newRow("no colon") << "3442"
                              << "0.00";
    QTest::newRow("empty") << ""
                           << "0.00";
    QTest::newRow("unreadable seconds") << "34:xx"
                                        << "34.00";
    // 9999 is the did-not-finish marker, so it passes through unchanged rather than being read as
    // minutes.
    QTest::newRow("did not finish kept") << "9999"
                                         << "9999";
    QTest::newRow("long race") << "125:03"
                               << "125.03";
}

void TestCompilation::compiledTime()
{
    QFETCH(QString, finished);
    QFETCH(QString, compiled);
    QCOMPARE(results::compiledTime(finished), compiled);
}

void TestCompilation::compilationCopiesTheFinishedColumns()
{
    // The cells are set by index 0 to 13, so their order is the Finished table's column order,
    // from surname through Extra.
    core::Grid finished = core::makeFinishedTable();
    const int row = finished.addRow();
    const QStringList cells{"Smith", "John", "FINAL", "18:00:00", "18:31:05", "31:05", "",
                            "Long",  "M",    "1975",  "2615",     "TT",       "3(1)",  "10.6||5.7"};
    for (int c = 0; c < cells.size(); ++c)
        finished.setCell(c, row, cells[c]);

    // Compilation drops the StFin, Dnf and Extra cells, converts 31:05 to 31.05, leaves Pos empty
    // and moves Start and Finish to the end.
    const core::Grid compiled = results::compileResults(finished);
    QCOMPARE(compiled.rowCells(0), (QStringList{"Pos", "Surname", "First Name", "Time", "Course", "Gender", "DOB Yr",
                                                "P Code", "Club", "GrpNo", "Start", "Finish"}));
    QCOMPARE(compiled.rowCount(), 2);
    QCOMPARE(compiled.rowCells(1), (QStringList{"", "Smith", "John", "31.05", "Long", "M", "1975", "2615", "TT", "3(1)",
                                                "18:00:00", "18:31:05"}));

    // Grouping as called here removes the Course column and puts a coloured heading row, holding
    // the course name and count, before that course's participants.
    const core::Grid grouped = results::SortResults(compiled, false);
    QCOMPARE(grouped.rowCells(0), (QStringList{"Pos", "Surname", "First Name", "Time", "Gender", "DOB Yr", "P Code",
                                               "Club", "GrpNo", "Start", "Finish"}));
    QCOMPARE(grouped.rowCells(1), (QStringList{"", "LongCount:  1", "", "", "", "", "", "", "", "", ""}));
    QCOMPARE(grouped.rowColour(1), std::optional<core::Colour>(results::CourseHeadingColour));
    QCOMPARE(grouped.rowCells(2),
             (QStringList{"", "Smith", "John", "31.05", "M", "1975", "2615", "TT", "3(1)", "18:00:00", "18:31:05"}));
    // The heading row carries a colour; the participant row has none.
    QVERIFY(!grouped.rowColour(2));
}

void TestCompilation::nonMembers_data()
{
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("shown");
    // NON in any letter case is shown as "- -"; a longer club name that merely starts with Non is
    // left alone.
    QTest::newRow("NON") << "NON"
                         << "- -";
    QTest::newRow("non") << "non"
                         << "- -";
    QTest::newRow("Non") << "Non"
                         << "- -";
    QTest::newRow("Nonsuch stays") << "Nonsuch"
                                   << "Nonsuch";
    QTest::newRow("club") << "TT"
                          << "TT";
    QTest::newRow("no club") << ""
                             << "";
}

void TestCompilation::nonMembers()
{
    QFETCH(QString, club);
    QFETCH(QString, shown);
    Finisher f{QStringLiteral("Smith"), QStringLiteral("31:05")};
    f.club = club;
    QCOMPARE(results::compileResults(finishedTable({f})).cell(results::CompiledColumn::Club, 1), shown);
}

void TestCompilation::courseOrderAndPositions_data()
{
    QTest::addColumn<QString>("times");
    QTest::addColumn<bool>("scoreEvent");
    QTest::addColumn<QStringList>("orderedTimes");
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<QStringList>("reportTimes"); // the time as the participant line ends

    // All runners are on Long, so results row 1 is the Long heading and rows 2 onward hold the
    // runners. Equal times share a place and the next time takes the next number: 31.05, 31.05 and
    // 34.42 rank 1, 1, 2. A 9999 sorts last, unplaced, shown as dnf.
    QTest::newRow("tie and dnf") << "34:42,9999,31:05,31:05" << false << QStringList{"31.05", "31.05", "34.42", "dnf"}
                                 << QStringList{"  1", "  1", "  2", ""}
                                 << QStringList{"31.05", "31.05", "34.42", "dnf"};
    // In a score event the order is reversed: unplaced rows come first and the longest time ranks
    // 1.
    QTest::newRow("score event") << "34:42,9999,31:05,31:05" << true << QStringList{"dnf", "34.42", "31.05", "31.05"}
                                 << QStringList{"", "  1", "  2", "  2"}
                                 << QStringList{"dnf", "34.42", "31.05", "31.05"};
    QTest::newRow("score event, two who did not finish")
        << "34:42,9999,31:05,9999" << true << QStringList{"dnf", "dnf", "34.42", "31.05"}
        << QStringList{"", "", "  1", "  2"} << QStringList{"dnf", "dnf", "34.42", "31.05"};
    // A row kept from before typed times were checked (a backup restored): the time taken its
    // mistyped or emptied start gave ranks nobody.
    QTest::newRow("a start that is no time")
        << "34:42,0:00@23:61:7x,31:05" << false << QStringList{"31.05", "34.42", "dnf"} << QStringList{"  1", "  2", ""}
        << QStringList{"31.05", "34.42", "dnf"};
    // An empty start after "@" is treated like the unreadable one: its 0.00 becomes an unplaced
    // dnf at the end.
    QTest::newRow("an emptied start") << "0:00@,31:05" << false << QStringList{"31.05", "dnf"} << QStringList{"  1", ""}
                                      << QStringList{"31.05", "dnf"};
    QTest::newRow("tie in second place") << "32:00,31:05,30:10,31:05" << false
                                         << QStringList{"30.10", "31.05", "31.05", "32.00"}
                                         << QStringList{"  1", "  2", "  2", "  3"}
                                         << QStringList{"30.10", "31.05", "31.05", "32.00"};
    // Positions are right-aligned in three characters, so 10 and 11 become " 10" and " 11".
    QTest::newRow("ten and more") << "9:00,10:00,11:00,12:00,13:00,14:00,15:00,16:00,17:00,18:00,19:00" << false
                                  << QStringList{"9.00",  "10.00", "11.00", "12.00", "13.00", "14.00",
                                                 "15.00", "16.00", "17.00", "18.00", "19.00"}
                                  << QStringList{"  1", "  2", "  3", "  4", "  5", "  6",
                                                 "  7", "  8", "  9", " 10", " 11"}
                                  << QStringList{"9.00",  "10.00", "11.00", "12.00", "13.00", "14.00",
                                                 "15.00", "16.00", "17.00", "18.00", "19.00"};
}

void TestCompilation::courseOrderAndPositions()
{
    QFETCH(QString, times);
    QFETCH(bool, scoreEvent);
    QFETCH(QStringList, orderedTimes);
    QFETCH(QStringList, positions);
    QFETCH(QStringList, reportTimes);

    ResultsEvent e;
    e.event.details.scoreEvent = scoreEvent;
    e.event.FinList = finishedTable(finishersWithTimes(times));
    results::ResultsState state = e.built();

    const core::Grid &results = state.handOver.StList;
    // The heading's count equals the number of runners in the group, placed or not.
    QCOMPARE(results.cell(results::ResultColumn::Surname, 1),
             results::courseHeadingText(QStringLiteral("Long"), int(positions.size())));
    QCOMPARE(column(results, results::ResultColumn::Time, 2), orderedTimes);
    QCOMPARE(column(results, results::ResultColumn::Pos, 2), positions);

    const QStringList body = bodyLines(state);
    // Body layout: the Long course line, one line per runner and a " " line. Then come Short's
    // course line and its " " line, since Short has no runners.
    QCOMPARE(body.size(), 1 + positions.size() + 1 + 2);
    for (int i = 0; i < positions.size(); ++i) {
        // Each participant line has four tab-separated fields: position, name, club and time.
        const QStringList fields = body[1 + i].split(u'\t');
        QCOMPARE(fields.size(), 4);
        QCOMPARE(fields[0], positions[i].trimmed());
        QCOMPARE(fields[3], reportTimes[i]);
    }
    // The SI table repeats the padded positions in its Pl column, one row per runner after its
    // header.
    QCOMPARE(column(state.SIOut, results::SiColumn::Pl), positions);
    // Ranked by points, a score event's result list counts nobody behind in time.
    QCOMPARE(state.xml.join(u'\n').contains(QLatin1String("<TimeBehind>")), !scoreEvent);
}

void TestCompilation::groupsFollowTheCourseTable()
{
    // Four courses are used, one of them, Extra, absent from the course list given to SortResults.
    QList<Finisher> finishers{{"Ash", "40:00", "Medium"}, {"Birch", "30:00", "Short"}, {"Cole", "50:00", "Long"},
                              {"Dale", "20:00", "Short"}, {"Eve", "45:00", "Long"},    {"Fox", "35:00", "Extra"}};
    const core::Grid grouped = results::SortResults(results::compileResults(finishedTable(finishers)), false,
                                                    courses({"Long", "Medium", "Short"}));
    // Groups follow the course list (Long, Medium, Short) with Extra after them. Within a group
    // times run upward, so Eve's 45:00 precedes Cole's 50:00.
    QCOMPARE(column(grouped, results::ResultColumn::Surname),
             (QStringList{"LongCount:  2", "Eve", "Cole", "MediumCount:  1", "Ash", "ShortCount:  2", "Dale", "Birch",
                          "ExtraCount:  1", "Fox"}));
    // The count is right-aligned in three characters after "Count:", giving two blanks before 7
    // and one before 12.
    QCOMPARE(results::courseHeadingText(QStringLiteral("Long"), 7), QStringLiteral("LongCount:  7"));
    QCOMPARE(results::courseHeadingText(QStringLiteral("Long"), 12), QStringLiteral("LongCount: 12"));

    const QList<results::CourseGroup> groups = results::courseGroups(grouped);
    QCOMPARE(groups.size(), 4);
    QCOMPARE(groups[2].course, QStringLiteral("Short"));
    // Rows run: 0 header, 1 Long heading, 2 and 3 Long runners, 4 Medium heading, 5 Ash, 6 Short
    // heading, 7 and 8 Short runners. Hence headingRow 6 and firstRow 7.
    QCOMPARE(groups[2].headingRow, 6);
    QCOMPARE(groups[2].firstRow, 7);
    QCOMPARE(groups[2].rowCount, 2);
    // A course name with outer blanks in the course table still finds its group.
    QCOMPARE(results::matchingGroups(groups, {QStringLiteral(" Short "), {}, {}, {}}).size(), 1);
    // Matching trims the name but keeps letter case, so "short" finds no group.
    QCOMPARE(results::matchingGroups(groups, {QStringLiteral("short"), {}, {}, {}}).size(), 0);
}

void TestCompilation::emptyFinishedTable()
{
    ResultsEvent e;
    const results::ResultsState state = e.built();
    const core::Grid &results = state.handOver.StList;
    // With nobody finished, the results still hold a header, a heading with an empty course name
    // and count 1, and one blank row whose time compiles to 0.00.
    QCOMPARE(results.rowCount(), 3);
    QCOMPARE(results.cell(results::ResultColumn::Surname, 1), QStringLiteral("Count:  1"));
    QCOMPARE(results.rowCells(2), (QStringList{"", "", "", "0.00", "", "", "", "", "", "", ""}));

    // Each course in the course table still gets its report line and its " " line without any
    // runners.
    QCOMPARE(bodyLines(state), (QStringList{"Long,5.5km,18 controls, 120 climb", " ", "Short,3.3km,10 controls", " "}));
    // SIOut holds only its header row, the XML has no class result, and the single build posts
    // exactly one notice.
    QCOMPARE(state.SIOut.rowCount(), 1);
    QVERIFY(!state.xml.join(u'\n').contains(QLatin1String("<ClassResult>")));
    QCOMPARE(e.prompter.notices(), QStringList{QStringLiteral("Eventor Result Report Finished")});
}

void TestCompilation::courseMissingFromTheCourseTable()
{
    ResultsEvent e;
    // Medium is not among the courses Long and Short that the event defines.
    e.event.FinList = finishedTable({{"Ash", "40:00", "Long"}, {"Birch", "30:00", "Medium"}});
    const results::ResultsState state = e.built();

    // The results table keeps the Medium group, while the report, the SI table and the XML all
    // leave it out.
    QVERIFY(column(state.handOver.StList, results::ResultColumn::Surname).contains(QStringLiteral("MediumCount:  1")));
    QVERIFY(column(state.handOver.StList, results::ResultColumn::Surname).contains(QStringLiteral("Birch")));
    QVERIFY(!state.report.join(u'\n').contains(QLatin1String("Birch")));
    QVERIFY(!state.report.join(u'\n').contains(QLatin1String("Medium")));
    QCOMPARE(column(state.SIOut, results::SiColumn::Surname), QStringList{"Ash"});
    QVERIFY(!state.xml.join(u'\n').contains(QLatin1String("Birch")));
    // Unplaced, as it belongs to no course of the results.
    QCOMPARE(state.handOver.StList.cell(results::ResultColumn::Pos, 5), QString());
}

void TestCompilation::operatorEdits_data()
{
    QTest::addColumn<QString>("typedTime");
    QTest::addColumn<QStringList>("positions");
    QTest::addColumn<QString>("reportLine");
    QTest::addColumn<QString>("classifier");

    // Birch, second of three, gets a new time typed on the Results Table page.
    QTest::newRow("mp") << "mp" << QStringList{"  1", "", "  3"} << "\tKim Birch      \t  TT\tmp"
                        << "3";
    // Only lower-case mp leaves the row unplaced. MP has no colon, compiles to 0.00 and is placed
    // where its row stands, yet its SI classifier is 3 as for mp.
    QTest::newRow("MP in capitals is placed")
        << "MP" << QStringList{"  1", "  2", "  3"} << "2\tKim Birch      \t  TT\t0.00"
        << "3";
    // dnf behaves like mp: Birch is unplaced while Cole keeps 3, so the unplaced row still takes
    // up a place number.
    QTest::newRow("dnf") << "dnf" << QStringList{"  1", "", "  3"} << "\tKim Birch      \t  TT\tdnf"
                         << "3";
    // A time equal to the winner's ties at 1 and Cole follows at 2, the same shared-place rule
    // compilation uses; plain times get classifier 0 here.
    QTest::newRow("time of the winner") << "30.00" << QStringList{"  1", "  1", "  2"}
                                        << "1\tKim Birch      \t  TT\t30.00"
                                        << "0";
    // A single seconds digit is read as tens, so 31.5 is shown as 31.50.
    QTest::newRow("typed without seconds' second digit")
        << "31.5" << QStringList{"  1", "  2", "  3"} << "2\tKim Birch      \t  TT\t31.50"
        << "0";
}

void TestCompilation::operatorEdits()
{
    QFETCH(QString, typedTime);
    QFETCH(QStringList, positions);
    QFETCH(QString, reportLine);
    QFETCH(QString, classifier);

    ResultsEvent e;
    e.event.FinList = finishedTable({{"Ash", "30:00"}, {"Birch", "31:05"}, {"Cole", "33:00"}});
    results::ResultsState state = e.built();
    // Row 3 is Birch: row 0 is the header, row 1 the Long heading and row 2 Ash.
    state.handOver.StList.setCell(results::ResultColumn::Time, 3, typedTime);
    // The rebuild reads the edited StList instead of compiling the Finished table again.
    results::BuildOutputs(state, e.prompter);

    QCOMPARE(column(state.handOver.StList, results::ResultColumn::Pos, 2), positions);
    QCOMPARE(bodyLines(state)[2], reportLine);
    QCOMPARE(state.SIOut.cell(results::SiColumn::Classifier, 2), classifier);
    // Two builds ran, one notice each.
    QCOMPARE(e.prompter.notices().size(), 2);
}

void TestCompilation::editedCountStaysInItsGroup()
{
    ResultsEvent e;
    e.event.FinList = finishedTable({{"Ash", "30:00", "Long"}, {"Birch", "31:05", "Long"}, {"Cole", "20:00", "Short"}});
    results::ResultsState state = e.built();
    QCOMPARE(column(state.SIOut, results::SiColumn::Surname), (QStringList{"Ash", "Birch", "Cole"}));

    // A count larger than the rows present changes nothing: Ash and Birch stay in Long and Cole in
    // Short.
    state.handOver.StList.setCell(results::ResultColumn::Surname, 1, QStringLiteral("LongCount: 9"));
    results::BuildOutputs(state, e.prompter);
    QCOMPARE(column(state.SIOut, results::SiColumn::Surname), (QStringList{"Ash", "Birch", "Cole"}));

    // Lowering the count to 1 leaves only Ash in Long, so the SI table drops Birch while Short's
    // Cole stays.
    state.handOver.StList.setCell(results::ResultColumn::Surname, 1, QStringLiteral("LongCount:  1"));
    results::BuildOutputs(state, e.prompter);
    QCOMPARE(column(state.SIOut, results::SiColumn::Surname), (QStringList{"Ash", "Cole"}));
}

void TestCompilation::produceResultsTwice()
{
    ResultsEvent e;
    e.event.FinList = finishedTable({{"Ash", "30:00"}, {"Birch", "31:05"}});
    results::ResultsState state = e.built();
    // Birch's edited 29.00 beats Ash's 30.00, yet the positions stay 1 and 2 in row order.
    state.handOver.StList.setCell(results::ResultColumn::Time, 2, QStringLiteral("29.00"));
    results::BuildOutputs(state, e.prompter);
    QCOMPARE(column(state.handOver.StList, results::ResultColumn::Pos, 2), (QStringList{"  1", "  2"}));

    // The second compilation starts again from the Finished table.
    state.take(results::takeHandOver(e.event));
    QCOMPARE(column(state.handOver.StList, results::ResultColumn::Time, 2), (QStringList{"30.00", "31.05"}));
    // take() also empties the positions, cuts the report back to its header, leaves SIOut with
    // only its header row and clears the XML lines.
    QCOMPARE(column(state.handOver.StList, results::ResultColumn::Pos, 2), (QStringList{"", ""}));
    QCOMPARE(state.report, results::WriteReportHeader(state.handOver.eventHeader).report);
    QCOMPARE(state.SIOut.rowCount(), 1);
    QVERIFY(state.xml.isEmpty());
}

void TestCompilation::handOver()
{
    ResultsEvent e;
    // With the two counts unequal, CourseList follows counters.courses, so the Spare course on row
    // 3 is not handed over.
    e.event.details.numberOfCourses = 3;
    e.event.counters.courses = 2; // the course table's rows beyond ncs are not handed over
    e.event.courseTable.setRowCount(4);
    e.event.courseTable.setCell(core::CourseColumn::Name, 3, QStringLiteral("Spare"));
    // Blanks around a course name are handed over untouched; matchingGroups trims them when it
    // looks for a group.
    e.event.courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral(" Long "));

    const results::ResultsHandOver handOver = results::takeHandOver(e.event);
    QCOMPARE(handOver.fileRoot, QStringLiteral("Rivers20142811"));
    QCOMPARE(handOver.dataFolder, e.event.dataFolder);
    QCOMPARE(handOver.eventDate, QDate(2014, 11, 28));
    // The XML event name joins the map and the event name with " - ".
    QCOMPARE(handOver.XmlEventName, QStringLiteral("Riverside Park - Autumn MidWeek Series"));
    QCOMPARE(handOver.openedAt, e.event.openedAt);
    QCOMPARE(handOver.CourseList.size(), 2);
    QCOMPARE(handOver.CourseList[0].name, QStringLiteral(" Long "));
    QCOMPARE(handOver.CourseList[0].length, QStringLiteral("5.5"));
    QCOMPARE(handOver.CourseList[0].controls, QStringLiteral("18"));
    QCOMPARE(handOver.CourseList[0].climb, QStringLiteral("120"));
    QCOMPARE(handOver.CourseList[1].name, QStringLiteral("Short"));
    QCOMPARE(handOver.CourseList[1].climb, QString());
    QCOMPARE(results::WriteReportHeader(handOver.eventHeader).report.first(),
             QStringLiteral("Event Title:   Autumn MidWeek Series"));

    results::ResultsState state;
    state.take(handOver);
    results::BuildOutputs(state, e.prompter);
    // Each output file is fileRoot plus a fixed suffix inside the data folder. Native separators
    // are normalised before comparing.
    QCOMPARE(QDir::fromNativeSeparators(state.textFileName),
             QDir(e.event.dataFolder).filePath(QStringLiteral("Rivers20142811TEXTRESULTS.TXT")));
    QCOMPARE(QDir::fromNativeSeparators(state.siFileName),
             QDir(e.event.dataFolder).filePath(QStringLiteral("Rivers20142811SIFMT.CSV")));
    QCOMPARE(QDir::fromNativeSeparators(state.xmlFileName),
             QDir(e.event.dataFolder).filePath(QStringLiteral("Rivers20142811XMLFMT.XML")));
}

void TestCompilation::resBtnClickWritesTheHeaderAndCopiesTheFlags()
{
    ResultsEvent e;
    e.event.FinList = finishedTable({{"Ash", "30:00"}});
    // A stale x.txt sits in the program folder; the header must replace it before the window
    // callback runs.
    writeBytes(e.dir.filePath(QStringLiteral("x.txt")), "an older header");

    int shown = 0;
    QByteArray headerWhenShown;
    QString firstFinisher;
    const std::optional<core::Command> saved =
        results::produceResults(e.event, e.paths, e.prompter, [&](const results::ResultsHandOver &handOver) {
            ++shown;
            headerWhenShown = readBytes(e.dir.filePath(QStringLiteral("x.txt")));
            firstFinisher = handOver.StList.cell(results::ResultColumn::Surname, 2);
            return results::SavedFlags{true, false};
        });
    // produceResults returns a Command rather than setting the flags itself; only
    // applyResultsSaved writes them into the event.
    QVERIFY(saved);
    QVERIFY(!e.event.textResultsSaved);
    QVERIFY(results::applyResultsSaved(e.event, *saved).applied());
    QCOMPARE(shown, 1);
    // The header is on disk before the window opens.
    QCOMPARE(headerWhenShown, readBytes(QStringLiteral(QUILLFEN_TEST_DATA "/results-x.txt")));
    QCOMPARE(firstFinisher, QStringLiteral("Ash"));
    QVERIFY(e.event.textResultsSaved);
    QVERIFY(!e.event.csvResultsSaved);
    QVERIFY(e.prompter.messages().isEmpty());
}

void TestCompilation::resBtnClickStopsWhenTheHeaderCannotBeWritten()
{
    ResultsEvent e;
    // The program folder does not exist, so writing x.txt into it fails.
    e.paths.programFolder = e.dir.filePath(QStringLiteral("gone"));
    e.event.csvResultsSaved = true;
    bool shown = false;
    QVERIFY(!results::produceResults(e.event, e.paths, e.prompter, [&](const results::ResultsHandOver &) {
        shown = true;
        return results::SavedFlags{};
    }));
    // On failure the callback is never called, nothing is returned and the event's saved flag
    // keeps its earlier value.
    QVERIFY(!shown);
    QVERIFY(e.event.csvResultsSaved);
    QCOMPARE(e.prompter.messages().size(), 1);
    QCOMPARE(e.prompter.messages()[0].caption, QStringLiteral("Error!"));
    // The error names the native path of x.txt, then a semicolon and further text whose content is
    // checked only by length.
    QVERIFY(e.prompter.messages()[0].message.startsWith(
        QStringLiteral("Unable to write to ") +
        QDir::toNativeSeparators(e.paths.programFolder + QStringLiteral("/x.txt")) + u';'));
    QVERIFY(e.prompter.messages()[0].message.size() > e.paths.programFolder.size() + 30);
}

void TestCompilation::savedFlagsOutliveLaterProductions()
{
    ResultsEvent e;
    results::ResultsState state;
    state.take(results::takeHandOver(e.event));
    // Flags set between two take() calls must survive both the second take() and a rebuild.
    state.saved = {true, true};
    state.take(results::takeHandOver(e.event));
    results::BuildOutputs(state, e.prompter);
    QVERIFY(state.saved.text);
    QVERIFY(state.saved.si);
}

QTEST_GUILESS_MAIN(TestCompilation)
#include "tst_compilation.moc"
