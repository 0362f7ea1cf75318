/*
 * Tests that speedCellText formats a speed and pace pair exactly as QString::asprintf with
 * "%4.1f||%4.1f" does. It covers chosen edge values, a broad sweep, and every speed that speedOver
 * gives over a grid of course lengths and times. It also checks that hoursTaken reads
 * "minutes:seconds" exactly as NumberValue of the text before and after the colon, divided by 60
 * and 3600. The cases target rounding: exact binary halves round away from zero, while decimals
 * such as 0.05 round by which side of the half their stored binary value lies.
 */
#include "engine/core/Speed.h"
#include "engine/core/TextHelpers.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

class TestSpeed : public QObject
{
    Q_OBJECT

private slots:
    void speedCellText_data();
    void speedCellText();
    void speedCellTextAsQtFormatsIt();
    void hoursTaken_data();
    void hoursTaken();
};

namespace {

// The Finished table's speeds were formatted by QString::asprintf, which the saved files keep.
QString formattedByQt(const core::Speed &speed)
{
    return QString::asprintf("%4.1f||%4.1f", speed.kmPerHour, speed.minutesPerKm);
}

// Copies the double's bits into an integer so two values compare exactly, since QCOMPARE on
// doubles allows a relative tolerance that would hide last-bit differences.
quint64 bitsOf(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void TestSpeed::speedCellText_data()
{
    QTest::addColumn<double>("kmPerHour");
    QTest::addColumn<double>("minutesPerKm");
    QTest::addColumn<QString>("text");

    QTest::newRow("a finisher") << 7.5105 << 7.9888 << " 7.5|| 8.0";
    QTest::newRow("zero") << 0.0 << 0.0 << " 0.0|| 0.0";
    // 0.25 and 12.75 are exact in binary and sit on the half, so they round up. 0.05 and 0.45 are
    // stored slightly above their decimal value and 0.15 and 9.95 slightly below, which decides
    // their rounding.
    QTest::newRow("exact quarters round away from zero") << 0.25 << 12.75 << " 0.3||12.8";
    QTest::newRow("exact quarter above a thousand") << 123456.25 << 2.25 << "123456.3|| 2.3";
    QTest::newRow("0.05 lies above the half") << 0.05 << 0.45 << " 0.1|| 0.5";
    QTest::newRow("0.15 lies below the half") << 0.15 << 9.95 << " 0.1|| 9.9";
    // The width of 4 is a minimum that only pads; longer results widen the cell, as here and for
    // the very large and infinite rows.
    QTest::newRow("rounding up adds a digit") << 99.95 << 999.95 << "100.0||1000.0";
    QTest::newRow("just below 0.05") << 0.0390625 << 0.0625 << " 0.0|| 0.1";
    QTest::newRow("tiny") << 1e-300 << 5e-324 << " 0.0|| 0.0";
    QTest::newRow("largest exact integer") << 9007199254740991.0 << 1.0 << "9007199254740991.0|| 1.0";
    QTest::newRow("two to the 53rd") << 9007199254740992.0 << 0.96875 << "9007199254740992.0|| 1.0";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0 << " inf|| 0.0";
}

void TestSpeed::speedCellText()
{
    QFETCH(double, kmPerHour);
    QFETCH(double, minutesPerKm);
    QFETCH(QString, text);
    QCOMPARE(core::speedCellText({kmPerHour, minutesPerKm}), text);
}

// Every speed and pace a course and a time can give, exact halves and values just beside them
// included, shows as QString::asprintf showed it.
void TestSpeed::speedCellTextAsQtFormatsIt()
{
    QList<double> values;
    // Quarters are exact halves at one decimal, twentieths are the values ending in 5 at the
    // second decimal, and the nextafter pairs sit one step below and one step above each
    // twentieth.
    for (int k = 0; k <= 40000; ++k) {
        values << k / 4.0 << k / 20.0 << k / 100.0;
        values << std::nextafter(k / 20.0, 0.0) << std::nextafter(k / 20.0, 1e9);
    }
    // The fixed seed gives the same values on every run, so a failure can be repeated. Magnitudes
    // run from 10^-3 to 10^16, because bounded excludes its upper limit.
    QRandomGenerator random(20261214);
    for (int k = 0; k < 100000; ++k)
        values << random.generateDouble() * std::pow(10.0, random.bounded(-3, 17));
    for (double value : values) {
        const core::Speed speed{value, value / 3};
        QCOMPARE(core::speedCellText(speed), formattedByQt(speed));
    }
    // Course lengths from 0.1 to 29.9 km in steps of 0.7 km, and times from 1 s to 4 h in steps of
    // 13 s, written as minutes and two-digit seconds (75 s gives "1:15"). speedOver must return a
    // speed for each.
    for (int tenthKm = 1; tenthKm <= 300; tenthKm += 7)
        for (int seconds = 1; seconds <= 4 * 3600; seconds += 13) {
            const QString time = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
            const std::optional<core::Speed> speed = core::speedOver(tenthKm / 10.0, core::hoursTaken(time));
            QVERIFY(speed);
            QCOMPARE(core::speedCellText(*speed), formattedByQt(*speed));
        }
}

void TestSpeed::hoursTaken_data()
{
    QTest::addColumn<QString>("time");

    // The rows cover blanks, signs, extra colons, decimal marks, other digit scripts and letters.
    // The test fixes no reading for them, only that hoursTaken and the formula agree bit for bit.
    QTest::newRow("minutes and seconds") << "41:32";
    QTest::newRow("no time") << "";
    QTest::newRow("no colon") << "9999";
    QTest::newRow("zero") << "0:00";
    QTest::newRow("leading zeros") << "00041:032";
    QTest::newRow("fifteen digits") << "123456789012345:59";
    QTest::newRow("sixteen digits") << "1234567890123456:00";
    QTest::newRow("a blank before") << " 41:32";
    QTest::newRow("a blank after") << "41:32 ";
    QTest::newRow("a blank inside") << "4 1:3 2";
    QTest::newRow("hours too") << "1:02:03";
    QTest::newRow("signs") << "+41:-32";
    QTest::newRow("dollar") << "$41:32";
    QTest::newRow("decimal point") << "41.5:30.25";
    QTest::newRow("decimal comma") << "41,5:30";
    QTest::newRow("colon alone") << ":";
    QTest::newRow("minutes alone") << "41:";
    QTest::newRow("seconds alone") << ":32";
    QTest::newRow("other digits") << QStringLiteral("\u0664\u0661:\u0663\u0662");
    QTest::newRow("letters") << "ab:cd";
}

// The minutes and seconds read as NumberValue reads each number, as the speeds always read them.
void TestSpeed::hoursTaken()
{
    QFETCH(QString, time);
    const double read = core::NumberValue(core::TextBefore(QStringLiteral(":"), time)) / 60 +
                        core::NumberValue(core::TextAfter(QStringLiteral(":"), time)) / 3600;
    QCOMPARE(bitsOf(core::hoursTaken(time)), bitsOf(read));
}

QTEST_APPLESS_MAIN(TestSpeed)

#include "tst_speed.moc"
