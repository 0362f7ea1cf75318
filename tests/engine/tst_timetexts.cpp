/*
 * Checks the core time-text helpers against tables of inputs and expected results. The helpers
 * covered turn tenths of a second into an hours:minutes:seconds text, read clock texts loosely and
 * cell times strictly, and work out the time taken between a start text and a finish text. Each
 * _data slot feeds rows to its matching slot through QFETCH, with -1 standing for an empty
 * optional so that a refused read compares as a plain int. Two further slots sweep many starts and
 * differences, and read the time taken from a row of a table built with makeStartedTable.
 */
#include "engine/core/Grid.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TimeTexts.h"

#include <QTest>

// QtTest runs each name_data slot before the slot of the same name and calls that slot once for
// every newRow added.
class TestTimeTexts : public QObject
{
    Q_OBJECT

private slots:
    void formatOTime_data();
    void formatOTime();
    void readClockSeconds_data();
    void readClockSeconds();
    void readCellTime_data();
    void readCellTime();
    void timeTaken_data();
    void timeTaken();
    void timeTakenKeepsEverySecond();
    void timeTakenOfATableRow();
};

void TestTimeTexts::formatOTime_data()
{
    // Tenths are the input unit, so 123 stands for 12.3 s.
    QTest::addColumn<qint64>("tenths");
    QTest::addColumn<QString>("text");

    // The expected text keeps each field two characters wide, with a blank in place of a leading
    // zero in hours, minutes and seconds alike.
    QTest::newRow("zero") << qint64(0) << " 0: 0: 0";
    QTest::newRow("12.3 s") << qint64(123) << " 0: 0:12";
    // The rounding is to the nearest whole second with halves going up: 12.4 s gives 12 and 12.5 s
    // gives 13.
    QTest::newRow("12.4 s rounds down") << qint64(124) << " 0: 0:12";
    QTest::newRow("12.5 s rounds up") << qint64(125) << " 0: 0:13";
    // 599 tenths round to 60 s, so the rounding must happen before the split into fields;
    // otherwise the seconds field would show 60.
    QTest::newRow("59.9 s carries into the minute") << qint64(599) << " 0: 1: 0";
    // 35996 tenths are 3599.6 s, which round to 3600 s, so the carry runs through both minutes and
    // seconds into the hour: 1:00:00.
    QTest::newRow("59:59.6 carries into the hour") << qint64(35996) << " 1: 0: 0";
    QTest::newRow("59:59.4 stays") << qint64(35994) << " 0:59:59";
    QTest::newRow("half an hour") << qint64(18000) << " 0:30: 0";
    QTest::newRow("ten hours") << qint64(360000) << "10: 0: 0";
    // 864000 tenths are 86400 s, and the hours field shows 24 rather than wrapping back to zero.
    QTest::newRow("a day") << qint64(864000) << "24: 0: 0";
    QTest::newRow("negative counts as zero") << qint64(-5) << " 0: 0: 0";
}

void TestTimeTexts::formatOTime()
{
    QFETCH(qint64, tenths);
    QFETCH(QString, text);
    QCOMPARE(core::FormatOTime(tenths), text);
}

void TestTimeTexts::readClockSeconds_data()
{
    QTest::addColumn<QString>("text");
    // The value_or(-1) in readClockSeconds maps an empty optional to this -1.
    QTest::addColumn<int>("seconds"); // -1: not a time

    // 18 * 3600 + 5 * 60 + 30 = 65130.
    QTest::newRow("time of day") << "18:05:30" << 65130;
    QTest::newRow("O-Time text with blanks") << " 0: 1: 0" << 60;
    // With only two fields, they are read as hours and minutes: 18 * 3600 + 5 * 60 = 65100.
    QTest::newRow("hours and minutes") << "18:05" << 65100;
    // Field values are not range-checked here: 75 seconds are simply added, giving 65100 + 75 =
    // 65175.
    QTest::newRow("seconds carried") << "18:05:75" << 65175;
    // 1 * 3600 + 75 * 60 = 8100, so minutes past 59 are also added as they stand.
    QTest::newRow("minutes carried") << "1:75:00" << 8100;
    // 99 * 3600 = 356400, the largest hours value these rows accept.
    QTest::newRow("99 hours") << "99:00:00" << 356400;
    // The ".9" after the eighth character is never looked at, so the text reads as 18:05:30.
    QTest::newRow("only eight characters read") << "18:05:30.9" << 65130;
    // A third hours digit is refused even though the remaining fields could be read.
    QTest::newRow("three-digit hours do not fit") << "100: 0: 0" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("one field") << "12" << -1;
    QTest::newRow("empty field") << "18::30" << -1;
    QTest::newRow("letters") << "ab:cd:ef" << -1;
    QTest::newRow("sign") << "-1:00:00" << -1;
}

void TestTimeTexts::readClockSeconds()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    const std::optional<int> read = core::readClockSeconds(text);
    QCOMPARE(read.value_or(-1), seconds);
}

// What a Start or Finish cell takes: every time the program writes there, and nothing that only
// looks like one.
void TestTimeTexts::readCellTime_data()
{
    QTest::addColumn<QString>("text");
    // The value_or(-1) in readCellTime maps a refused text to this -1.
    QTest::addColumn<int>("seconds"); // -1: refused

    QTest::newRow("time of day") << "18:05:30" << 65130;
    // The two ends of the accepted range are 0 for midnight and 86399 for 23:59:59.
    QTest::newRow("midnight") << "00:00:00" << 0;
    QTest::newRow("last second of the day") << "23:59:59" << 86399;
    // A blank padding a field, as FormatOTime writes it, is accepted: 45 * 60 + 7 = 2707.
    QTest::newRow("O-Time text with blanks") << " 0:45: 7" << 2707;
    QTest::newRow("hours and minutes") << "18:05" << 65100;
    // 9 * 3600 + 5 * 60 + 3 = 32703; a single digit is enough for a field.
    QTest::newRow("one digit each") << "9:5:3" << 32703;
    // Blanks at both ends are dropped, but the blank in "1 8:05:30" below splits a field and is
    // refused.
    QTest::newRow("blanks around") << " 18:05:30 " << 65130;
    // These cases are accepted by readClockSeconds or look like times, yet they are refused here.
    QTest::newRow("a letter for a digit") << "23:61:7x" << -1;
    QTest::newRow("minutes past 59") << "18:61:07" << -1;
    QTest::newRow("seconds past 59") << "18:05:60" << -1;
    QTest::newRow("hours past 23") << "24:00:00" << -1;
    // Read as two fields, 41:32 would be hours and minutes, and 41 hours is past 23, so a time
    // taken is never taken for a start or finish time.
    QTest::newRow("a time taken") << "41:32" << -1;
    QTest::newRow("a fraction of a second") << "18:05:30.9" << -1;
    QTest::newRow("a blank inside a field") << "1 8:05:30" << -1;
    QTest::newRow("dots") << "18.05.30" << -1;
    QTest::newRow("digits alone") << "180530" << -1;
    QTest::newRow("four fields") << "18:05:30:00" << -1;
    QTest::newRow("empty field") << "18::30" << -1;
    QTest::newRow("three digits") << "018:05:30" << -1;
    QTest::newRow("sign") << "-1:00:00" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestTimeTexts::readCellTime()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QCOMPARE(core::readCellTime(text).value_or(-1), seconds);
}

void TestTimeTexts::timeTaken_data()
{
    // The start and finish are time-of-day texts, and the time taken is minutes:seconds, with
    // minutes not capped at 59 and seconds padded to two digits.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("finish");
    QTest::addColumn<QString>("taken");

    // 18:47:02 - 18:05:30 = 41 min 32 s.
    QTest::newRow("41:32") << "18:05:30"
                           << "18:47:02"
                           << "41:32";
    // 1 h 15 min 5 s gives 75:05, because hours are folded into the minutes.
    QTest::newRow("over an hour") << "09:00:00"
                                  << "10:15:05"
                                  << "75:05";
    QTest::newRow("seconds only") << "18:00:00"
                                  << "18:00:07"
                                  << "0:07";
    QTest::newRow("same time") << "18:00:00"
                               << "18:00:00"
                               << "0:00";
    // A finish less than half a day before the start gives the plain difference, so swapping the
    // pair gives the same 41:32.
    QTest::newRow("finish before start") << "18:47:02"
                                         << "18:05:30"
                                         << "41:32";
    // An empty or unreadable text on either side gives 0:00 instead of an error.
    QTest::newRow("empty finish") << "18:05:30"
                                  << ""
                                  << "0:00";
    QTest::newRow("both empty") << ""
                                << ""
                                << "0:00";
    QTest::newRow("unreadable start") << "dnf"
                                      << "18:05:30"
                                      << "0:00";
    // These texts follow readClockSeconds: blank-padded fields are read, and anything after the
    // eighth character is ignored.
    QTest::newRow("blanks inside fields") << " 9: 0: 0"
                                          << "10:15: 5"
                                          << "75:05";
    QTest::newRow("trailing text ignored") << "18:05:30.9"
                                           << "18:47:02xyz"
                                           << "41:32";
    // A finish more than half a day before the start is taken as the next day: 23:50 to 00:10 is
    // 20 minutes, not 23 h 40 min.
    QTest::newRow("across midnight") << "23:50:00"
                                     << "00:10:00"
                                     << "20:00";
    // 23:59 to 11:58 is 12 h 1 min earlier, more than half a day, so it wraps: 11 h 59 min =
    // 719:00.
    QTest::newRow("across midnight, more than half a day later") << "23:59:00"
                                                                 << "11:58:00"
                                                                 << "719:00";
    QTest::newRow("finish a little earlier: the plain difference") << "18:05:30"
                                                                   << "18:04:30"
                                                                   << "1:00";
    // Exactly half a day earlier does not wrap, so the boundary itself gives the plain 12 h =
    // 720:00.
    QTest::newRow("finish exactly half a day earlier: the plain difference") << "18:00:00"
                                                                             << "06:00:00"
                                                                             << "720:00";
}

void TestTimeTexts::timeTaken()
{
    QFETCH(QString, start);
    QFETCH(QString, finish);
    QFETCH(QString, taken);
    QCOMPARE(core::TimeTaken(start, finish), taken);
}

// A difference of m minutes and s seconds gives exactly m:ss, wherever in the day it lies,
// midnight included.
void TestTimeTexts::timeTakenKeepsEverySecond()
{
    // The start values cover midnight, the end of the first hour, the late morning, the early
    // evening and 86399 - 3600 = 82799. From 82799, adding up to 14399 s runs past 86399, so those
    // finishes fall after midnight.
    for (int start : {0, 3599, 36000 + 59, 64800 + 1, 71999, 86399 - 3600}) {
        // A step of 7 s, which shares no factor with 60, lets the seconds field take every value
        // from 0 to 59. Differences stay under 4 h, well below the half-day wrap, so the true
        // difference is always the expected one.
        for (int difference = 0; difference < 4 * 3600; difference += 7) {
            // For example, a difference of 3605 s is expected as "60:05".
            const QString expected =
                QStringLiteral("%1:%2").arg(difference / 60).arg(difference % 60, 2, 10, QLatin1Char('0'));
            const QString taken =
                core::TimeTaken(core::formatTimeOfDay(start), core::formatTimeOfDay(start + difference));
            // QFAIL stops at the first mismatch and names the start and the difference, so
            // thousands of passing pairs do not each add a QCOMPARE line.
            if (taken != expected)
                QFAIL(qPrintable(QStringLiteral("start %1 + %2 s gave %3").arg(start).arg(difference).arg(taken)));
        }
    }
}

void TestTimeTexts::timeTakenOfATableRow()
{
    core::Grid started = core::makeStartedTable();
    started.setCell(core::EntrantColumn::Start, 1, QStringLiteral("18:05:30"));
    started.setCell(core::EntrantColumn::Finish, 1, QStringLiteral("18:47:02"));
    // This overload reads the Start and Finish cells of the given row of a Grid.
    QCOMPARE(core::TimeTaken(started, 1), QStringLiteral("41:32"));
    // Row 5 was never filled, so its empty cells give 0:00, just as empty texts do in
    // timeTaken_data.
    QCOMPARE(core::TimeTaken(started, 5), QStringLiteral("0:00"));
}

// The tests use no widgets, so no QApplication is created.
QTEST_APPLESS_MAIN(TestTimeTexts)
#include "tst_timetexts.moc"
