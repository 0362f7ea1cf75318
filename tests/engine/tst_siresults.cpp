/*
 * Tests the SI-format CSV export of race results. Helpers build either a grouped results table for
 * one course or a whole event (BuiltSi: a compiled table sorted by SortResults, handed to a
 * ResultsState and run through BuildOutputs). The tests then read the resulting SIOut grid back
 * column by column or as CSV text. Field quoting is checked through csvField, whole files through
 * writeSiCsv, and saving through saveSiResults and saveResultFile, whose dialogs are answered by a
 * ScriptedPrompter. Answers must be queued on the prompter before the save that uses them, and the
 * prompter records the file requests and messages that the checks inspect.
 */
#include "FileBytes.h"
#include "ScriptedPrompter.h"
#include "engine/results/Compilation.h"
#include "engine/results/ResultCommands.h"
#include "engine/results/ResultFiles.h"
#include "engine/results/SiResults.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The four texts reach the SI row as course name, km, course controls and m: fillSIRow expects
// "Long,5.5,120,18", so "18" fills Course controls and "120" fills m.
const results::CourseEntry longCourse{QStringLiteral("Long"), QStringLiteral("5.5"), QStringLiteral("18"),
                                      QStringLiteral("120")};

// A grouped results table of one course: rows of (pos, surname, first name, time, club).
core::Grid groupedTable(const QList<QStringList> &rows)
{
    // Row 0 is left to the table's own titles. Row 1 holds the course heading in the Surname
    // column and competitors start at row 2, which is why fillSIRow ranks row 2. With one
    // competitor the table has three rows.
    core::Grid results = results::makeResultsTable();
    results.setRowCount(2 + int(rows.size()));
    results.setCell(results::ResultColumn::Surname, 1,
                    results::courseHeadingText(QStringLiteral("Long"), int(rows.size())));
    for (int i = 0; i < rows.size(); ++i) {
        const int row = 2 + i;
        results.setCell(results::ResultColumn::Pos, row, rows[i][0]);
        results.setCell(results::ResultColumn::Surname, row, rows[i][1]);
        results.setCell(results::ResultColumn::FirstName, row, rows[i][2]);
        results.setCell(results::ResultColumn::Time, row, rows[i][3]);
        results.setCell(results::ResultColumn::Club, row, rows[i][4]);
        // Gender, birth year, post code, group, start and finish are the same for every
        // competitor, so each expected line in fillSIRow_data can be written out literally; they
        // show up there as M, 1975, 2615, 18:00:00 and 18:31:05.
        results.setCell(results::ResultColumn::Gender, row, QStringLiteral("M"));
        results.setCell(results::ResultColumn::DobYr, row, QStringLiteral("1975"));
        results.setCell(results::ResultColumn::PCode, row, QStringLiteral("2615"));
        results.setCell(results::ResultColumn::GrpNo, row, QStringLiteral("3(1)"));
        results.setCell(results::ResultColumn::Start, row, QStringLiteral("18:00:00"));
        results.setCell(results::ResultColumn::Finish, row, QStringLiteral("18:31:05"));
    }
    return results;
}

// Quotes each cell with csvField and joins the cells with commas, adding no line ending, so one
// grid row can be compared with one expected CSV line.
QString csvLine(const core::Grid &si, int row)
{
    QStringList fields;
    for (const QString &cell : si.rowCells(row))
        fields << results::csvField(cell);
    return fields.join(u',');
}

// Starts at row 1 to skip the title row of an SI grid, so the list holds one entry per competitor.
QStringList column(const core::Grid &grid, int column)
{
    QStringList cells;
    for (int row = 1; row < grid.rowCount(); ++row)
        cells << grid.cell(column, row);
    return cells;
}

// The 44 SI column titles. "City" appears twice: once after Cl.name, where the split club text
// goes, and once in the address block.
const QString titleLine = QStringLiteral(
    "Stno,Chip,Database Id,Surname,First name,YB,S,Block,nc,Start,Finish,Time,Classifier,Club no.,Cl.name,City,Nat,"
    "Cl. no.,Short,Long,Num1,Num2,Num3,Text1,Text2,Text3,Adr. name,Street,Line2,Zip,City,Phone,Fax,EMail,Id/Club,"
    "Rented,Start fee,Paid,Course no.,Course,km,m,Course controls,Pl");

// A two-course event built into the results window: Long with three lines, Medium with none,
// Short with two.
struct BuiltSi
{
    // Declared first so the temporary folder exists before the constructor passes its path as the
    // data folder, since members are built in declaration order; the folder is removed when
    // BuiltSi goes out of scope.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    results::ResultsState state;

    BuiltSi()
    {
        results::ResultsHandOver handOver;
        handOver.fileRoot = QStringLiteral("Rivers20142811");
        handOver.dataFolder = dir.path();
        handOver.eventDate = QDate(2014, 11, 28);
        // Medium gets no runners, so it leaves no rows in SIOut yet still holds position 2 in the
        // list, which makes Short course number 3.
        handOver.CourseList = {longCourse,
                               {QStringLiteral("Medium"), QStringLiteral("4"), QStringLiteral("14"), QString()},
                               {QStringLiteral("Short"), QStringLiteral("3.3"), QStringLiteral("10"), QString()}};
        core::Grid compiled = results::makeCompiledTable();
        // Cole's "9999" is not a minutes.seconds time; coursesFollowOneAnother shows it sorted
        // after the timed runners and given no place.
        const QList<QStringList> rows{{"Ash", "31.05", "Long"},
                                      {"Birch", "30.00", "Long"},
                                      {"Cole", "9999", "Long"},
                                      {"Dale", "20.00", "Short"},
                                      {"Eve", "21.30", "Short"}};
        compiled.setRowCount(1 + int(rows.size()));
        for (int i = 0; i < rows.size(); ++i) {
            compiled.setCell(results::CompiledColumn::Surname, 1 + i, rows[i][0]);
            compiled.setCell(results::CompiledColumn::Time, 1 + i, rows[i][1]);
            compiled.setCell(results::CompiledColumn::Course, 1 + i, rows[i][2]);
        }
        // Sorting comes before take, and take before BuildOutputs, which fills state.SIOut from
        // the handed-over list.
        handOver.StList = results::SortResults(compiled, false, handOver.CourseList);
        state.take(handOver);
        results::BuildOutputs(state, prompter);
    }
};

} // namespace

class TestSiResults : public QObject
{
    Q_OBJECT

private slots:
    void titles();
    void fillSIRow_data();
    void fillSIRow();
    void csvField_data();
    void csvField();
    void coursesFollowOneAnother();
    void headerAlone();
    void saveSi();
    void saveSiCancelled();
    void saveSiFails();
    void failedWriteKeepsTheOldFile();
};

void TestSiResults::titles()
{
    const core::Grid si = results::makeSiGrid();
    QCOMPARE(si.columnCount(), 44);
    QCOMPARE(si.rowCount(), 1);
    QCOMPARE(csvLine(si, 0), titleLine);
}

void TestSiResults::fillSIRow_data()
{
    QTest::addColumn<QStringList>("row"); // pos, surname, first name, time, club
    QTest::addColumn<QString>("line");

    // Each case gives the full SI line for one competitor on Long as course 1. The position goes
    // unchanged, leading blanks included, to the last column (Pl). A time such as 31.05 becomes
    // 31:05 in both Time and Text1, with classifier 0.
    QTest::newRow("finisher") << QStringList{"  1", "Smith", "John", "31.05", "TT"}
                              << "\"\",\"\",\"\",Smith,John,1975,M,\"\",\"\",18:00:00,18:31:05,31:05,0,\"\",TT,\"\","
                                 "\"\",1,Long,Long,\"\",\"\",\"\",31:05,\"\",\"\",\"\",\"\",\"\",2615,\"\",\"\",\"\","
                                 "\"\",\"\",\"\",\"\",\"\",1,Long,5.5,120,18,  1";
    // dnf and mp, in either letter case, leave Time empty, copy the raw text into Text1 and set
    // classifier 3, even when a place is given, as in the MP row whose Pl still reads "  4".
    QTest::newRow("did not finish") << QStringList{"", "Smith", "John", "dnf", "TT"}
                                    << "\"\",\"\",\"\",Smith,John,1975,M,\"\",\"\",18:00:00,18:31:05,\"\",3,\"\",TT,"
                                       "\"\",\"\",1,Long,Long,\"\",\"\",\"\",dnf,\"\",\"\",\"\",\"\",\"\",2615,\"\","
                                       "\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,Long,5.5,120,18,\"\"";
    QTest::newRow("missing punch") << QStringList{"", "Smith", "John", "mp", "TT"}
                                   << "\"\",\"\",\"\",Smith,John,1975,M,\"\",\"\",18:00:00,18:31:05,\"\",3,\"\",TT,"
                                      "\"\",\"\",1,Long,Long,\"\",\"\",\"\",mp,\"\",\"\",\"\",\"\",\"\",2615,\"\",\"\","
                                      "\"\",\"\",\"\",\"\",\"\",\"\",1,Long,5.5,120,18,\"\"";
    QTest::newRow("MP in capitals, placed") << QStringList{"  4", "Smith", "John", "MP", "TT"}
                                            << "\"\",\"\",\"\",Smith,John,1975,M,\"\",\"\",18:00:00,18:31:05,\"\",3,"
                                               "\"\",TT,\"\",\"\",1,Long,Long,\"\",\"\",\"\",MP,\"\",\"\",\"\",\"\","
                                               "\"\",2615,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,Long,5.5,120,18,"
                                               "  4";
    // The club text is split after two characters: the first two go to Cl.name and the rest to the
    // City column after it. So "- -" gives "- " and "-", "MULL" gives MU and LL, and "TT" leaves
    // City empty.
    QTest::newRow("non-member") << QStringList{" 12", "Smith", "John", "41.00", "- -"}
                                << "\"\",\"\",\"\",Smith,John,1975,M,\"\",\"\",18:00:00,18:31:05,41:00,0,\"\",- ,-,"
                                   "\"\",1,Long,Long,\"\",\"\",\"\",41:00,\"\",\"\",\"\",\"\",\"\",2615,\"\",\"\",\"\","
                                   "\"\",\"\",\"\",\"\",\"\",1,Long,5.5,120,18, 12";
    QTest::newRow("club of four letters") << QStringList{"  2", "Smith", "John", "31.05", "MULL"}
                                          << "\"\",\"\",\"\",Smith,John,1975,M,\"\",\"\",18:00:00,18:31:05,31:05,0,"
                                             "\"\",MU,LL,\"\",1,Long,Long,\"\",\"\",\"\",31:05,\"\",\"\",\"\",\"\","
                                             "\"\",2615,\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",1,Long,5.5,120,18,  2";
    QTest::newRow("no club") << QStringList{"  2", "Smith", "John", "31.05", ""}
                             << "\"\",\"\",\"\",Smith,John,1975,M,\"\",\"\",18:00:00,18:31:05,31:05,0,\"\",\"\","
                                "\"\",\"\",1,Long,Long,\"\",\"\",\"\",31:05,\"\",\"\",\"\",\"\",\"\",2615,\"\",\"\","
                                "\"\",\"\",\"\",\"\",\"\",\"\",1,Long,5.5,120,18,  2";
    // A field with a comma or a quote is wrapped in quotes, with inner quotes doubled; every empty
    // field is written as "".
    QTest::newRow("name with a comma and a quote")
        << QStringList{"  1", "O'Neil, Jr", "John \"JJ\"", "31.05", "TT"}
        << "\"\",\"\",\"\",\"O'Neil, Jr\",\"John \"\"JJ\"\"\",1975,M,\"\",\"\",18:00:00,18:31:05,31:05,0,\"\",TT,\"\","
           "\"\",1,Long,Long,\"\",\"\",\"\",31:05,\"\",\"\",\"\",\"\",\"\",2615,\"\",\"\",\"\",\"\",\"\",\"\",\"\","
           "\"\","
           "1,Long,5.5,120,18,  1";
}

void TestSiResults::fillSIRow()
{
    QFETCH(QStringList, row);
    QFETCH(QString, line);
    const core::Grid results = groupedTable({row});
    core::Grid si = results::makeSiGrid();
    // rankedRow reads row 2, the only competitor. The course info {longCourse, 1, {}} supplies the
    // number 1 that appears in both Cl. no. and Course no.
    results::FillSIRow(si, si.addRow(), results::rankedRow(results, 2), {longCourse, 1, {}});
    QCOMPARE(si.rowCount(), 2);
    QCOMPARE(csvLine(si, 1), line);
}

void TestSiResults::csvField_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("field");
    // An empty cell becomes a quoted empty field rather than nothing.
    QTest::newRow("empty") << ""
                           << "\"\"";
    QTest::newRow("plain") << "Smith"
                           << "Smith";
    QTest::newRow("blanks kept") << "  1"
                                 << "  1";
    QTest::newRow("comma") << "Smith, John"
                           << "\"Smith, John\"";
    QTest::newRow("quote") << "The \"Flyer\""
                           << "\"The \"\"Flyer\"\"\"";
    // A CR LF pair inside a cell is replaced by a vertical tab (\x0B) and the field is quoted, so
    // a record stays on one line. A lone line feed is kept as it is but still causes quoting.
    QTest::newRow("line break") << "Line one\r\nLine two"
                                << "\"Line one\x0BLine two\"";
    QTest::newRow("comma and line break") << "a,b\r\nc"
                                          << "\"a,b\x0B"
                                             "c\"";
    QTest::newRow("quote and line break") << "\"a\"\r\nb"
                                          << "\"\"\"a\"\"\x0B"
                                             "b\"";
    QTest::newRow("lone line feed") << "a\nb"
                                    << "\"a\nb\"";
    QTest::newRow("apostrophe") << "O'Neil"
                                << "O'Neil";
    QTest::newRow("non-Latin letters") << "Łukasz"
                                       << "Łukasz";
}

void TestSiResults::csvField()
{
    QFETCH(QString, cell);
    QFETCH(QString, field);
    QCOMPARE(results::csvField(cell), field);
}

void TestSiResults::coursesFollowOneAnother()
{
    BuiltSi built;
    const core::Grid &si = built.state.SIOut;
    // The title row plus five runners: Long's three ordered by time with Cole last and unplaced,
    // then Short's two. Medium adds nothing.
    QCOMPARE(si.rowCount(), 6);
    QCOMPARE(column(si, results::SiColumn::Surname), (QStringList{"Birch", "Ash", "Cole", "Dale", "Eve"}));
    QCOMPARE(column(si, results::SiColumn::ClNo), (QStringList{"1", "1", "1", "3", "3"}));
    QCOMPARE(column(si, results::SiColumn::CourseNo), (QStringList{"1", "1", "1", "3", "3"}));
    QCOMPARE(column(si, results::SiColumn::Short), (QStringList{"Long", "Long", "Long", "Short", "Short"}));
    QCOMPARE(column(si, results::SiColumn::Km), (QStringList{"5.5", "5.5", "5.5", "3.3", "3.3"}));
    QCOMPARE(column(si, results::SiColumn::Pl), (QStringList{"  1", "  2", "", "  1", "  2"}));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(results::writeSiCsv(si, buffer));
    const QByteArray bytes = buffer.data();
    // The output begins with the UTF-8 byte order mark and ends every line, the last one included,
    // with CR LF.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QVERIFY(bytes.endsWith("\r\n"));
    // After dropping the three mark bytes, splitting on LF leaves an empty piece after the final
    // line feed, which is removed here, and a CR at the end of each line.
    QList<QByteArray> lines = bytes.mid(3).split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], (titleLine + u'\r').toUtf8());
    for (const QByteArray &line : lines) {
        QVERIFY(line.endsWith('\r'));
        // 43 commas mean 44 fields on every line, which holds here because no cell contains a
        // comma.
        QCOMPARE(line.count(','), 43);
    }
}

void TestSiResults::headerAlone()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(results::writeSiCsv(results::makeSiGrid(), buffer));
    // Even with no runners, the output is the mark, the title line and one CR LF.
    QCOMPARE(buffer.data(), QByteArray("\xEF\xBB\xBF") + titleLine.toUtf8() + "\r\n");
}

void TestSiResults::saveSi()
{
    BuiltSi built;
    const QString path = built.dir.filePath(QStringLiteral("chosen.csv"));
    // A file already at the chosen path must be replaced by the new output.
    writeBytes(path, "an older file");
    // A chip number set directly into SIOut after building shows that the save writes the grid as
    // it stands rather than building it again.
    built.state.SIOut.setCell(results::SiColumn::Chip, 1, QStringLiteral("2045871"));
    // The first queued answer goes to the save dialog and the second to the information message
    // reporting the saved file.
    built.prompter.answerSaveFile(path);
    built.prompter.answerMsgDialog(u'O');
    QVERIFY(results::saveSiResults(built.state, built.prompter));

    // The dialog proposes fileRoot plus SIFMT.CSV in the data folder, with filter index 1
    // selected.
    const core::FileDialogRequest &request = built.prompter.fileRequests().constLast();
    QCOMPARE(request.title, QStringLiteral("Save Output"));
    QCOMPARE(request.directory, built.dir.path());
    QCOMPARE(QDir::fromNativeSeparators(request.fileName), built.dir.filePath("Rivers20142811SIFMT.CSV"));
    QCOMPARE(request.filters, results::resultFileFilters());
    QCOMPARE(request.selectedFilter, 1);

    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    results::writeSiCsv(built.state.SIOut, expected);
    QCOMPARE(readBytes(path), expected.data());
    QVERIFY(readBytes(path).contains(",2045871,"));
    QCOMPARE(built.prompter.messages().size(), 1);
    QCOMPARE(built.prompter.messages()[0].caption, QStringLiteral("File Operation"));
    QCOMPARE(built.prompter.messages()[0].kind, QStringLiteral("I"));
    QCOMPARE(built.prompter.messages()[0].message,
             QStringLiteral("Results SI format File has been saved as;") + QDir::toNativeSeparators(path));
    // Only the SI saved flag is set; the text flag stays false.
    QVERIFY(built.state.saved.si);
    QVERIFY(!built.state.saved.text);

    // The chosen path is not kept: the next save proposes the SI file name again, and a name
    // without extension gets ".CSV".
    built.prompter.answerSaveFile(built.dir.filePath(QStringLiteral("again")));
    built.prompter.answerMsgDialog(u'O');
    QVERIFY(results::saveSiResults(built.state, built.prompter));
    QCOMPARE(QDir::fromNativeSeparators(built.prompter.fileRequests().constLast().fileName),
             built.dir.filePath("Rivers20142811SIFMT.CSV"));
    QVERIFY(QFile::exists(built.dir.filePath(QStringLiteral("again.CSV"))));
}

void TestSiResults::saveSiCancelled()
{
    BuiltSi built;
    // An empty path from the save dialog counts as a cancel: false is returned, no message is
    // shown, the flag stays unset and the folder, which BuiltSi left empty, stays empty.
    built.prompter.answerSaveFile(QString());
    QVERIFY(!results::saveSiResults(built.state, built.prompter));
    QVERIFY(built.prompter.messages().isEmpty());
    QVERIFY(!built.state.saved.si);
    QCOMPARE(QDir(built.dir.path()).entryList(QDir::Files), QStringList());
}

void TestSiResults::saveSiFails()
{
    BuiltSi built;
    // A folder where the file should go: nothing can be written there.
    const QString path = built.dir.filePath(QStringLiteral("taken.csv"));
    QVERIFY(QDir(built.dir.path()).mkdir(QStringLiteral("taken.csv")));
    built.prompter.answerSaveFile(path);
    QVERIFY(!results::saveSiResults(built.state, built.prompter));
    QCOMPARE(built.prompter.messages().size(), 1);
    QCOMPARE(built.prompter.messages()[0].caption, QStringLiteral("Error!"));
    const QString message = built.prompter.messages()[0].message;
    QVERIFY(message.startsWith(QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path) + u';'));
    // Requires more text after the semicolon than the fixed words and the path, so the message
    // carries a reason as well.
    QVERIFY(message.size() > QStringLiteral("Unable to write to ;").size() + path.size());
    QVERIFY(!built.state.saved.si);
}

void TestSiResults::failedWriteKeepsTheOldFile()
{
    BuiltSi built;
    const QString path = built.dir.filePath(QStringLiteral("results.csv"));
    writeBytes(path, "the results saved before");
    // saveResultFile hands the writer a device and treats a false return as failure. The writer
    // here writes part of a file before failing, so the test checks that the old content survives
    // and that no partial or temporary file is left beside it.
    QVERIFY(!results::saveResultFile(
        path,
        [](QIODevice &device) {
            device.write("half a fil");
            return false;
        },
        built.prompter));
    QCOMPARE(readBytes(path), QByteArray("the results saved before"));
    QCOMPARE(QDir(built.dir.path()).entryList(QDir::Files), QStringList{"results.csv"});
    QCOMPARE(built.prompter.messages().size(), 1);
    QCOMPARE(built.prompter.messages()[0].caption, QStringLiteral("Error!"));
}

QTEST_GUILESS_MAIN(TestSiResults)
#include "tst_siresults.moc"
