/*
 * Checks the default state of a core::Event and a core::ScreenState, the header layout of the
 * event's four grids, how the page captions count entrants as they are added, started and
 * confirmed, and how core::groupNumber reads a group out of a GrpNo cell. Each slot builds its own
 * Event, so no state carries from one slot to the next. Each _data slot feeds rows to the slot of
 * the same name.
 */
#include "engine/core/ParticipantTables.h"
#include "engine/core/ScreenState.h"

#include <QTest>

class TestEvent : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void tableLayouts_data();
    void tableLayouts();
    void captionsFollowAddStartConfirm();
    void groupNumber_data();
    void groupNumber();
};

void TestEvent::startValues()
{
    const core::Event event;
    const core::Counters &c = event.counters;
    QCOMPARE(c.personsInEntry, 1);
    QCOMPARE(c.courses, 1);
    // Every other counter starts at zero, while personsInEntry and courses start at one.
    for (int value : {c.registered, c.enteredRows, c.started, c.finished, c.groups, c.nextPadRow, c.commentLines,
                      c.restoredEventType})
        QCOMPARE(value, 0);
    QVERIFY(!event.textResultsSaved && !event.csvResultsSaved && !event.preEntriesLoaded &&
            !event.writtenByThisVersion);
    QCOMPARE(event.backupTime, QStringLiteral("00:00"));
    QCOMPARE(event.detailPresent, (std::array<int, 6>{}));
    // clubNames starts as a list with one empty string, not as an empty list.
    QCOMPARE(event.clubNames, QStringList{QString()});
    QCOMPARE(event.details.date, QDate::currentDate());
    QCOMPARE(event.details.eventType, 0);
    QCOMPARE(event.details.startSignal, 1);
    QCOMPARE(core::EventDetails::startSignals.at(event.details.startSignal), QStringLiteral("Single Beep"));
    // The course table starts with one course, numbered "1" in row 1 below the header row.
    QCOMPARE(event.courseTable.cell(core::CourseColumn::Number, 1), QStringLiteral("1"));
    QVERIFY(event.EntList.isEmpty() && event.StartList.isEmpty() && event.FinList.isEmpty());
    QVERIFY(!event.clock.isRunning());
    const core::ScreenState screen;
    QCOMPARE(screen.captions.entered, QStringLiteral("Entered"));
    QCOMPARE(screen.captions.started, QStringLiteral("Started"));
    QCOMPARE(screen.captions.finished, QStringLiteral("Finished"));
}

void TestEvent::tableLayouts_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("lastHeader");

    QTest::newRow("Entered") << 0 << 14 << "SST";
    QTest::newRow("Started") << 1 << 13 << "GrpNo";
    QTest::newRow("Finished") << 2 << 14 << "kph||mpk";
    QTest::newRow("Courses") << 3 << 5 << "Climb m.";
}

void TestEvent::tableLayouts()
{
    QFETCH(int, table);
    QFETCH(int, columns);
    QFETCH(QString, lastHeader);
    const core::Event event;
    // The table column of the data indexes this array: 0 entered, 1 started, 2 finished, 3
    // courses.
    const core::Grid *grids[] = {&event.EntList, &event.StartList, &event.FinList, &event.courseTable};
    const core::Grid &grid = *grids[table];
    QCOMPARE(grid.columnCount(), columns);
    // Every grid starts with header row 0 and one more row.
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.cell(columns - 1, 0), lastHeader);
    // The three entrant tables share the EntrantColumn positions of St/Fin and GrpNo, but the
    // course table has its own CourseColumn layout.
    if (table < 3) {
        QCOMPARE(grid.cell(core::EntrantColumn::StFin, 0), QStringLiteral("St/Fin"));
        QCOMPARE(grid.cell(core::EntrantColumn::GrpNo, 0), QStringLiteral("GrpNo"));
    }
}

// Three added, one started, that one confirmed: the captions count along.
void TestEvent::captionsFollowAddStartConfirm()
{
    core::Event event;
    core::Counters &c = event.counters;
    core::PageCaptions captions;
    for (int i = 0; i < 3; ++i) {
        ++c.registered;
        ++c.enteredRows;
        // With registered and enteredRows both at 3 after the loop, the entered caption reads
        // "Entered 3(3)". The started caption is untouched until a start.
        captions.afterEntrantAdded(c);
    }
    QCOMPARE(captions.entered, QStringLiteral("Entered 3(3)"));
    QCOMPARE(captions.started, QStringLiteral("Started"));

    --c.enteredRows;
    ++c.started;
    // With registered 3, enteredRows down to 2 and started 1, afterStart gives "Entered 3(2)" and
    // "Started 3(1)".
    captions.afterStart(c);
    QCOMPARE(captions.entered, QStringLiteral("Entered 3(2)"));
    QCOMPARE(captions.started, QStringLiteral("Started 3(1)"));

    ++c.finished;
    // With started still 1 and finished 1, afterConfirm leaves the entered caption alone and gives
    // "Started 3(0)" and "Finished 3(1)".
    captions.afterConfirm(c);
    QCOMPARE(captions.entered, QStringLiteral("Entered 3(2)"));
    QCOMPARE(captions.started, QStringLiteral("Started 3(0)"));
    QCOMPARE(captions.finished, QStringLiteral("Finished 3(1)"));
}

void TestEvent::groupNumber_data()
{
    QTest::addColumn<QString>("grpNo");
    QTest::addColumn<QString>("group");

    QTest::newRow("first member of group 2") << "2(1)"
                                             << "2";
    QTest::newRow("third member of group 2") << "2(3)"
                                             << "2";
    // The whole number before the parenthesis is the group, so "11(2)" yields "11" and not "1".
    QTest::newRow("group 11 is not group 1") << "11(2)"
                                             << "11";
    // An empty GrpNo cell yields an empty group.
    QTest::newRow("single entrant") << ""
                                    << "";
}

void TestEvent::groupNumber()
{
    QFETCH(QString, grpNo);
    QFETCH(QString, group);
    // The row comes from addRow on a fresh entered table, so only that row's GrpNo cell is set.
    core::Grid entered = core::makeEnteredTable();
    const int row = entered.addRow();
    entered.setCell(core::EntrantColumn::GrpNo, row, grpNo);
    QCOMPARE(core::groupNumber(entered, row), group);
}

// QTEST_APPLESS_MAIN runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestEvent)
#include "tst_event.moc"
