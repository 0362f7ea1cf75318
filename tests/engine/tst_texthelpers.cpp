/*
 * Drives the string helpers of core through Qt's data-driven test pattern. Each _data slot
 * declares columns and adds named rows, and the slot of the same name fetches one row at a time
 * and compares the helper's result with the expected column. The rows cover splitting text at a
 * delimiter or between two markers, proper-casing across word breaks and non-ASCII letters,
 * reading numbers and integers from loosely formatted text with a chosen decimal separator and
 * clamping, and zero padding. No application object is needed, so the tests run without one.
 */
#include "engine/core/TextHelpers.h"

#include <QTest>

class TestTextHelpers : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls each _data slot before the slot of the same name and runs that slot once per
    // row it added.
    void textAfterAndBefore_data();
    void textAfterAndBefore();
    void textBetween_data();
    void textBetween();
    void properCase_data();
    void properCase();
    void numberValue_data();
    void numberValue();
    void integerValue_data();
    void integerValue();
    void intOfText_data();
    void intOfText();
    void leadingZeros_data();
    void leadingZeros();
};

// One table serves both TextAfter and TextBefore, so every row states both halves around the first
// match of the delimiter.
void TestTextHelpers::textAfterAndBefore_data()
{
    QTest::addColumn<QString>("delimiter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("before");

    QTest::newRow("key=value") << "="
                               << "Map1=Riverside Park"
                               << "Riverside Park"
                               << "Map1";
    // Only the first '=' splits the text: the rest, including further delimiters, stays in the
    // after part.
    QTest::newRow("first occurrence only") << "="
                                           << "Orgs1=A=B"
                                           << "A=B"
                                           << "Orgs1";
    // A delimiter at the very end gives an empty after part but still a before part, unlike the
    // absent case, where both halves are empty.
    QTest::newRow("empty value") << "="
                                 << "Sett3="
                                 << ""
                                 << "Sett3";
    // When the delimiter is not found, both results are empty rather than the whole text.
    QTest::newRow("absent") << "="
                            << "no delimiter"
                            << ""
                            << "";
    // With a two-character delimiter, '12.0||5.0' splits into '12.0' and '5.0', so the whole
    // delimiter length is skipped and not just its first character.
    QTest::newRow("longer delimiter") << "||"
                                      << "12.0||5.0"
                                      << "5.0"
                                      << "12.0";
    // The closing bracket stays in the after part; TextAfter does not look for a matching close.
    QTest::newRow("group number") << "("
                                  << "2(3)"
                                  << "3)"
                                  << "2";
    QTest::newRow("empty text") << "="
                                << ""
                                << ""
                                << "";
    // An empty delimiter counts as not found and gives empty halves rather than a split at the
    // start.
    QTest::newRow("empty delimiter") << ""
                                     << "abc"
                                     << ""
                                     << "";
}

void TestTextHelpers::textAfterAndBefore()
{
    QFETCH(QString, delimiter);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(QString, before);
    QCOMPARE(core::TextAfter(delimiter, text), after);
    QCOMPARE(core::TextBefore(delimiter, text), before);
}

// TextBetween uses the first occurrence of the opening marker and the last occurrence of the
// closing one, and returns the text strictly between them, or empty when no such span exists.
void TestTextHelpers::textBetween_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("between");

    QTest::newRow("brackets") << "("
                              << ")"
                              << "Smith (NON) x"
                              << "NON";
    // In 'a(b)c)d' the last ')' ends the span, so the inner ')' is kept and the result is 'b)c'.
    QTest::newRow("last occurrence of last") << "("
                                             << ")"
                                             << "a(b)c)d"
                                             << "b)c";
    QTest::newRow("tags") << "<Name>"
                          << "</Name>"
                          << "<Name>Bob</Name>"
                          << "Bob";
    QTest::newRow("nothing between") << "("
                                     << ")"
                                     << "()"
                                     << "";
    // The only ')' lies before the only '(', so there is no forward span and the result is empty.
    QTest::newRow("last before first") << "("
                                       << ")"
                                       << "a)b(c"
                                       << "";
    // A missing marker on either side gives empty text, never the rest of the string.
    QTest::newRow("first missing") << "<"
                                   << ">"
                                   << "a>b"
                                   << "";
    QTest::newRow("last missing") << "<"
                                  << ">"
                                  << "a<b"
                                  << "";
    // The closing marker 'b' occurs only inside the opening marker 'ab'. That does not count as a
    // closing match, so the result is empty.
    QTest::newRow("overlapping markers") << "ab"
                                         << "b"
                                         << "ab"
                                         << "";
}

void TestTextHelpers::textBetween()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, text);
    QFETCH(QString, between);
    QCOMPARE(core::TextBetween(first, last, text), between);
}

// ProperCase raises the first letter and each letter after a break character and lowers the
// others. An apostrophe is not a break but '*' is, so 'o'brien' gives 'O'brien' while 'o*brien'
// gives 'O*Brien'.
void TestTextHelpers::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("proper");

    QTest::newRow("apostrophe is no break") << "o'brien"
                                            << "O'brien";
    QTest::newRow("apostrophe carried as *") << "o*brien"
                                             << "O*Brien";
    QTest::newRow("hyphen and blanks") << "mary-jane van der berg"
                                       << "Mary-Jane Van Der Berg";
    QTest::newRow("upper case lowered") << "LONG COURSE"
                                        << "Long Course";
    QTest::newRow("course letter") << "medium-a"
                                   << "Medium-A";
    QTest::newRow("brackets") << "smith (jnr)"
                              << "Smith (Jnr)";
    // Each punctuation mark in this row is expected to act as a word break, so the letter after it
    // is raised.
    QTest::newRow("every break") << "a.b/c:d[e]f\\g$h*i,j\"k)l"
                                 << "A.B/C:D[E]F\\G$H*I,J\"K)L";
    // The word starts with a digit, so 'n' is not a word start and stays lower: '2nd' is
    // unchanged.
    QTest::newRow("digits and letters") << "2nd course"
                                        << "2nd Course";
    QTest::newRow("empty") << ""
                           << "";
    // Accented letters follow the same rule: 'é' is raised and 'ÜRR' is lowered.
    QTest::newRow("latin-1 letters") << QString::fromUtf8("élodie DÜRR") << QString::fromUtf8("Élodie Dürr");
    QTest::newRow("windows-1252 letter") << QString::fromUtf8("šime") << QString::fromUtf8("Šime");
    // For ł, Ł and µ the rows expect the letter to be left as it is, whether upper or lower, while
    // the later letters of the word are still lowered.
    QTest::newRow("outside the code page kept") << QString::fromUtf8("łukasz") << QString::fromUtf8("łukasz");
    QTest::newRow("outside the code page, rest lowered") << QString::fromUtf8("ŁUKASZ") << QString::fromUtf8("Łukasz");
    QTest::newRow("upper case outside the page") << QString::fromUtf8("µm") << QString::fromUtf8("µm");
}

void TestTextHelpers::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, proper);
    QCOMPARE(core::ProperCase(text), proper);
}

// NumberValue reads a leading number with the given decimal separator. The other one of '.' and
// ',' is skipped as a thousands separator and a leading '$' is dropped. The first character that
// cannot continue the number ends it.
void TestTextHelpers::numberValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::addColumn<double>("value");

    const QChar point = u'.';
    const QChar comma = u',';
    QTest::newRow("decimal") << "12.5" << point << 12.5;
    QTest::newRow("dollar and thousands") << "$1,234.50" << point << 1234.5;
    QTest::newRow("leading blanks and plus") << "  +7" << point << 7.0;
    // Blanks and plus signs may be mixed and repeated before the number here, unlike IntOfText,
    // where a second '+' gives 0.
    QTest::newRow("blanks and plus mixed") << " + +7" << point << 7.0;
    QTest::newRow("negative") << "-3.25" << point << -3.25;
    QTest::newRow("leading point") << ".5" << point << 0.5;
    QTest::newRow("negative leading point") << "-.5" << point << -0.5;
    QTest::newRow("cut at blank") << "4.5 km" << point << 4.5;
    QTest::newRow("cut at letter") << "4.5km" << point << 4.5;
    QTest::newRow("trailing point") << "12." << point << 12.0;
    // A second decimal separator ends the number, so '1.2.3' reads as 1.2.
    QTest::newRow("second point ends the number") << "1.2.3" << point << 1.2;
    // Text with no leading number, empty text and a lone minus all give 0.0 rather than failing.
    QTest::newRow("no number") << "abc" << point << 0.0;
    QTest::newRow("empty") << "" << point << 0.0;
    QTest::newRow("lone minus") << "-" << point << 0.0;
    QTest::newRow("comma separator") << "3,75" << comma << 3.75;
    // With ',' as the decimal separator, '1.234,5' reads the point as thousands and gives 1234.5.
    QTest::newRow("comma separator with thousands") << "1.234,5" << comma << 1234.5;
}

void TestTextHelpers::numberValue()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSeparator);
    QFETCH(double, value);
    // QCOMPARE on doubles uses a fuzzy comparison, so values such as 1.2 need not match bit for
    // bit.
    QCOMPARE(core::NumberValue(text, decimalSeparator), value);
}

// IntegerValue truncates toward zero, so '12.9' gives 12 and '-7.5' gives -7. Reading stops at
// '/', so a date yields its day.
void TestTextHelpers::integerValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("year") << "2014" << 2014;
    QTest::newRow("day of a date") << "28/11/2014" << 28;
    QTest::newRow("fraction dropped") << "12.9" << 12;
    QTest::newRow("negative fraction") << "-7.5" << -7;
    QTest::newRow("leading point") << ".9" << 0;
    QTest::newRow("dollar and thousands") << "$1,500" << 1500;
    QTest::newRow("no number") << "x" << 0;
    QTest::newRow("empty") << "" << 0;
    // Eleven nines exceed the int range and clamp to 2147483647 instead of wrapping.
    QTest::newRow("too large") << "99999999999" << 2147483647;
}

void TestTextHelpers::integerValue()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(core::IntegerValue(text, u'.'), value);
}

// IntOfText is stricter than NumberValue. It skips blanks and at most one '+', removes only the
// first '$' and drops thousands separators. It stops at a letter, blank or decimal point and
// clamps to the range -32768..32767.
void TestTextHelpers::intOfText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::addColumn<int>("value");

    const QChar point = u'.';
    QTest::newRow("plain") << "42" << point << 42;
    QTest::newRow("blanks and one plus") << "  +42" << point << 42;
    // A second '+', a second '$' or a minus after digits make the whole result 0 rather than
    // cutting the text there.
    QTest::newRow("two plus signs") << "++42" << point << 0;
    QTest::newRow("negative") << "-17" << point << -17;
    QTest::newRow("thousands") << "1,234" << point << 1234;
    QTest::newRow("dollar") << "$5" << point << 5;
    QTest::newRow("only the first dollar removed") << "$$5" << point << 0;
    QTest::newRow("cut at blank") << "12 34" << point << 12;
    QTest::newRow("cut at letter") << "12abc" << point << 12;
    QTest::newRow("cut at point") << "12.5" << point << 12;
    QTest::newRow("minus inside") << "5-3" << point << 0;
    QTest::newRow("lone minus") << "-" << point << 0;
    QTest::newRow("empty") << "" << point << 0;
    // 40000 clamps to 32767 and -40000 to -32768. A 23-digit value also clamps instead of
    // overflowing.
    QTest::newRow("upper limit") << "40000" << point << 32767;
    QTest::newRow("lower limit") << "-40000" << point << -32768;
    QTest::newRow("far too large") << "99999999999999999999999" << point << 32767;
    // With ',' as the decimal separator, the '.' is a thousands separator, so '1.234' gives 1234.
    QTest::newRow("comma separator thousands") << "1.234" << QChar(u',') << 1234;
}

void TestTextHelpers::intOfText()
{
    QFETCH(QString, text);
    QFETCH(QChar, decimalSeparator);
    QFETCH(int, value);
    QCOMPARE(core::IntOfText(text, decimalSeparator), value);
}

// LeadingZeros pads the digits with zeros up to the width but never cuts a longer number. The
// minus sign goes before the padding and is not counted, so -5 at width 3 gives '-005'.
void TestTextHelpers::leadingZeros_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");

    QTest::newRow("seconds") << 7 << 2 << "07";
    QTest::newRow("minutes of O-Time") << 5 << 3 << "005";
    QTest::newRow("longer not cut") << 123 << 2 << "123";
    QTest::newRow("zero") << 0 << 2 << "00";
    QTest::newRow("negative") << -5 << 3 << "-005";
    // A width of 0 adds no padding.
    QTest::newRow("no width") << 42 << 0 << "42";
}

void TestTextHelpers::leadingZeros()
{
    QFETCH(int, value);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(core::LeadingZeros(value, width), text);
}

// The moc include below is needed because the Q_OBJECT test class is declared in this .cpp file.
QTEST_APPLESS_MAIN(TestTextHelpers)
#include "tst_texthelpers.moc"
