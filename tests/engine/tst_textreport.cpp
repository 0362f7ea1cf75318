/*
 * Tests the plain-text results report: the long date, the event header, the name column width,
 * course heading lines, participant lines and the whole report built for a small event, plus
 * saving, printing and copying it. The BuiltReport fixture hands a sorted results table and course
 * list to a ResultsState in a temporary data folder, then runs BuildOutputs. A ScriptedPrompter
 * receives every prompt from that build and from later calls. Each test queues the prompter's
 * answers first, then calls the code. It checks the returned value together with the file dialogs,
 * messages, notices, print requests and opened locations that the prompter recorded.
 */
#include "CompiledRows.h"
#include "FileBytes.h"
#include "ScriptedPrompter.h"
#include "engine/core/Event.h"
#include "engine/results/Compilation.h"
#include "engine/results/ResultCommands.h"
#include "engine/results/ResultFiles.h"
#include "engine/results/ResultTexts.h"
#include "engine/results/TextReport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A grouped results table: one course heading, then rows of (pos, first name, surname, club,
// time).
core::Grid groupedTable(const QString &course, const QList<QStringList> &rows)
{
    // The course heading goes in row 1 of the Surname column, so competitor i lands on row 2 + i,
    // and the table needs two rows more than there are competitors.
    core::Grid results = results::makeResultsTable();
    results.setRowCount(2 + int(rows.size()));
    // courseHeadingText takes the competitor count as well as the course name.
    results.setCell(results::ResultColumn::Surname, 1, results::courseHeadingText(course, int(rows.size())));
    for (int i = 0; i < rows.size(); ++i) {
        // Each input row must list pos, first name, surname, club and time in that order; a row
        // with fewer than five entries would index past its end.
        results.setCell(results::ResultColumn::Pos, 2 + i, rows[i][0]);
        results.setCell(results::ResultColumn::FirstName, 2 + i, rows[i][1]);
        results.setCell(results::ResultColumn::Surname, 2 + i, rows[i][2]);
        results.setCell(results::ResultColumn::Club, 2 + i, rows[i][3]);
        results.setCell(results::ResultColumn::Time, 2 + i, rows[i][4]);
    }
    return results;
}

// The results window after a build of a small two-course event.
struct BuiltReport
{
    // The temporary folder is the event's data folder. It is removed with the fixture, so saved
    // files do not outlive a test.
    QTemporaryDir dir;
    // Records notices, messages and dialog requests from the build and from later calls; tests
    // queue its answers before calling code that prompts.
    ScriptedPrompter prompter;
    results::ResultsState state;

    // The whole build runs in the constructor, so each test starts from a finished report with one
    // notice already recorded.
    BuiltReport()
    {
        core::EventDetails details;
        details.eventName = QStringLiteral("Autumn MidWeek Series");
        details.map = QStringLiteral("Riverside Park");
        details.date = QDate(2014, 11, 28);
        details.organiser = QStringLiteral("Alison Thwaite");
        details.setter = QStringLiteral("Rob Kerr");
        details.club = QStringLiteral("Brackenholt Orienteers");
        details.comments = QStringList{QStringLiteral("Dry and sunny")};

        results::ResultsHandOver handOver;
        // The file root and data folder make the default save name, seen later as
        // Rivers20142811TEXTRESULTS.TXT in this folder.
        handOver.fileRoot = QStringLiteral("Rivers20142811");
        handOver.dataFolder = dir.path();
        handOver.eventDate = details.date;
        // Each course gives name, length in km, number of controls and climb. Only Long has a
        // climb, and ' Short' keeps a leading blank that the heading line trims.
        handOver.CourseList = {
            {QStringLiteral("Long"), QStringLiteral("5.5"), QStringLiteral("18"), QStringLiteral("120")},
            {QStringLiteral("Medium"), QStringLiteral("4"), QStringLiteral("14"), QString()},
            {QStringLiteral(" Short"), QStringLiteral("3.3"), QStringLiteral("10"), QString()}};
        handOver.eventHeader = results::eventHeaderFields(details);
        // The rows list surname, first name, time, course and club. Two Long runners share 31.05,
        // one Short runner has no club and no row is on Medium.
        const QList<QStringList> rows{
            {"Smith", "John", "31.05", "Long", "TT"},   {"Jones", "Ann", "30.10", "Long", "BOK"},
            {"Brown", "Lee", "9999", "Long", "- -"},    {"Green", "Sam", "31.05", "Long", "TT"},
            {"Black", "Jo", "32.00", "Long", "MULLET"}, {"White", "Al", "20.00", "Short", "- -"},
            {"Grey", "Cy", "22.15", "Short", ""},
        };
        // The sorted table becomes StList. state.take must receive the hand-over before
        // BuildOutputs reads the state and fills state.report.
        handOver.StList = results::SortResults(compiledTableOf(rows), false, handOver.CourseList);
        state.take(handOver);
        results::BuildOutputs(state, prompter);
    }

    // The report is held as a list of lines. Joining them with '\n' gives the text that the save,
    // print and clipboard tests pass on.
    QString text() const { return state.report.join(u'\n'); }
};

} // namespace

class TestTextReport : public QObject
{
    Q_OBJECT

private slots:
    void longDate_data();
    void longDate();
    void header_data();
    void header();
    void nameColumnWidth();
    void courseHeadingLine_data();
    void courseHeadingLine();
    void participantLine_data();
    void participantLine();
    void wholeReport();
    void save();
    void theSavedMessageOpensWhatIsAskedFor_data();
    void theSavedMessageOpensWhatIsAskedFor();
    void saveCancelled();
    void saveWithoutExtension();
    void saveFails();
    void writeFailsPartWay();
    void print_data();
    void print();
    void copyToClipboard();
};

// The rows cover the day suffixes: 1st, 2nd and 3rd for days ending in 1, 2 and 3, except 11th,
// 12th and 13th, which take 'th', like 4th and 28th.
void TestTextReport::longDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("28th") << QDate(2014, 11, 28) << "Friday, November 28th, 2014";
    QTest::newRow("1st") << QDate(2015, 1, 1) << "Thursday, January 1st, 2015";
    QTest::newRow("2nd") << QDate(2015, 2, 2) << "Monday, February 2nd, 2015";
    QTest::newRow("3rd") << QDate(2015, 3, 3) << "Tuesday, March 3rd, 2015";
    QTest::newRow("4th") << QDate(2015, 4, 4) << "Saturday, April 4th, 2015";
    QTest::newRow("11th") << QDate(2015, 5, 11) << "Monday, May 11th, 2015";
    QTest::newRow("12th") << QDate(2015, 6, 12) << "Friday, June 12th, 2015";
    QTest::newRow("13th") << QDate(2015, 7, 13) << "Monday, July 13th, 2015";
    QTest::newRow("21st") << QDate(2015, 8, 21) << "Friday, August 21st, 2015";
    QTest::newRow("22nd") << QDate(2015, 9, 22) << "Tuesday, September 22nd, 2015";
    QTest::newRow("23rd") << QDate(2015, 10, 23) << "Friday, October 23rd, 2015";
    QTest::newRow("31st") << QDate(2015, 12, 31) << "Thursday, December 31st, 2015";
    QTest::newRow("Sunday") << QDate(2015, 12, 27) << "Sunday, December 27th, 2015";
}

void TestTextReport::longDate()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(results::LongDate(date), text);
}

// Only the comments vary. The first comment shares a line with the 'Comments:' label padded to 14
// columns, and later comments are indented by 14 blanks to line up under it. With no comments, the
// label line still appears with its trailing blanks.
void TestTextReport::header_data()
{
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QStringList>("commentLines");

    QTest::newRow("no comments") << QStringList{} << QStringList{"Comments:     "};
    QTest::newRow("one line") << QStringList{"Dry"} << QStringList{"Comments:     Dry"};
    QTest::newRow("three lines") << QStringList{"Dry and sunny", "Map 1:7500", "Thanks to the helpers"}
                                 << QStringList{"Comments:     Dry and sunny", "              Map 1:7500",
                                                "              Thanks to the helpers"};
}

void TestTextReport::header()
{
    QFETCH(QStringList, comments);
    QFETCH(QStringList, commentLines);

    core::EventDetails details;
    details.eventName = QStringLiteral("Autumn MidWeek Series");
    details.map = QStringLiteral("Riverside Park");
    details.date = QDate(2014, 11, 28);
    details.organiser = QStringLiteral("Alison Thwaite");
    details.setter = QStringLiteral("Rob Kerr");
    details.club = QStringLiteral("Brackenholt Orienteers");
    details.comments = comments;

    const QStringList event{"Event Title:   Autumn MidWeek Series", "Map Name:      Riverside Park",
                            "Event Date:    Friday, November 28th, 2014"};
    const QStringList people{"Organizer:     Alison Thwaite", "Course Setter: Rob Kerr",
                             "Club:          Brackenholt Orienteers"};
    const results::ReportHeader header = results::WriteReportHeader(results::eventHeaderFields(details));
    // The report form puts a one-blank line after the event lines and after the comments and ends
    // with a 53-underscore rule. The file form puts empty lines after the event and people lines
    // and stops at the comments.
    QCOMPARE(header.report, QStringList() << event << " " << people << commentLines << " " << QString(53, u'_'));
    QCOMPARE(header.file, QStringList() << event << "" << people << "" << commentLines);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(results::writeTextLines(header.file, buffer));
    // writeTextLines ends every line, the last included, with CRLF and writes the text as UTF-8.
    QCOMPARE(buffer.data(), (header.file.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// The expected widths are written as sums of measured parts; the first uses the 3-letter first
// name and 17-letter surname of the longest competitor.
void TestTextReport::nameColumnWidth()
{
    core::Grid results = groupedTable(QStringLiteral("Long"), {{"  1", "John", "Smith", "TT", "31.05"},
                                                               {"  2", "Ann", "Featherstonehaugh", "TT", "32.00"}});
    results::ResultsHandOver handOver;
    handOver.CourseList = {{QStringLiteral("Long"), {}, {}, {}}};
    handOver.StList = results;
    // rankResults reads the hand-over, so its CourseList must name the course used in the table's
    // heading.
    QCOMPARE(results::NameColumnWidth(results::rankResults(handOver)), 2 + 3 + 17);
    // A heading longer than any name sets the width.
    handOver.StList.setCell(results::ResultColumn::Surname, 1,
                            results::courseHeadingText(QStringLiteral("Extraordinarily Long"), 2));
    QCOMPARE(results::NameColumnWidth(results::rankResults(handOver)), 2 + 20 + 9);
}

// The length is rounded to one decimal and followed by 'km', and a decimal comma is read as well
// as a point. The climb is appended only when it is not blank; it is read as a number, so 'steep'
// gives 0 and '450m' gives 450. An empty length and empty controls print as 0.0 and 0.
void TestTextReport::courseHeadingLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("climb");
    QTest::addColumn<QString>("line");

    QTest::newRow("with climb") << "Long"
                                << "5.5"
                                << "18"
                                << "120"
                                << "Long,5.5km,18 controls, 120 climb";
    QTest::newRow("without climb") << "Long"
                                   << "5.5"
                                   << "18"
                                   << ""
                                   << "Long,5.5km,18 controls";
    QTest::newRow("blank climb") << "Long"
                                 << "5.5"
                                 << "18"
                                 << "  "
                                 << "Long,5.5km,18 controls";
    QTest::newRow("climb not a number") << "Long"
                                        << "5.5"
                                        << "18"
                                        << "steep"
                                        << "Long,5.5km,18 controls, 0 climb";
    // 3.24 rounds to 3.2 and the blanks around the name are trimmed.
    QTest::newRow("name trimmed") << "  Short "
                                  << "3.24"
                                  << "10"
                                  << ""
                                  << "Short,3.2km,10 controls";
    QTest::newRow("whole km") << "Medium"
                              << "4"
                              << "14"
                              << ""
                              << "Medium,4.0km,14 controls";
    QTest::newRow("empty numbers") << "Sprint"
                                   << ""
                                   << ""
                                   << ""
                                   << "Sprint,0.0km,0 controls";
    QTest::newRow("decimal comma") << "Short"
                                   << "2,5"
                                   << "10"
                                   << ""
                                   << "Short,2.5km,10 controls";
    QTest::newRow("long course") << "Classic"
                                 << "12.76"
                                 << "24"
                                 << "450m"
                                 << "Classic,12.8km,24 controls, 450 climb";
}

void TestTextReport::courseHeadingLine()
{
    QFETCH(QString, name);
    QFETCH(QString, length);
    QFETCH(QString, controls);
    QFETCH(QString, climb);
    QFETCH(QString, line);
    QCOMPARE(results::courseHeadingLine({name, length, controls, climb}), line);
}

// Fields are joined by tabs. The position loses its padding, and the name is padded to the width
// but never cut. The club is right-aligned in four columns, or left longer, and the time comes
// last. Lower-case dnf and mp pass through, a typed time gets two decimals, and 'MP' in capitals
// prints as 0.00.
void TestTextReport::participantLine_data()
{
    QTest::addColumn<QStringList>("row"); // pos, first name, surname, club, time
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("line");

    QTest::newRow("second") << QStringList{"  2", "John", "Smith", "TT", "31.05"} << 14
                            << "2\tJohn Smith    \t  TT\t31.05";
    QTest::newRow("did not finish") << QStringList{"", "John", "Smith", "- -", "dnf"} << 14
                                    << "\tJohn Smith    \t - -\tdnf";
    QTest::newRow("missing punch") << QStringList{"", "John", "Smith", "BOK", "mp"} << 14
                                   << "\tJohn Smith    \t BOK\tmp";
    QTest::newRow("names trimmed") << QStringList{" 10", " John ", " Smith ", "TT", "31.05"} << 14
                                   << "10\tJohn Smith    \t  TT\t31.05";
    QTest::newRow("longer name not cut") << QStringList{"  1", "Johnathan", "Smithers", "TT", "31.05"} << 14
                                         << "1\tJohnathan Smithers\t  TT\t31.05";
    QTest::newRow("longer club not cut") << QStringList{"  1", "John", "Smith", "MULLET", "31.05"} << 14
                                         << "1\tJohn Smith    \tMULLET\t31.05";
    QTest::newRow("no club") << QStringList{"  1", "John", "Smith", "", "31.05"} << 14
                             << "1\tJohn Smith    \t    \t31.05";
    QTest::newRow("typed time gets two decimals")
        << QStringList{"  1", "John", "Smith", "TT", "9.5"} << 14 << "1\tJohn Smith    \t  TT\t9.50";
    QTest::newRow("MP in capitals") << QStringList{"  3", "John", "Smith", "TT", "MP"} << 14
                                    << "3\tJohn Smith    \t  TT\t0.00";
}

void TestTextReport::participantLine()
{
    QFETCH(QStringList, row);
    QFETCH(int, width);
    QFETCH(QString, line);
    const core::Grid results = groupedTable(QStringLiteral("Long"), {row});
    // rankedRow reads row 2, which is the first competitor row in the layout groupedTable makes.
    QCOMPARE(results::participantLine(results::rankedRow(results, 2), width), line);
}

void TestTextReport::wholeReport()
{
    BuiltReport built;
    // The stored report has CRLF endings. Turning them into LF and adding the final newline that
    // join leaves off lets the two be compared byte for byte.
    QByteArray expected = readBytes(QStringLiteral(QUILLFEN_TEST_DATA "/results-report.txt"));
    expected.replace("\r\n", "\n");
    QCOMPARE(built.text().toUtf8() + '\n', expected);
    // The build raises exactly one notice, which says the report is finished.
    QCOMPARE(built.prompter.notices(), QStringList{QStringLiteral("Eventor Result Report Finished")});

    // A second build of the same opening replaces the body; the header stays once.
    results::BuildOutputs(built.state, built.prompter);
    QCOMPARE(built.text().toUtf8() + '\n', expected);
}

// The file already at the chosen path shows that saving overwrites it. What is written is the
// edited text passed in, not state.report, so lines the operator adds are kept.
void TestTextReport::save()
{
    BuiltReport built;
    const QString path = built.dir.filePath(QStringLiteral("chosen.txt"));
    writeBytes(path, "an older report");
    const QString edited = built.text() + QStringLiteral("\nChecked by Ann Lee");
    built.prompter.answerSaveFile(path);
    built.prompter.answerMsgDialog(u'O');
    QVERIFY(results::saveTextReport(built.state, edited, built.prompter));

    // The dialog proposes the data folder and a default name built from the file root.
    // fromNativeSeparators makes the comparison hold where the native separator is a backslash.
    const core::FileDialogRequest &request = built.prompter.fileRequests().constLast();
    QCOMPARE(request.title, QStringLiteral("Save Output"));
    QCOMPARE(request.directory, built.dir.path());
    QCOMPARE(QDir::fromNativeSeparators(request.fileName), built.dir.filePath("Rivers20142811TEXTRESULTS.TXT"));
    QCOMPARE(request.filters, results::resultFileFilters());
    QCOMPARE(request.selectedFilter, 0);

    // Each line is written with a CRLF ending, the last included, in UTF-8.
    QCOMPARE(readBytes(path), (edited.split(u'\n').join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    QCOMPARE(built.prompter.messages().size(), 1);
    QCOMPARE(built.prompter.messages()[0].caption, QStringLiteral("File Operation"));
    QCOMPARE(built.prompter.messages()[0].kind, QStringLiteral("I"));
    QCOMPARE(built.prompter.messages()[0].message,
             QStringLiteral("Result Text File has been saved as;") + QDir::toNativeSeparators(path));
    // The text report offers OK and Show_Folder; a saved web page also offers View_Page, as the
    // next test checks.
    QCOMPARE(built.prompter.messages()[0].buttons, QStringLiteral("OK Show_Folder"));
    // Only the text flag of saved is set by this save; si stays false.
    QVERIFY(built.state.saved.text);
    QVERIFY(!built.state.saved.si);

    // The chosen path is proposed again, until the next build.
    built.prompter.answerSaveFile(QString());
    QVERIFY(!results::saveTextReport(built.state, edited, built.prompter));
    QCOMPARE(built.prompter.fileRequests().constLast().fileName, path);
    results::BuildOutputs(built.state, built.prompter);
    built.prompter.answerSaveFile(QString());
    results::saveTextReport(built.state, edited, built.prompter);
    QCOMPARE(QDir::fromNativeSeparators(built.prompter.fileRequests().constLast().fileName),
             built.dir.filePath("Rivers20142811TEXTRESULTS.TXT"));
}

void TestTextReport::theSavedMessageOpensWhatIsAskedFor_data()
{
    QTest::addColumn<QString>("file"); // "text" or "page"
    QTest::addColumn<QChar>("answer");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("opened"); // "", "folder" or "file"

    // Answers 'O' and ' ' open nothing. 'S' opens the folder that holds the saved file, and 'V',
    // offered only for the web page, opens the saved file itself.
    QTest::newRow("text, OK") << "text" << QChar(u'O') << "OK Show_Folder"
                              << "";
    QTest::newRow("text, Show Folder") << "text" << QChar(u'S') << "OK Show_Folder"
                                       << "folder";
    QTest::newRow("text, closed") << "text" << QChar(u' ') << "OK Show_Folder"
                                  << "";
    QTest::newRow("web page, OK") << "page" << QChar(u'O') << "OK Show_Folder View_Page"
                                  << "";
    QTest::newRow("web page, Show Folder") << "page" << QChar(u'S') << "OK Show_Folder View_Page"
                                           << "folder";
    QTest::newRow("web page, View Page") << "page" << QChar(u'V') << "OK Show_Folder View_Page"
                                         << "file";
}

// Once a results file is saved, the operator may open its folder, and the web page in the
// browser, from the message that says so.
void TestTextReport::theSavedMessageOpensWhatIsAskedFor()
{
    QFETCH(QString, file);
    QFETCH(QChar, answer);
    QFETCH(QString, buttons);
    QFETCH(QString, opened);
    BuiltReport built;
    const QString folder = built.dir.filePath(QStringLiteral("Club site"));
    // The save folder differs from the data folder, so an opened folder must come from the chosen
    // path and not from the event.
    QVERIFY(QDir().mkpath(folder));
    const bool page = file == QLatin1String("page");
    const QString path = QDir(folder).filePath(page ? QStringLiteral("results.html") : QStringLiteral("results.txt"));
    built.prompter.answerSaveFile(path);
    built.prompter.answerMsgDialog(answer);
    QVERIFY(page ? results::saveWebPage(built.state, built.prompter)
                 : results::saveTextReport(built.state, built.text(), built.prompter));
    // allAnswered shows that both queued answers were used: one save dialog and one message.
    QVERIFY(built.prompter.allAnswered());
    QCOMPARE(built.prompter.messages().constLast().buttons, buttons);
    const QStringList expected = opened.isEmpty()                    ? QStringList()
                                 : opened == QLatin1String("folder") ? QStringList{folder}
                                                                     : QStringList{path};
    QCOMPARE(built.prompter.openedLocations(), expected);
}

void TestTextReport::saveCancelled()
{
    BuiltReport built;
    built.prompter.answerSaveFile(QString());
    QVERIFY(!results::saveTextReport(built.state, built.text(), built.prompter));
    QVERIFY(built.prompter.messages().isEmpty());
    QVERIFY(!built.state.saved.text);
    // The build itself leaves the data folder empty, so an empty listing shows that a cancelled
    // save writes nothing.
    QCOMPARE(QDir(built.dir.path()).entryList(QDir::Files), QStringList());
}

void TestTextReport::saveWithoutExtension()
{
    BuiltReport built;
    built.prompter.answerSaveFile(built.dir.filePath(QStringLiteral("results")));
    built.prompter.answerMsgDialog(u'O');
    QVERIFY(results::saveTextReport(built.state, built.text(), built.prompter));
    // A name without an extension gets '.TXT' appended, in capitals.
    QCOMPARE(QDir(built.dir.path()).entryList(QDir::Files), QStringList{"results.TXT"});
}

void TestTextReport::saveFails()
{
    BuiltReport built;
    // The parent folder does not exist, so the file cannot be opened for writing.
    const QString path = built.dir.filePath(QStringLiteral("missing folder/results.txt"));
    built.prompter.answerSaveFile(path);
    QVERIFY(!results::saveTextReport(built.state, built.text(), built.prompter));
    QCOMPARE(built.prompter.messages().size(), 1);
    QCOMPARE(built.prompter.messages()[0].caption, QStringLiteral("Error!"));
    const QString message = built.prompter.messages()[0].message;
    // The error names the path in native form, then ';' and a reason. The size check only proves
    // that some reason text follows the ';'.
    QVERIFY(message.startsWith(QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path) + u';'));
    QVERIFY(message.size() > QStringLiteral("Unable to write to ;").size() + path.size());
    QVERIFY(!built.state.saved.text);
    QVERIFY(!QFile::exists(path));
}

namespace {

// Takes a number of bytes, then refuses the rest, as a full disk does.
class FullDevice : public QIODevice
{
public:
    // m_room is the number of bytes still accepted.
    explicit FullDevice(qint64 room) : m_room(room) {}

protected:
    // Reading is never used, as the device is opened write-only.
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        // A write larger than the remaining room fails whole with -1 and sets an error string; a
        // smaller write uses up that much room.
        if (size > m_room) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

} // namespace

void TestTextReport::writeFailsPartWay()
{
    // Ten bytes cannot hold the 36-character line, so writeTextLines must notice the failed write
    // and return false; 1000 bytes are enough and it returns true.
    FullDevice device(10);
    device.open(QIODevice::WriteOnly);
    QVERIFY(!results::writeTextLines({QStringLiteral("Event Title:   Autumn MidWeek Series")}, device));
    FullDevice roomy(1000);
    roomy.open(QIODevice::WriteOnly);
    QVERIFY(results::writeTextLines({QStringLiteral("Event Title:   Autumn MidWeek Series")}, roomy));
}

void TestTextReport::print_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("pointSize");
    QTest::newRow("printed") << true << 14;
    QTest::newRow("cancelled") << false << 10;
}

void TestTextReport::print()
{
    QFETCH(bool, confirmed);
    QFETCH(int, pointSize);
    BuiltReport built;
    built.prompter.answerPrint(confirmed);
    // printReport returns whether the print dialog was confirmed. A request is recorded either
    // way, with the report text, Courier New and the given point size.
    QCOMPARE(results::printReport(built.text(), pointSize, built.prompter), confirmed);
    QCOMPARE(built.prompter.printRequests().size(), 1);
    QCOMPARE(built.prompter.printRequests()[0].text, built.text());
    QCOMPARE(built.prompter.printRequests()[0].fontFamily, QStringLiteral("Courier New"));
    QCOMPARE(built.prompter.printRequests()[0].pointSize, pointSize);
}

void TestTextReport::copyToClipboard()
{
    BuiltReport built;
    // The text goes to the prompter's clipboard, and a notice confirms it after the build's own
    // notice.
    results::copyReportToClipboard(built.text(), built.prompter);
    QCOMPARE(built.prompter.clipboardText(), built.text());
    QCOMPARE(built.prompter.notices().constLast(), QStringLiteral("Output text has been saved to Clipboard"));
}

// QTEST_GUILESS_MAIN creates a core application without a GUI; the moc include is needed because
// the Q_OBJECT test class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTextReport)
#include "tst_textreport.moc"
