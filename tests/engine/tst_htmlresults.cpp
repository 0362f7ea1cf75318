/*
 * Checks the HTML results page built from a hand-over's results table by writing each page to a
 * temporary file and having a Python checker parse it into a JSON summary of its tables, links,
 * description, style rules, media and element balance. initTestCase builds and parses one sample
 * event page once into m_sample, and most data-driven tests look up one key of that summary. Tests
 * that need other input build their own hand-over and parse that page instead. The save tests
 * first fill a ResultsState with BuildOutputs, then queue ScriptedPrompter answers before each
 * call to saveWebPage.
 */
#include "CompiledRows.h"
#include "FailingDevices.h"
#include "FileBytes.h"
#include "ScriptedPrompter.h"
#include "engine/core/Event.h"
#include "engine/results/Compilation.h"
#include "engine/results/HtmlResults.h"
#include "engine/results/ResultCommands.h"
#include "engine/results/ResultFiles.h"

#include <QBuffer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The page of a hand-over's results table as it stands, ranked on a copy as SAVE HTML ranks it.
QString pageOf(results::ResultsHandOver handOver)
{
    return results::htmlResultsPage(results::rankResults(handOver));
}

// What a real HTML parser makes of a page: the JSON summary of tests/tools/html_check.py.
QJsonObject parsedPage(const QString &page)
{
    // The temporary directory, and the page file in it, is removed when this function returns,
    // after the checker has finished reading it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QFile file(path);
    // Any failure returns an empty object; initTestCase rejects an empty sample, and in other
    // tests the missing keys make later comparisons fail.
    if (!file.open(QIODevice::WriteOnly) || !results::writeHtmlPage(page, file))
        return {};
    // Closing flushes the bytes to disk before a separate process opens the file.
    file.close();
    QProcess checker;
    // The interpreter and the checker script are the paths given by the PYTHON3 and HTML_CHECK
    // macros.
    checker.start(QStringLiteral(PYTHON3), {QStringLiteral(HTML_CHECK), path});
    // -1 waits with no time limit, so a hung checker hangs the test.
    checker.waitForFinished(-1);
    // A crash or a nonzero exit logs the checker's error output and yields an empty object.
    if (checker.exitStatus() != QProcess::NormalExit || checker.exitCode() != 0) {
        qWarning().noquote() << checker.readAllStandardError();
        return {};
    }
    // Output that is not a JSON object also yields an empty object.
    return QJsonDocument::fromJson(checker.readAllStandardOutput()).object();
}

// Turns a JSON array's elements into strings; a non-string element becomes an empty string, and a
// value that is not an array gives an empty list.
QStringList texts(const QJsonValue &array)
{
    QStringList list;
    for (const QJsonValue &value : array.toArray())
        list << value.toString();
    return list;
}

// A table's rows of its body, or of its head, each as its cell texts joined by " | ".
QStringList rowTexts(const QJsonValue &table, QLatin1String part = QLatin1String("rows"))
{
    QStringList rows;
    // A missing part gives no rows, so a table without a head compares as an empty list.
    for (const QJsonValue &row : table[part].toArray())
        rows << texts(row).join(QStringLiteral(" | "));
    return rows;
}

// The value a page's style sheet gives a property for a selector, under the given media (empty:
// for every medium); empty when no rule gives it.
QString styleValue(const QJsonObject &page, const QString &media, const QString &selector, const QString &property)
{
    // Every matching rule is visited in order, so a later rule overrides an earlier one, as in a
    // cascade. toString(value) keeps the earlier value when a rule leaves the property out: if one
    // td.speed rule gives nowrap and a later one gives only display, the result is still nowrap.
    QString value;
    // The media must match the checker's text exactly, so an empty media matches only rules
    // outside any media block.
    for (const QJsonValue &rule : page.value(QLatin1String("rules")).toArray())
        if (rule[QLatin1String("media")].toString() == media && rule[QLatin1String("selector")].toString() == selector)
            value = rule[QLatin1String("declarations")][property].toString(value);
    return value;
}

// Text with markup characters, quotes and non-ASCII letters, used to test escaping in the title,
// heading and description.
core::EventDetails sampleDetails()
{
    core::EventDetails details;
    details.eventName = QStringLiteral("Rock & Roll <Night> O'Hara \"Sprint\"");
    details.map = QStringLiteral("Łódź Park – 東京");
    details.date = QDate(2014, 11, 28);
    details.organiser = QStringLiteral("Zoë O'Neil");
    details.setter = QStringLiteral("Rob Kerr");
    // The empty club is expected to be left out of the description, which leaves five items.
    details.club = QString();
    details.comments = QStringList{QStringLiteral("Dry & sunny"), QStringLiteral("Map 1:7500 <new>")};
    return details;
}

// The hand-over of a small event: ties, a runner who did not finish, a missing punch, awkward
// names, a course without anyone and a course without a length.
results::ResultsHandOver sampleHandOver(const QString &dataFolder)
{
    results::ResultsHandOver handOver;
    // The save tests expect the proposed file name to be this root followed by RESULTS.HTML.
    handOver.fileRoot = QStringLiteral("Rivers20142811");
    handOver.dataFolder = dataFolder;
    handOver.eventDate = QDate(2014, 11, 28);
    // Each course is name, length, controls, climb. Medium has no runners, and " Short" has a
    // leading space and no length, so its heading has no km and its rows have no speed.
    handOver.CourseList = {{QStringLiteral("Long"), QStringLiteral("5.5"), QStringLiteral("18"), QStringLiteral("120")},
                           {QStringLiteral("Medium"), QStringLiteral("4"), QStringLiteral("14"), QString()},
                           {QStringLiteral(" Short"), QString(), QStringLiteral("10"), QString()}};
    const core::EventDetails details = sampleDetails();
    handOver.eventHeader = results::eventHeaderFields(details);

    // Each row is surname, first name, time, course, club. The expected tables show 9999 listed as
    // dnf, Sprint (not in the course list) getting no table, and Smith and O'Neil tied on 31.05.
    const QList<QStringList> rows{
        {"Smith", "John", "31.05", "Long", "R&B"},
        {"Jones", "Ann", "30.10", "Long", "BOK"},
        {"山田", "太郎", "9999", "Long", "東京"},
        {"O'Neil", "Zoë", "31.05", "Long", "XXTT"},
        {"Wójcik-Łukasiewicz", "Zażółć", "32.00", "Long", "ŁKO"},
        {"Black & <White>", "\"Jo\"", "33.40", "Long", "- -"},
        {"Grey", "Cy", "34.00", "Long", "TT"},
        {"Ng", "Al", "20.00", "Short", "- -"},
        {"Nakamura", "Mei", "22.15", "Short", ""},
        {"Lost", "Sam", "15.00", "Sprint", "TT"},
    };
    // Sorting against the course list gives each course's runners in order. The loop below starts
    // at row 1, so row 0 is never marked.
    handOver.StList = results::SortResults(compiledTableOf(rows), false, handOver.CourseList);
    // The operator marks Grey's punch card on the Results Table page.
    for (int row = 1; row < handOver.StList.rowCount(); ++row)
        if (handOver.StList.cell(results::ResultColumn::Surname, row) == QLatin1String("Grey"))
            handOver.StList.setCell(results::ResultColumn::Time, row, QStringLiteral("mp"));
    // The hand-over is returned unranked; pageOf ranks its own copy.
    return handOver;
}

// A one-course event of one finisher with the given names, club and course.
QString singleRowPage(const QString &surname, const QString &club, const QString &course)
{
    // The row's course name is also the only listed course, so the finisher lands in that course's
    // table; 5.5 km in 31:05 gives the 10.6 km/h and 5.7 min/km that escaping expects.
    results::ResultsHandOver handOver;
    handOver.CourseList = {{course, QStringLiteral("5.5"), QStringLiteral("18"), QString()}};
    handOver.StList =
        results::SortResults(compiledTableOf({{surname, QStringLiteral("Ann"), QStringLiteral("31.05"), course, club}}),
                             false, handOver.CourseList);
    return pageOf(handOver);
}

} // namespace

// Each slot is one test; each *_data slot supplies the rows that the matching slot reads through
// QFETCH.
class TestHtmlResults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageProperties_data();
    void pageProperties();
    void styleRules_data();
    void styleRules();
    void phoneKeepsPositionTimeAndSpeedOnScreen();
    void padOutcomeLooks_data();
    void padOutcomeLooks();
    void description_data();
    void description();
    void courseTables_data();
    void courseTables();
    void courseLinks();
    void courseHeadingOnThePage_data();
    void courseHeadingOnThePage();
    void sameRanksAsTextReport();
    void escaping_data();
    void escaping();
    void finisherSpeed_data();
    void finisherSpeed();
    void writePage();
    void save_data();
    void save();
    void proposalFollowsSave();

private:
    // The sample page's parsed summary, filled once in initTestCase and read by the later tests.
    QJsonObject m_sample;
};

void TestHtmlResults::initTestCase()
{
    QTemporaryDir dir;
    // The page is built and parsed before dir is removed, so the folder's path only needs to exist
    // while the hand-over is made.
    m_sample = parsedPage(pageOf(sampleHandOver(dir.path())));
    QVERIFY2(!m_sample.isEmpty(), "the checker read no page");
}

void TestHtmlResults::pageProperties_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("json");

    QTest::newRow("UTF-8 bytes") << "utf8"
                                 << "true";
    QTest::newRow("doctype") << "doctype"
                             << "\"DOCTYPE html\"";
    QTest::newRow("charset declared") << "charset"
                                      << "\"utf-8\"";
    QTest::newRow("phone viewport") << "viewport"
                                    << "\"width=device-width, initial-scale=1\"";
    QTest::newRow("title") << "title"
                           << "\"Results: Rock & Roll <Night> O'Hara \\\"Sprint\\\"\"";
    QTest::newRow("heading") << "h1"
                             << "\"Rock & Roll <Night> O'Hara \\\"Sprint\\\"\"";
    QTest::newRow("no script") << "scripts"
                               << "0";
    QTest::newRow("no event handler") << "handlers"
                                      << "[]";
    QTest::newRow("nothing fetched from elsewhere") << "references"
                                                    << "[]";
    QTest::newRow("one style sheet") << "styleElements"
                                     << "1";
    QTest::newRow("narrow screen and print") << "media"
                                             << "[\"(max-width: 40rem)\", \"print\"]";
    QTest::newRow("every element closed") << "unbalanced"
                                          << "[]";
}

void TestHtmlResults::pageProperties()
{
    QFETCH(QString, key);
    QFETCH(QString, json);
    // The expected value is wrapped in brackets so that a bare scalar such as true or 0 parses,
    // since a JSON document must be an array or an object; element 0 is then the value. For
    // example "0" becomes [0], which gives 0.
    const QJsonDocument expected = QJsonDocument::fromJson("[" + json.toUtf8() + "]");
    QVERIFY(!expected.isNull());
    // A key the checker did not report gives an undefined value, which matches no expected row.
    QCOMPARE(m_sample.value(key), expected.array().at(0));
}

void TestHtmlResults::styleRules_data()
{
    QTest::addColumn<QString>("media"); // empty: for every medium
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value"); // empty: not given

    // A long name wraps within its column and makes its row taller: nothing in it may refuse to
    // wrap, or it pushes the time and the speed off a phone's screen.
    QTest::newRow("a name's parts may wrap") << ""
                                             << "td.name span"
                                             << "white-space"
                                             << "";
    QTest::newRow("a name may wrap") << ""
                                     << "td.name"
                                     << "white-space"
                                     << "";
    QTest::newRow("a name breaks between its parts first") << ""
                                                           << "td.name span"
                                                           << "display"
                                                           << "inline-block";
    QTest::newRow("a part wider than the column breaks inside") << ""
                                                                << "td.name"
                                                                << "overflow-wrap"
                                                                << "anywhere";
    QTest::newRow("speed on one line on a wide screen") << ""
                                                        << "td.speed"
                                                        << "white-space"
                                                        << "nowrap";
    // The media text must match the checker's text exactly, "(max-width: 40rem)", for styleValue
    // to find the rule.
    QTest::newRow("club under the name on a narrow screen") << "(max-width: 40rem)"
                                                            << "td.club"
                                                            << "grid-row"
                                                            << "2";
    QTest::newRow("no club heading on a narrow screen") << "(max-width: 40rem)"
                                                        << "th.club"
                                                        << "display"
                                                        << "none";
    QTest::newRow("only min/km on a narrow screen") << "(max-width: 40rem)"
                                                    << ".speed span:first-child"
                                                    << "display"
                                                    << "none";
    QTest::newRow("speed under the time on a narrow screen") << "(max-width: 40rem)"
                                                             << "td.speed"
                                                             << "grid-row"
                                                             << "2";
    QTest::newRow("a slow speed wraps rather than leave the screen") << "(max-width: 40rem)"
                                                                     << "td.speed"
                                                                     << "white-space"
                                                                     << "normal";
    QTest::newRow("the description runs on in a narrow screen's lines") << "(max-width: 40rem)"
                                                                        << "dl.event"
                                                                        << "display"
                                                                        << "block";
    QTest::newRow("each label beside its value") << "(max-width: 40rem)"
                                                 << "dl.event dt"
                                                 << "display"
                                                 << "inline";
    // Links to other tables are useless on paper, so the print rule hides them.
    QTest::newRow("no course links on paper") << "print"
                                              << "nav.courses"
                                              << "display"
                                              << "none";
}

void TestHtmlResults::styleRules()
{
    QFETCH(QString, media);
    QFETCH(QString, selector);
    QFETCH(QString, property);
    QFETCH(QString, value);
    QCOMPARE(styleValue(m_sample, media, selector, property), value);
}

void TestHtmlResults::phoneKeepsPositionTimeAndSpeedOnScreen()
{
    // On a phone each row is a grid of position, name (the club under it) and time (the speed
    // under it). Only the name's column gives way: it may shrink below its longest word, and every
    // other column has a width of its own, so nothing a name holds can push the others off.
    const QString media = QStringLiteral("(max-width: 40rem)");
    QStringList tracks;
    // A track is either a function call kept whole with its inner spaces, or a run of non-spaces.
    // For example "2rem minmax(0, 1fr) 4rem" splits into three tracks.
    const QRegularExpression track(QStringLiteral(R"(\w+\([^)]*\)|\S+)"));
    for (const QRegularExpressionMatch &match :
         track.globalMatch(styleValue(m_sample, media, QStringLiteral("tr"), QStringLiteral("grid-template-columns"))))
        tracks << match.captured();
    QCOMPARE(tracks.size(), 3);
    QCOMPARE(tracks[1], QStringLiteral("minmax(0, 1fr)"));
    // The first and last tracks, position and time, must have fixed rem widths.
    for (const int fixed : {0, 2})
        QVERIFY2(tracks[fixed].endsWith(QLatin1String("rem")), qPrintable(tracks[fixed]));
    // Time and speed share the third column; the speed sits on the second grid row, as styleRules
    // checks.
    QCOMPARE(styleValue(m_sample, media, QStringLiteral(".time"), QStringLiteral("grid-column")), QStringLiteral("3"));
    QCOMPARE(styleValue(m_sample, media, QStringLiteral("td.speed"), QStringLiteral("grid-column")),
             QStringLiteral("3"));
}

void TestHtmlResults::padOutcomeLooks_data()
{
    QTest::addColumn<QString>("property");

    QTest::newRow("background") << "background";
    QTest::newRow("text colour") << "color";
    QTest::newRow("border") << "border";
}

void TestHtmlResults::padOutcomeLooks()
{
    QFETCH(QString, property);
    // The officials' pad shares the page's style sheet: the outcome of a press is as large as the
    // button's text, and a refusal looks like no press that was recorded.
    const QString buttonSize = styleValue(m_sample, {}, QStringLiteral("button.finish"), QStringLiteral("font-size"));
    QVERIFY(!buttonSize.isEmpty());
    QCOMPARE(styleValue(m_sample, {}, QStringLiteral("p.outcome"), QStringLiteral("font-size")), buttonSize);
    const QString refused = styleValue(m_sample, {}, QStringLiteral("p.outcome.refused"), property);
    const QString recorded = styleValue(m_sample, {}, QStringLiteral("p.outcome.recorded"), property);
    QVERIFY(!refused.isEmpty());
    QVERIFY(!recorded.isEmpty());
    // Each of the three properties must differ between the refused and recorded outcomes, so
    // neither can be mistaken for the other by colour or border alone.
    QVERIFY2(refused != recorded, qPrintable(refused));
}

void TestHtmlResults::description_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("value");

    // The event's name is the page's heading; an empty club is left out.
    QTest::newRow("map") << 0 << "Map Name"
                         << "Łódź Park – 東京";
    QTest::newRow("date in words") << 1 << "Event Date"
                                   << "Friday, November 28th, 2014";
    QTest::newRow("organiser") << 2 << "Organizer"
                               << "Zoë O'Neil";
    QTest::newRow("setter") << 3 << "Course Setter"
                            << "Rob Kerr";
    QTest::newRow("comments on their lines") << 4 << "Comments"
                                             << "Dry & sunny\nMap 1:7500 <new>";
}

void TestHtmlResults::description()
{
    QFETCH(int, item);
    QFETCH(QString, label);
    QFETCH(QString, value);
    const QJsonArray items = m_sample.value(QLatin1String("description")).toArray();
    // Five items (map, date, organiser, setter, comments): the event name is the heading, and the
    // empty club gives no item.
    QCOMPARE(items.size(), 5);
    // Each item reads as its label text followed by its value text; the two comments are on
    // separate lines.
    QCOMPARE(texts(items.at(item)), (QStringList{label, value}));
}

void TestHtmlResults::courseTables_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");

    // Times in minutes and seconds, as a reader expects them on a web page.
    QTest::newRow("ties, missing punch, did not finish")
        << 0 << "Long, 5.5 km, 18 controls, 120 climb"
        << QStringList{"1 | Ann Jones | BOK | 30:10 | 10.9 km/h 5.5 min/km",
                       "2 | John Smith | R&B | 31:05 | 10.6 km/h 5.7 min/km",
                       "2 | Zoë O'Neil | XXTT | 31:05 | 10.6 km/h 5.7 min/km",
                       "3 | Zażółć Wójcik-Łukasiewicz | ŁKO | 32:00 | 10.3 km/h 5.8 min/km",
                       "4 | \"Jo\" Black & <White> | - - | 33:40 | 9.8 km/h 6.1 min/km",
                       " | Cy Grey | TT | mp | ",
                       " | 太郎 山田 | 東京 | dnf | "};
    // A course without anyone still gets a table, whose single row reads "No results". Length 4 is
    // shown as 4.0 km, and the empty climb is left out of the heading.
    QTest::newRow("course without anyone") << 1 << "Medium, 4.0 km, 14 controls" << QStringList{"No results"};
    // Without a length there is no km in the heading and the speed cell is empty; Mei's empty club
    // gives an empty cell.
    QTest::newRow("course without a length")
        << 2 << "Short, 10 controls" << QStringList{"1 | Al Ng | - - | 20:00 | ", "2 | Mei Nakamura |  | 22:15 | "};
}

void TestHtmlResults::courseTables()
{
    QFETCH(int, table);
    QFETCH(QString, heading);
    QFETCH(QStringList, rows);
    // One table per listed course, in the course list's order; the unlisted Sprint has none. The
    // course's heading is a row of the table's head, so a printed page that continues the course
    // repeats it above the column headings.
    const QJsonArray tables = m_sample.value(QLatin1String("tables")).toArray();
    // Three tables, one per listed course; the Sprint runner appears in none.
    QCOMPARE(tables.size(), 3);
    const QJsonValue shown = tables.at(table);
    // The head holds two rows: the course heading, then the column headings.
    QCOMPARE(rowTexts(shown, QLatin1String("head")), (QStringList{heading, "Pos | Name | Club | Time | Speed"}));
    QCOMPARE(rowTexts(shown), rows);
}

void TestHtmlResults::courseLinks()
{
    // A row of links at the top, one to each course's table, in the course list's order, even to
    // a course without anyone; each leads to a table that is there.
    const QJsonArray links = m_sample.value(QLatin1String("links")).toArray();
    QStringList hrefs;
    QStringList names;
    for (const QJsonValue &link : links) {
        // Each link is reported as a pair: element 0 is its href, element 1 its text.
        hrefs << link[0].toString();
        names << link[1].toString();
    }
    QCOMPARE(names, (QStringList{"Long", "Medium", "Short"}));
    QStringList tableIds;
    for (const QJsonValue &table : m_sample.value(QLatin1String("tables")).toArray())
        tableIds << u'#' + table[QLatin1String("id")].toString();
    QCOMPARE(hrefs, tableIds);
    // The checker's list of ids holds exactly as many entries as there are tables.
    QCOMPARE(m_sample.value(QLatin1String("ids")).toArray().size(), tableIds.size());

    QTemporaryDir dir;
    // Position checks work on the raw markup, which is built again because the parsed summary is
    // compared only by content.
    const QString page = pageOf(sampleHandOver(dir.path()));
    const qsizetype row = page.indexOf(QLatin1String("<nav class=\"courses\""));
    // If the nav is missing, indexOf gives -1 and this check fails.
    QVERIFY(row > page.indexOf(QLatin1String("</h1>")));
    // The links must sit between the heading and the event description list.
    QVERIFY(row < page.indexOf(QLatin1String("<dl class=\"event\">")));
}

void TestHtmlResults::courseHeadingOnThePage_data()
{
    QTest::addColumn<QStringList>("course"); // name, length, controls, climb
    QTest::addColumn<QString>("heading");

    QTest::newRow("spaced") << QStringList{"Black", "8.4", "22", ""} << "Black, 8.4 km, 22 controls";
    QTest::newRow("with climb") << QStringList{"Long", "5.5", "18", "120"} << "Long, 5.5 km, 18 controls, 120 climb";
    QTest::newRow("whole km") << QStringList{"Medium", "4", "14", ""} << "Medium, 4.0 km, 14 controls";
    // The name is trimmed, and the empty length is left out of the heading along with its km.
    QTest::newRow("no length") << QStringList{" Short ", "", "10", ""} << "Short, 10 controls";
    // A length that is not a number is dropped like an empty one, but a control count of 0 is
    // still shown.
    QTest::newRow("length not a number") << QStringList{"Sprint", "far", "0", ""} << "Sprint, 0 controls";
}

void TestHtmlResults::courseHeadingOnThePage()
{
    QFETCH(QStringList, course);
    QFETCH(QString, heading);
    results::ResultsHandOver handOver;
    // The hand-over has no runners, so only the table's head is checked.
    handOver.CourseList = {{course[0], course[1], course[2], course[3]}};
    const QJsonObject page = parsedPage(pageOf(handOver));
    // value(0) gives an empty string when there is no table or head row, so the comparison fails
    // instead of crashing.
    QCOMPARE(rowTexts(page.value(QLatin1String("tables")).toArray().at(0), QLatin1String("head")).value(0), heading);
}

void TestHtmlResults::sameRanksAsTextReport()
{
    // After a build, the page and the text report agree on every participant's place and time.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    results::ResultsState state;
    state.take(sampleHandOver(dir.path()));
    // BuildOutputs fills state.report, the text report whose places are compared with the page's.
    results::BuildOutputs(state, prompter);
    const QJsonObject page = parsedPage(pageOf(state.handOver));

    QStringList fromReport;
    for (const QString &line : std::as_const(state.report)) {
        const QStringList fields = line.split(u'\t');
        // Only report lines with exactly four tab-separated fields are taken, using place, name
        // and time. The time's '.' becomes ':' to match the page, so "31.05" becomes "31:05".
        if (fields.size() == 4)
            fromReport << fields[0] + u'|' + fields[1].trimmed() + u'|' + QString(fields[3]).replace(u'.', u':');
    }
    QStringList fromPage;
    for (const QJsonValue &table : page.value(QLatin1String("tables")).toArray())
        for (const QJsonValue &row : table[QLatin1String("rows")].toArray()) {
            const QStringList cells = texts(row);
            // The Medium "No results" row has one cell and is dropped. Every other row counts,
            // including mp and dnf, giving 7 Long plus 2 Short.
            if (cells.size() == 5)
                fromPage << cells[0] + u'|' + cells[1] + u'|' + cells[3];
        }
    QCOMPARE(fromPage.size(), 9);
    // The order must match as well, course by course.
    QCOMPARE(fromPage, fromReport);
}

void TestHtmlResults::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("ampersand") << "R&D"
                               << "R&D";
    QTest::newRow("markup") << "<script>alert(1)</script>"
                            << "<script>alert(1)</script>";
    QTest::newRow("quotes and apostrophe") << "\"Jo\" O'Neil"
                                           << "\"Jo\" O'Neil";
    // Entity text appears literally, so the page escapes '&' instead of passing entities through.
    QTest::newRow("an entity as text") << "&amp; &lt;"
                                       << "&amp; &lt;";
    QTest::newRow("Polish") << "Zażółć gęślą jaźń"
                            << "Zażółć gęślą jaźń";
    QTest::newRow("Japanese") << "山田 太郎"
                              << "山田 太郎";
    QTest::newRow("beyond the basic plane") << "Fox 🦊"
                                            << "Fox 🦊";
    // The parsed text shows a tab and a line break each as a single space.
    QTest::newRow("tab and line break") << "A\tB\nC"
                                        << "A B C";
    // The control character is not shown at all.
    QTest::newRow("control character") << QStringLiteral("A\u0001B") << "AB";
}

void TestHtmlResults::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    // The same text as a surname, a club and a course name.
    const QJsonObject page = parsedPage(singleRowPage(text, text, text));
    // Balance and the absence of scripts show that no input text broke out of its element.
    QCOMPARE(page.value(QLatin1String("unbalanced")).toArray(), QJsonArray());
    QCOMPARE(page.value(QLatin1String("scripts")).toInt(), 0);
    const QJsonValue table = page.value(QLatin1String("tables")).toArray().at(0);
    QCOMPARE(rowTexts(table, QLatin1String("head")).value(0), shown + QStringLiteral(", 5.5 km, 18 controls"));
    QCOMPARE(page.value(QLatin1String("links")).toArray().at(0).toArray().at(1).toString(), shown);
    // The name cell is the first name followed by the surname.
    QCOMPARE(rowTexts(table), QStringList{QStringLiteral("1 | Ann %1 | %1 | 31:05 | 10.6 km/h 5.7 min/km").arg(shown)});
}

void TestHtmlResults::finisherSpeed_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("speed"); // "km/h min/km", or empty for none

    QTest::newRow("5.5 km in 31:05") << "5.5"
                                     << "31.05"
                                     << "10.6 5.7";
    // 41:32 is 41.53 min: 5.2 / 41.53 × 60 = 7.5 km/h, and 41.53 / 5.2 = 7.99, which rounds to 8.0
    // min/km.
    QTest::newRow("5.2 km in 41:32") << "5.2"
                                     << "41.32"
                                     << "7.5 8.0";
    QTest::newRow("12 km in an hour") << "12"
                                      << "60.00"
                                      << "12.0 5.0";
    // The part after the point is read as tens of seconds: 9.5 is 9:50, which is 9.83 min, so 5.5
    // / 9.83 × 60 = 33.6 km/h and 9.83 / 5.5 = 1.8 min/km.
    QTest::newRow("typed 9.5 is 9:50") << "5.5"
                                       << "9.5"
                                       << "33.6 1.8";
    QTest::newRow("did not finish") << "5.5"
                                    << "dnf"
                                    << "";
    QTest::newRow("missing punch") << "5.5"
                                   << "mp"
                                   << "";
    // A decimal comma in the length is accepted like a point.
    QTest::newRow("decimal comma") << "5,5"
                                   << "31.05"
                                   << "10.6 5.7";
    QTest::newRow("no length") << ""
                               << "31.05"
                               << "";
    QTest::newRow("length not a number") << "long"
                                         << "31.05"
                                         << "";
    // A zero or negative time gives no speed, like a missing or unreadable length.
    QTest::newRow("zero time") << "5.5"
                               << "0.00"
                               << "";
    QTest::newRow("negative time") << "5.5"
                                   << "-3.00"
                                   << "";
}

void TestHtmlResults::finisherSpeed()
{
    QFETCH(QString, length);
    QFETCH(QString, time);
    QFETCH(QString, speed);
    const std::optional<core::Speed> finisher =
        results::finisherSpeed({QStringLiteral("Long"), length, QStringLiteral("18"), QString()}, time);
    // No speed maps to an empty string; otherwise both figures are printed to one decimal, km/h
    // first.
    QCOMPARE(finisher ? QString::asprintf("%.1f %.1f", finisher->kmPerHour, finisher->minutesPerKm) : QString(), speed);
}

void TestHtmlResults::writePage()
{
    const QString page = pageOf(sampleHandOver(QString()));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(results::writeHtmlPage(page, buffer));
    // The bytes written are exactly the page's UTF-8.
    QCOMPARE(buffer.data(), page.toUtf8());
    // No UTF-8 byte order mark is written before the page.
    QVERIFY(!buffer.data().startsWith("\xEF\xBB\xBF"));

    FailingWriteDevice full(100);
    full.open(QIODevice::WriteOnly);
    // writeHtmlPage must report failure when the device's write fails.
    QVERIFY(!results::writeHtmlPage(page, full));
}

void TestHtmlResults::save_data()
{
    QTest::addColumn<QString>("answer"); // relative to the result-files directory; empty cancels
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("message");

    QTest::newRow("saved") << "web.html"
                           << "web.html"
                           << "File Operation|I|Results HTML Page has been saved as;%1|OK Show_Folder View_Page";
    // A name without an extension gets .HTML appended in capitals.
    QTest::newRow("without extension")
        << "web"
        << "web.HTML"
        << "File Operation|I|Results HTML Page has been saved as;%1|OK Show_Folder View_Page";
    QTest::newRow("cancelled") << ""
                               << ""
                               << "";
    // A folder that does not exist gives an error message, and no file is written.
    QTest::newRow("folder missing") << "missing folder/web.html"
                                    << ""
                                    << "Error!|!|Unable to write to %1;";
}

void TestHtmlResults::save()
{
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(QString, message);
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    results::ResultsState state;
    state.take(sampleHandOver(dir.path()));
    results::BuildOutputs(state, prompter);
    // An empty answer stands for cancelling the save dialog.
    const QString path = answer.isEmpty() ? QString() : dir.filePath(answer);
    prompter.answerSaveFile(path);
    // The success message waits for an answer, so one is queued only when a file is expected.
    if (!written.isEmpty())
        prompter.answerMsgDialog(u'O');
    // saveWebPage returns true only when a file was written.
    QCOMPARE(results::saveWebPage(state, prompter), !written.isEmpty());

    // The last file request is the proposal: it opens in the data folder, on the file root
    // followed by RESULTS.HTML, with the fourth filter (index 3), the HTML one, selected.
    const core::FileDialogRequest &request = prompter.fileRequests().constLast();
    QCOMPARE(request.title, QStringLiteral("Save Output"));
    QCOMPARE(request.directory, dir.path());
    QCOMPARE(QDir::fromNativeSeparators(request.fileName), dir.filePath("Rivers20142811RESULTS.HTML"));
    QCOMPARE(request.filters, results::resultFileFilters());
    QCOMPARE(request.selectedFilter, 3);
    QCOMPARE(request.filters.value(3), QStringLiteral("HTML page (*.HTML *.html)"));

    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    // The directory holds only the saved file, so neither BuildOutputs nor a failed or cancelled
    // save leaves other files there.
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty())
        QCOMPARE(readBytes(dir.filePath(written)), pageOf(state.handOver).toUtf8());

    const QStringList shown = prompter.messageTexts();
    if (message.isEmpty()) {
        QCOMPARE(shown, QStringList());
    } else {
        QCOMPARE(shown.size(), 1);
        const QString target = QDir::toNativeSeparators(written.isEmpty() ? path : dir.filePath(written));
        // Only the start of the message is compared, with the path in native separators.
        QVERIFY2(shown[0].startsWith(message.arg(target)), qPrintable(shown[0]));
    }
    // The page sets neither saved flag.
    QVERIFY(!state.saved.text);
    QVERIFY(!state.saved.si);
}

void TestHtmlResults::proposalFollowsSave()
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    results::ResultsState state;
    state.take(sampleHandOver(dir.path()));
    results::BuildOutputs(state, prompter);
    const QString chosen = dir.filePath(QStringLiteral("club site.html"));
    prompter.answerSaveFile(chosen);
    prompter.answerMsgDialog(u'O');
    QVERIFY(results::saveWebPage(state, prompter));
    // After a successful save, the next proposal is the path just chosen.
    prompter.answerSaveFile(QString());
    QVERIFY(!results::saveWebPage(state, prompter));
    QCOMPARE(prompter.fileRequests().constLast().fileName, chosen);

    // Building the outputs again brings the proposal back to the default file name.
    results::BuildOutputs(state, prompter);
    prompter.answerSaveFile(QString());
    QVERIFY(!results::saveWebPage(state, prompter));
    QCOMPARE(QDir::fromNativeSeparators(prompter.fileRequests().constLast().fileName),
             dir.filePath("Rivers20142811RESULTS.HTML"));
}

// The tests run without a GUI application, and the moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHtmlResults)
#include "tst_htmlresults.moc"
