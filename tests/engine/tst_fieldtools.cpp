/*
 * Qt Test cases for three event tools: the still-out pages of runners on course, the speeds table
 * of finishers, and the O-time calculator. The Field fixture builds an event whose clock runs on a
 * FakeTime. Tests fill its Started or Finished grid, move the fake time forward, call
 * tools::stillOutPages or tools::speedTable, and compare the data rows flattened by rows(). The
 * calculator tests drive one OTimeCalculator through openCalculator, calculateOTime,
 * calculateDifference, convertDifference and the copy calls. A ScriptedPrompter records each
 * message, notice and clipboard text, so a test can check exactly which prompts a refusal raised.
 */
#include "FakeTime.h"
#include "ScriptedPrompter.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/tools/OTimeCalc.h"
#include "engine/tools/Speeds.h"
#include "engine/tools/StillOut.h"

#include <QTest>

namespace {

// An event whose race clock a test switches on and moves by hand.
struct Field
{
    // Moved only by advance(ms), so an elapsed time a tool reads is fixed by the test and does not
    // depend on the machine clock.
    FakeTime time;
    core::Event event;

    // Switch-on defaults to 10:00, which the literal start times in the tests below are written
    // against.
    explicit Field(QTime switchOn = QTime(10, 0)) : time(switchOn)
    {
        // The event's own clock is assigned from the fake time first and switched on second, so
        // the switch-on instant it records is the fake time's current value.
        event.clock = time.clock();
        event.clock.switchOn();
    }

    void setCourses(const QStringList &names, const QStringList &lengths = {})
    {
        // Row 0 is left for the header, so course k (from 0) lands in row k + 1 and the grid has
        // one more row than there are names.
        event.counters.courses = int(names.size());
        event.courseTable.setRowCount(int(names.size()) + 1);
        for (int k = 0; k < names.size(); ++k) {
            event.courseTable.setCell(core::CourseColumn::Number, k + 1, QString::number(k + 1));
            event.courseTable.setCell(core::CourseColumn::Name, k + 1, names[k]);
            // QList::value gives an empty string past the end, so a course without a given length
            // gets an empty Length cell.
            event.courseTable.setCell(core::CourseColumn::Length, k + 1, lengths.value(k));
        }
    }

    // A Started row as the timing leaves it: running (no Time) or finished or marked out.
    void addStarted(const QString &surname, const QString &course, const QString &start,
                    const QString &status = core::RowStatus::Started, const QString &timeTaken = {})
    {
        core::Grid &started = event.StartList;
        const int row = started.addRow();
        started.setCell(core::EntrantColumn::Surname, row, surname);
        // Every Started row gets the first name Kim, which is why the expected rows below all read
        // "Surname|Kim|elapsed".
        started.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("Kim"));
        started.setCell(core::EntrantColumn::StFin, row, status);
        started.setCell(core::EntrantColumn::Start, row, start);
        started.setCell(core::EntrantColumn::Time, row, timeTaken);
        started.setCell(core::EntrantColumn::Course, row, course);
        core::setRunningControls(started, row);
    }

    // A Finished row from "Surname,First Name,Time,DNF,Course".
    void addFinished(const QString &line)
    {
        // A line with fewer than five fields leaves the missing cells empty, because value()
        // returns an empty string past the end of the list.
        const QStringList fields = line.split(QLatin1Char(','));
        core::Grid &finished = event.FinList;
        const int row = finished.addRow();
        finished.setCell(core::EntrantColumn::Surname, row, fields.value(0));
        finished.setCell(core::EntrantColumn::FirstName, row, fields.value(1));
        // Every row added here is marked Confirmed, so only the DNF and Course fields vary between
        // test rows.
        finished.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
        finished.setCell(core::EntrantColumn::Time, row, fields.value(2));
        finished.setCell(core::EntrantColumn::Dnf, row, fields.value(3));
        finished.setCell(core::EntrantColumn::Course, row, fields.value(4));
    }
};

// A table's data rows, each as its cells joined by "|".
QStringList rows(const core::Grid &table)
{
    QStringList lines;
    // Starting at firstDataRow skips the header, so a table holding only its header gives an empty
    // list.
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        lines << table.rowCells(row).join(QLatin1Char('|'));
    return lines;
}

} // namespace

class TestFieldTools : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls each slot once per newRow of its matching _data function, fetching that row's
    // columns with QFETCH.
    void elapsedTimeOut_data();
    void elapsedTimeOut();
    void whoIsListed_data();
    void whoIsListed();
    void pagesForTheFirstThreeCourses_data();
    void pagesForTheFirstThreeCourses();
    void listKeepsTableOrderAndEachOpeningReadsTheClockAnew();
    void nobodyOut();

    void speedsTable_data();
    void speedsTable();

    void readStandardTime_data();
    void readStandardTime();
    void conversion_data();
    void conversion();
    void conversionRefused_data();
    void conversionRefused();
    void difference_data();
    void difference();
    void differenceRefused_data();
    void differenceRefused();
    void typedDifferenceToOTime_data();
    void typedDifferenceToOTime();
    void openings_data();
    void openings();
    void copyAndClose();
};

void TestFieldTools::elapsedTimeOut_data()
{
    QTest::addColumn<QTime>("switchOn");
    QTest::addColumn<QString>("start");
    // Milliseconds after switch-on at which the still-out page is read.
    QTest::addColumn<qint64>("readAtMs");
    QTest::addColumn<QString>("shown");

    // 2100000 ms is 35:00 after the 10:00 switch-on, so the clock reads 10:35:00; minus the
    // 10:05:00 start that gives 30 minutes. Fields after the hour show as blank-padded
    // two-character numbers, so 0 seconds reads " 0".
    QTest::newRow("started 10:05:00, read at 35 minutes") << QTime(10, 0) << "10:05:00" << 2100000LL << " 0:30: 0";
    // 449 ms past the whole second rounds to 0 seconds, and 500 ms in the next row rounds up to 1.
    QTest::newRow("tenths rounded down") << QTime(10, 0) << "10:05:00" << 2100449LL << " 0:30: 0";
    QTest::newRow("tenths rounded up") << QTime(10, 0) << "10:05:00" << 2100500LL << " 0:30: 1";
    // A switch-on at 10:00:00.700 gives the same result as one at 10:00:00.
    QTest::newRow("switch-on's fraction of a second dropped")
        << QTime(10, 0, 0, 700) << "10:05:00" << 2100000LL << " 0:30: 0";
    // With no readable start, the time shown runs from switch-on: all 35 minutes.
    QTest::newRow("empty start: the whole race time") << QTime(10, 0) << "" << 2100000LL << " 0:35: 0";
    QTest::newRow("start not a time of day: the whole race time")
        << QTime(10, 0) << "25:00:00" << 2100000LL << " 0:35: 0";
    // A start ten minutes before switch-on adds those ten minutes to the 35 of race time, giving
    // 45.
    QTest::newRow("started before a restart of the clock") << QTime(10, 0) << "09:50:00" << 2100000LL << " 0:45: 0";
    // 5400000 ms is 90 minutes after 09:00, so the clock reads 10:30:00; minus the 09:01:30 start
    // that gives 1:28:30.
    QTest::newRow("out for over an hour") << QTime(9, 0) << "09:01:30" << 5400000LL << " 1:28:30";
    // Switch-on 23:50 plus 30 minutes reads 00:20; from a 00:05 start that is 15 minutes, not a
    // negative span.
    QTest::newRow("started after midnight") << QTime(23, 50) << "00:05:00" << 1800000LL << " 0:15: 0";
}

void TestFieldTools::elapsedTimeOut()
{
    QFETCH(QTime, switchOn);
    QFETCH(QString, start);
    QFETCH(qint64, readAtMs);
    QFETCH(QString, shown);
    Field f(switchOn);
    f.setCourses({QStringLiteral("Long")});
    f.addStarted(QStringLiteral("Ash"), QStringLiteral("Long"), start);
    f.time.advance(readAtMs);

    const std::vector<tools::StillOutPage> pages = tools::stillOutPages(f.event);
    // One course means exactly one page.
    QCOMPARE(pages.size(), size_t(1));
    QCOMPARE(rows(pages[0].table), QStringList{QStringLiteral("Ash|Kim|") + shown});
}

void TestFieldTools::whoIsListed_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("timeTaken");
    QTest::addColumn<bool>("listed");

    // Per the row names, S is a runner still out and X is a finished or retired row; only S rows
    // are listed.
    QTest::newRow("running") << "Long"
                             << "S"
                             << "" << true;
    QTest::newRow("finished, not yet confirmed") << "Long"
                                                 << "X"
                                                 << "41:32" << false;
    QTest::newRow("marked not finished") << "Long"
                                         << "X"
                                         << "9999" << false;
    // Course names must match exactly: letter case and trailing blanks are not ignored.
    QTest::newRow("course differs in letter case") << "long"
                                                   << "S"
                                                   << "" << false;
    QTest::newRow("course with a trailing blank") << "Long "
                                                  << "S"
                                                  << "" << false;
    QTest::newRow("another course") << "Short"
                                    << "S"
                                    << "" << false;
}

void TestFieldTools::whoIsListed()
{
    QFETCH(QString, course);
    QFETCH(QString, status);
    QFETCH(QString, timeTaken);
    QFETCH(bool, listed);
    Field f;
    f.setCourses({QStringLiteral("Long"), QStringLiteral("Medium")});
    f.addStarted(QStringLiteral("Ash"), course, QStringLiteral("10:05:00"), status, timeTaken);
    // Ten minutes after switch-on, five after the 10:05 start.
    f.time.advance(600000);

    const std::vector<tools::StillOutPage> pages = tools::stillOutPages(f.event);
    // Each course gets a page even when nobody on it is listed, so both courses give a page.
    QCOMPARE(pages.size(), size_t(2));
    // Two rows mean the header plus Ash; one row means the header alone.
    QCOMPARE(pages[0].table.rowCount(), listed ? 2 : 1);
    QCOMPARE(pages[1].table.rowCount(), 1);
    // When Ash is not listed, the test expects cell() on a row past the end to return an empty
    // string.
    QCOMPARE(pages[0].table.cell(tools::StillOutColumn::Surname, 1), listed ? QStringLiteral("Ash") : QString());
}

void TestFieldTools::pagesForTheFirstThreeCourses_data()
{
    QTest::addColumn<QStringList>("courses");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("listed"); // per page, the surnames joined by ","

    const QStringList four = {QStringLiteral("Red"), QStringLiteral("Blue"), QStringLiteral("Green"),
                              QStringLiteral("Gold")};
    // Only the first three courses in the table get pages, captioned with the course names, so the
    // Gold runner appears nowhere.
    QTest::newRow("four courses: three pages, the fourth not shown")
        << four << four.mid(0, 3) << QStringList{"Rees", "Bell", "Gray"};
    QTest::newRow("three courses") << four.mid(0, 3) << four.mid(0, 3) << QStringList{"Rees", "Bell", "Gray"};
    // With one course, Bell and Gray are on courses missing from the table and appear on no page.
    QTest::newRow("one course") << four.mid(0, 1) << four.mid(0, 1) << QStringList{"Rees"};
}

void TestFieldTools::pagesForTheFirstThreeCourses()
{
    QFETCH(QStringList, courses);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, listed);
    Field f;
    f.setCourses(courses);
    f.addStarted(QStringLiteral("Rees"), QStringLiteral("Red"), QStringLiteral("10:01:00"));
    f.addStarted(QStringLiteral("Bell"), QStringLiteral("Blue"), QStringLiteral("10:02:00"));
    f.addStarted(QStringLiteral("Gray"), QStringLiteral("Green"), QStringLiteral("10:03:00"));
    f.addStarted(QStringLiteral("Gold"), QStringLiteral("Gold"), QStringLiteral("10:04:00"));
    f.time.advance(600000);

    const std::vector<tools::StillOutPage> pages = tools::stillOutPages(f.event);
    QStringList shownCaptions;
    QStringList shownNames;
    for (const tools::StillOutPage &page : pages) {
        shownCaptions << page.caption;
        QStringList names;
        // Row 0 is the header, so names are collected from row 1 on.
        for (int row = 1; row < page.table.rowCount(); ++row)
            names << page.table.cell(tools::StillOutColumn::Surname, row);
        shownNames << names.join(QLatin1Char(','));
    }
    QCOMPARE(shownCaptions, captions);
    QCOMPARE(shownNames, listed);
}

void TestFieldTools::listKeepsTableOrderAndEachOpeningReadsTheClockAnew()
{
    Field f;
    f.setCourses({QStringLiteral("Long"), QStringLiteral("Short")});
    f.addStarted(QStringLiteral("Young"), QStringLiteral("Long"), QStringLiteral("10:01:00"));
    f.addStarted(QStringLiteral("Moss"), QStringLiteral("Short"), QStringLiteral("10:02:00"));
    f.addStarted(QStringLiteral("Abel"), QStringLiteral("Long"), QStringLiteral("10:03:00"));
    // At 10:20 Young (10:01) has been out 19 minutes, Moss (10:02) 18 and Abel (10:03) 17.
    f.time.advance(20 * 60000);

    const std::vector<tools::StillOutPage> first = tools::stillOutPages(f.event);
    // Rows keep the Started table's order within a course, so Young stays above Abel though Abel
    // has the shorter time.
    QCOMPARE(rows(first[0].table), (QStringList{"Young|Kim| 0:19: 0", "Abel|Kim| 0:17: 0"}));
    QCOMPARE(rows(first[1].table), QStringList{"Moss|Kim| 0:18: 0"});

    // A further 5:30 reads the clock at 10:25:30, so Young shows 24:30 and Abel 22:30.
    f.time.advance(5 * 60000 + 30000);
    const std::vector<tools::StillOutPage> second = tools::stillOutPages(f.event);
    QCOMPARE(rows(second[0].table), (QStringList{"Young|Kim| 0:24:30", "Abel|Kim| 0:22:30"}));
    // The pages from the first call are unchanged after the second call, so each call returns its
    // own tables.
    QCOMPARE(rows(first[0].table), (QStringList{"Young|Kim| 0:19: 0", "Abel|Kim| 0:17: 0"}));
}

void TestFieldTools::nobodyOut()
{
    // The Started table's one blank row is nobody, even on a course whose name is still empty.
    Field f;
    f.setCourses({QString()});
    const std::vector<tools::StillOutPage> pages = tools::stillOutPages(f.event);
    QCOMPARE(pages.size(), size_t(1));
    QCOMPARE(pages[0].table.rowCount(), 1);
    // With no runner listed, the page holds just its header row.
    QCOMPARE(pages[0].table.rowCells(0), (QStringList{"Surname", "First Name", "Elapsed Time"}));
}

void TestFieldTools::speedsTable_data()
{
    // Courses: Long 5 km, Short 3 km, Medium 4.5 km, Unmeasured without a length.
    QTest::addColumn<QStringList>("finished"); // "Surname,First Name,Time,DNF,Course"
    QTest::addColumn<QStringList>("shown");    // "Name|km/hr|mins/km"

    // 4.5 km in 45 minutes is 4.5 / 0.75 h = 6 km/hr and 45 / 4.5 = 10 mins/km.
    QTest::newRow("4.5 km in 45:00") << QStringList{"Ash,Kim,45:00,,Medium"} << QStringList{"Ash, Kim| 6.0000|10.0000"};
    // 25:30 is 25.5 minutes over 5 km: 5 / (25.5 / 60) = 11.7647 km/hr and 25.5 / 5 = 5.1 mins/km.
    QTest::newRow("seconds count") << QStringList{"Ash,Kim,25:30,,Long"} << QStringList{"Ash, Kim|11.7647| 5.1000"};
    // Slow does 3 km in 20 minutes (9 km/hr) and Fast 5 km in 25 minutes (12 km/hr), so Fast is
    // listed first.
    QTest::newRow("fastest first") << QStringList{"Slow,Al,20:00,,Short", "Fast,Bo,25:00,,Long"}
                                   << QStringList{"Fast, Bo|12.0000| 5.0000", "Slow, Al| 9.0000| 6.6667"};
    // 5 km in 30 minutes and 3 km in 18 minutes are both 10 km/hr, and the expected output keeps
    // them in input order.
    QTest::newRow("equal speeds keep the table's order")
        << QStringList{"Birch,Al,30:00,,Long", "Alder,Bo,18:00,,Short"}
        << QStringList{"Birch, Al|10.0000| 6.0000", "Alder, Bo|10.0000| 6.0000"};
    // DNF is matched in any letter case; the last row is also left out even though its time is
    // empty.
    QTest::newRow("dnf left out, any case")
        << QStringList{"Out,Al,9999,dnf,Long", "In,Bo,30:00,,Long", "Gone,Cy,9999,DNF,Long", "Lost,Di,,Dnf,Long"}
        << QStringList{"In, Bo|10.0000| 6.0000"};
    // A course missing from the course table gives 0 km/hr and n/a for pace without affecting the
    // other rows.
    QTest::newRow("missing course after a known one")
        << QStringList{"Known,Al,45:00,,Medium", "Stray,Bo,30:00,,Middle"}
        << QStringList{"Known, Al| 6.0000|10.0000", "Stray, Bo| 0.0000|n/a"};
    QTest::newRow("course differing in case is missing")
        << QStringList{"Case,Al,30:00,,long"} << QStringList{"Case, Al| 0.0000|n/a"};
    QTest::newRow("course without a length")
        << QStringList{"Bare,Al,30:00,,Unmeasured"} << QStringList{"Bare, Al| 0.0000|n/a"};
    // A time with no colon is expected to give zero for both columns rather than n/a.
    QTest::newRow("time without a colon") << QStringList{"Odd,Al,3000,,Long"} << QStringList{"Odd, Al| 0.0000| 0.0000"};
    // With no row added, the test still expects one row with a blank name, zero speed and n/a.
    QTest::newRow("empty Finished table") << QStringList{} << QStringList{", | 0.0000|n/a"};
    // When every finisher is DNF, only the header is left.
    QTest::newRow("everyone out of the race") << QStringList{"Out,Al,9999,dnf,Long"} << QStringList{};
}

void TestFieldTools::speedsTable()
{
    QFETCH(QStringList, finished);
    QFETCH(QStringList, shown);
    Field f;
    f.setCourses(
        {QStringLiteral("Long"), QStringLiteral("Short"), QStringLiteral("Medium"), QStringLiteral("Unmeasured")},
        {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("4.5"), QString()});
    for (const QString &line : finished)
        f.addFinished(line);

    // The courses fixed here are the ones the comment at the top of speedsTable_data describes.
    const core::Grid table = tools::speedTable(f.event);
    QCOMPARE(table.rowCells(0), (QStringList{"Name", "km/hr", "mins/km"}));
    QCOMPARE(rows(table), shown);
}

void TestFieldTools::readStandardTime_data()
{
    QTest::addColumn<QString>("text");
    // The expected result is seconds since midnight, so 18:45:07 is 18*3600 + 45*60 + 7 = 67507.
    QTest::addColumn<int>("seconds"); // -1: not a time

    QTest::newRow("HH:MM:SS") << "18:45:07" << 67507;
    QTest::newRow("HH.MM.SS") << "18.45.07" << 67507;
    QTest::newRow("HH:MM, seconds 0") << "18:45" << 67500;
    QTest::newRow("HH.MM") << "18.45" << 67500;
    // Fields of one digit are accepted and blanks around the whole text are trimmed: 9*3600 + 5*60
    // + 3 = 32703.
    QTest::newRow("single digits, blanks around") << " 9:5:3 " << 32703;
    QTest::newRow("midnight") << "00:00:00" << 0;
    QTest::newRow("last second of the day") << "23:59:59" << 86399;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("hours alone") << "18" << -1;
    // Hours must be below 24 and minutes and seconds below 60, giving exactly 0 to 86399.
    QTest::newRow("hour 24") << "24:00:00" << -1;
    QTest::newRow("minute 60") << "12:60" << -1;
    QTest::newRow("second 60") << "12:00:60" << -1;
    // Only two or three fields are read, each of one or two digits, with no sign and no blank
    // inside.
    QTest::newRow("four fields") << "12:00:00:00" << -1;
    QTest::newRow("empty field") << "12::00" << -1;
    QTest::newRow("three digits") << "012:00:00" << -1;
    QTest::newRow("letters") << "ab:cd" << -1;
    QTest::newRow("sign") << "+1:00" << -1;
    QTest::newRow("blank inside") << "1 2:00" << -1;
}

void TestFieldTools::readStandardTime()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    // readStandardTime returns an optional; value_or(-1) maps a refusal to the -1 used in the
    // data.
    QCOMPARE(tools::readStandardTime(text).value_or(-1), seconds);
}

void TestFieldTools::conversion_data()
{
    QTest::addColumn<QString>("switchOn");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("oTime");

    QTest::newRow("45 minutes in") << "18:00:00"
                                   << "18:45:07"
                                   << "045:07.00";
    // A time before switch-on gives the size of the gap, here 1 minute, not a negative value.
    QTest::newRow("before the switch-on") << "18:00:00"
                                          << "17:59:00"
                                          << "001:00.00";
    QTest::newRow("over two hours") << "18:00:00"
                                    << "20:05:00"
                                    << "125:00.00";
    // From 23:00 to 00:30 is taken within one day, as 22h30 = 1350 minutes, not as 90 minutes past
    // midnight.
    QTest::newRow("no wrap at midnight") << "23:00:00"
                                         << "00:30:00"
                                         << "1350:00.00";
    QTest::newRow("HH:MM") << "18:00:00"
                           << "18:45"
                           << "045:00.00";
    QTest::newRow("dots") << "18:00:00"
                          << "18.45.07"
                          << "045:07.00";
    QTest::newRow("the switch-on itself") << "18:00:00"
                                          << "18:00:00"
                                          << "000:00.00";
    // The switch-on's seconds count too: from 18:00:30 to 18:01:29 is 59 seconds.
    QTest::newRow("switch-on with seconds") << "18:00:30"
                                            << "18:01:29"
                                            << "000:59.00";
}

void TestFieldTools::conversion()
{
    QFETCH(QString, switchOn);
    QFETCH(QString, time);
    QFETCH(QString, oTime);
    ScriptedPrompter prompter;
    tools::OTimeCalculator calc;
    // The switch-on passed at opening is the base that calculateOTime measures from, so it is
    // opened before each conversion.
    QVERIFY(tools::openCalculator(calc, switchOn, prompter));
    calc.InpTime = time;
    QVERIFY(tools::calculateOTime(calc, prompter));
    QCOMPARE(calc.ActTime, oTime);
    // A successful conversion raises no prompt.
    QVERIFY(prompter.messages().isEmpty());
}

void TestFieldTools::conversionRefused_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("not a time of day") << "25:00";
    QTest::newRow("words") << "quarter past";
}

void TestFieldTools::conversionRefused()
{
    QFETCH(QString, text);
    ScriptedPrompter prompter;
    tools::OTimeCalculator calc;
    QVERIFY(tools::openCalculator(calc, QStringLiteral("18:00:00"), prompter));
    // ActTime is filled beforehand to show that a refused input leaves the last result in place.
    calc.ActTime = QStringLiteral("045:07.00");
    calc.InpTime = text;
    QVERIFY(!tools::calculateOTime(calc, prompter));
    QCOMPARE(calc.ActTime, QStringLiteral("045:07.00"));
    QCOMPARE(prompter.messages().size(), 1);
    // The message quotes the text exactly as typed, empty or not.
    QCOMPARE(prompter.messages().front().message, QStringLiteral("'%1' is not a valid time").arg(text));
}

void TestFieldTools::difference_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("difference");
    QTest::addColumn<QString>("oTime");

    QTest::newRow("start then finish") << "10:15:30"
                                       << "11:32:05"
                                       << "01:16:35"
                                       << "76:35.0";
    // The order of the two times does not matter; the difference is the size of the gap.
    QTest::newRow("finish then start") << "11:32:05"
                                       << "10:15:30"
                                       << "01:16:35"
                                       << "76:35.0";
    QTest::newRow("under a minute") << "12:00:00"
                                    << "12:00:45"
                                    << "00:00:45"
                                    << "0:45.0";
    QTest::newRow("just over an hour") << "09:00:00"
                                       << "10:01:07"
                                       << "01:01:07"
                                       << "61:07.0";
    QTest::newRow("no time at all") << "09:00:00"
                                    << "09:00:00"
                                    << "00:00:00"
                                    << "0:00.0";
    // "9.30" is read as 09:30:00, as readStandardTime allows dots and a missing seconds field.
    QTest::newRow("HH:MM and dots") << "9.30"
                                    << "10:45:10"
                                    << "01:15:10"
                                    << "75:10.0";
    // As with conversion, no midnight wrap: 00:30 to 23:00 is 22:30:00, which is 1350 minutes.
    QTest::newRow("across midnight, same day") << "00:30:00"
                                               << "23:00:00"
                                               << "22:30:00"
                                               << "1350:00.0";
}

void TestFieldTools::difference()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, difference);
    QFETCH(QString, oTime);
    ScriptedPrompter prompter;
    tools::OTimeCalculator calc;
    calc.Time1 = first;
    calc.Time2 = second;
    QVERIFY(tools::calculateDifference(calc, prompter));
    QCOMPARE(calc.TimeDiff, difference);
    tools::convertDifference(calc);
    QCOMPARE(calc.OTdiff, oTime);
    QVERIFY(prompter.messages().isEmpty());
}

void TestFieldTools::differenceRefused_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("named");

    QTest::newRow("first unreadable") << "10:6o:00"
                                      << "11:00:00"
                                      << "10:6o:00";
    QTest::newRow("second empty") << "10:00:00"
                                  << ""
                                  << "";
    // Only the first unreadable time is named, and only one message is raised.
    QTest::newRow("both unreadable: the first named") << "x"
                                                      << "y"
                                                      << "x";
}

void TestFieldTools::differenceRefused()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, named);
    ScriptedPrompter prompter;
    tools::OTimeCalculator calc;
    calc.Time1 = first;
    calc.Time2 = second;
    // A result filled beforehand shows that a refused pair leaves TimeDiff untouched.
    calc.TimeDiff = QStringLiteral("01:16:35");
    QVERIFY(!tools::calculateDifference(calc, prompter));
    QCOMPARE(calc.TimeDiff, QStringLiteral("01:16:35"));
    QCOMPARE(prompter.messages().size(), 1);
    QCOMPARE(prompter.messages().front().message, QStringLiteral("'%1' is not a valid time").arg(named));
}

void TestFieldTools::typedDifferenceToOTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("oTime");

    QTest::newRow("HH:MM:SS") << "01:16:35"
                              << "76:35.0";
    // convertDifference reads a typed TimeDiff loosely: 1:2:3 is 60 + 2 = 62 minutes, and the 3
    // seconds are padded to two digits.
    QTest::newRow("single digits") << "1:2:3"
                                   << "62:03.0";
    QTest::newRow("blanks around the fields") << " 01 : 16 :35"
                                              << "76:35.0";
    QTest::newRow("hours and minutes") << "2:30"
                                       << "150:00.0";
    // A lone number is read as hours, so 5 becomes 300 minutes.
    QTest::newRow("no colon: hours alone") << "5"
                                           << "300:00.0";
    QTest::newRow("empty") << ""
                           << "0:00.0";
    // Unreadable fields count as zero rather than being refused, and no prompter is involved.
    QTest::newRow("letters count 0") << "ab:cd:ef"
                                     << "0:00.0";
    // Seconds of 60 or more are not carried into minutes.
    QTest::newRow("seconds beyond 59 kept") << "00:00:75"
                                            << "0:75.0";
}

void TestFieldTools::typedDifferenceToOTime()
{
    QFETCH(QString, typed);
    QFETCH(QString, oTime);
    tools::OTimeCalculator calc;
    calc.TimeDiff = typed;
    tools::convertDifference(calc);
    QCOMPARE(calc.OTdiff, oTime);
}

void TestFieldTools::openings_data()
{
    // Each entry is passed to one openCalculator call, in order, on the same calculator.
    QTest::addColumn<QStringList>("switchOns"); // SWstarted at each opening
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("refusals");
    QTest::addColumn<QString>("converted"); // 19:00:00 against the last readable switch-on

    QTest::newRow("two openings") << QStringList{"18:00:00", "18:00:00"}
                                  << "O-Time Calculations Started at: 18:00:00 Started at: 18:00:00" << 0
                                  << "060:00.00";
    QTest::newRow("clock restarted between openings")
        << QStringList{"18:00:00", "18:30:00"} << "O-Time Calculations Started at: 18:00:00 Started at: 18:30:00" << 0
        << "030:00.00";
    // An empty switch-on is refused, leaving the bare caption; the empty converted value skips the
    // conversion check.
    QTest::newRow("clock never switched on") << QStringList{""} << "O-Time Calculations" << 1 << "";
    QTest::newRow("refused after an opening: base kept")
        << QStringList{"18:00:00", "garbled"} << "O-Time Calculations Started at: 18:00:00" << 1 << "060:00.00";
}

void TestFieldTools::openings()
{
    QFETCH(QStringList, switchOns);
    QFETCH(QString, caption);
    QFETCH(int, refusals);
    QFETCH(QString, converted);
    ScriptedPrompter prompter;
    tools::OTimeCalculator calc;
    int refused = 0;
    for (const QString &switchOn : switchOns) {
        if (!tools::openCalculator(calc, switchOn, prompter)) {
            ++refused;
            // Each refusal adds one message quoting the refused text.
            QCOMPARE(prompter.messages().back().message, QStringLiteral("'%1' is not a valid time").arg(switchOn));
        }
    }
    QCOMPARE(calc.caption, caption);
    QCOMPARE(refused, refusals);
    QCOMPARE(prompter.messages().size(), refusals);
    // Conversion is only checked when the row names an expected result.
    if (!converted.isEmpty()) {
        calc.InpTime = QStringLiteral("19:00:00");
        QVERIFY(tools::calculateOTime(calc, prompter));
        QCOMPARE(calc.ActTime, converted);
    }
}

void TestFieldTools::copyAndClose()
{
    ScriptedPrompter prompter;
    tools::OTimeCalculator calc;
    prompter.setClipboardText(QStringLiteral("kept"));
    // On a fresh calculator both results are empty, and the clipboard is expected to keep its
    // earlier text.
    tools::copyConversion(calc, prompter);
    tools::copyDifference(calc, prompter);
    QCOMPARE(prompter.clipboardText(), QStringLiteral("kept"));

    calc.ActTime = QStringLiteral("045:07.00");
    calc.OTdiff = QStringLiteral("76:35.0");
    tools::copyConversion(calc, prompter);
    QCOMPARE(prompter.clipboardText(), QStringLiteral("045:07.00"));
    tools::copyDifference(calc, prompter);
    QCOMPARE(prompter.clipboardText(), QStringLiteral("76:35.0"));

    // A notice that the value went to the clipboard is shown only when calculatorClosed is passed
    // true.
    tools::calculatorClosed(false, prompter);
    QVERIFY(prompter.notices().isEmpty());
    tools::calculatorClosed(true, prompter);
    QCOMPARE(prompter.notices(), QStringList{QStringLiteral("Calculated Value has been saved to Clipboard")});
}

// QTEST_GUILESS_MAIN gives the test a main() without a GUI application, and the moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestFieldTools)
#include "tst_fieldtools.moc"
