/*
 * Exercises reading a pre-entry file into the event's pre-entry table and loading it onward to the
 * start list. The delimited-text reader is tested alone over buffers and failing devices.
 * readPreEntries is driven through PreEntryEvent, which holds a RunData over a temporary folder
 * and answers the open-file dialog through a scripted prompter. After a read, showClubInitials
 * rewrites the club column to initials from the built-in club list or a configuration file, then
 * loadNamesToStartList fills the Entered table and rebuilds the course table. Tests call them in
 * that order because each step works on the table left by the one before.
 */
#include "FailingDevices.h"
#include "FileBytes.h"
#include "RegistrationCommands.h"
#include "ScriptedPrompter.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/event/Startup.h"
#include "engine/registration/ClubInitials.h"
#include "engine/registration/DelimitedText.h"
#include "engine/registration/EventorEntries.h"
#include "engine/registration/PreEntries.h"
#include "engine/setup/EventSetup.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

namespace {

using Rows = QList<QStringList>;

// Positions 1 to 16 of the club list of a configuration file without ClubInits: the first four
// letters of each club's full name, upper-cased, in the file's sorted order.
const QStringList clubs{"",     "ALDE", "BRAM", "CORR", "DUNM", "ELMS", "FERN", "GREY", "HALL",
                        "IRON", "JUNI", "KEST", "LARC", "MILL", "NORT", "OTTE", "PINE"};

// Both are kept in the caption|kind|message form that shownMessages builds, with ; separating the
// lines of a message.
const QString fileLoaded = QStringLiteral("File loaded|I|You will need to process the list");
const QString loadingComplete =
    QStringLiteral("Loading Complete|I|Names have been loaded to the Entrant table and;Course names have been loaded "
                   "to Course Table;You will need to complete Course Details");

// Builds UTF-8 lines each ended by CR LF; an empty list gives no bytes.
QByteArray csvLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Collects every row, header row 0 included, so comparisons also cover the header.
Rows tableRows(const core::Grid &table)
{
    Rows rows;
    for (int row = 0; row < table.rowCount(); ++row)
        rows.append(table.rowCells(row));
    return rows;
}

// An Entered row as a pre-entry leaves it: name, course and club, every other cell empty.
QStringList enteredRow(const QString &surname, const QString &firstName, const QString &course, const QString &club,
                       const QString &gender = {}, const QString &birthYear = {})
{
    // Fourteen cells, matching the width of the Entered table's rows, so a whole row can be
    // compared with rowCells.
    QStringList cells(14);
    cells[core::EntrantColumn::Surname] = surname;
    cells[core::EntrantColumn::FirstName] = firstName;
    cells[core::EntrantColumn::Course] = course;
    cells[core::EntrantColumn::Club] = club;
    cells[core::EntrantColumn::Gender] = gender;
    cells[core::EntrantColumn::DobYr] = birthYear;
    return cells;
}

// A freshly loaded row must carry a 60 by 24 START button in the start colour and unticked Dnf and
// Extra boxes, with no row colour. No other column may hold a button, box or cell colour, which
// shows nothing from earlier rows survived.
void verifyEnteredState(const core::Grid &entered, int row)
{
    const core::CellButton *start = entered.button(core::EntrantColumn::StFin, row);
    QVERIFY(start);
    QCOMPARE(start->caption, QStringLiteral("START"));
    QCOMPARE(start->width, 60);
    QCOMPARE(start->height, 24);
    QCOMPARE(entered.cellColour(core::EntrantColumn::StFin, row),
             std::optional<core::Colour>(core::StateColour::StartButton));
    QCOMPARE(entered.checkBox(core::EntrantColumn::Dnf, row), std::optional<bool>(false));
    QCOMPARE(entered.checkBox(core::EntrantColumn::Extra, row), std::optional<bool>(false));
    QVERIFY(!entered.rowColour(row));
    for (int column = 0; column < entered.columnCount(); ++column) {
        if (column != core::EntrantColumn::StFin && column != core::EntrantColumn::Dnf &&
            column != core::EntrantColumn::Extra) {
            QVERIFY(!entered.button(column, row));
            QVERIFY(!entered.checkBox(column, row));
            QVERIFY(!entered.cellColour(column, row));
        }
    }
}

// An event with a club list and a folder for its pre-entry files.
struct PreEntryEvent
{
    QTemporaryDir dir;
    core::RunData run;
    // References into run, so a test can set the event, screen and paths directly while functions
    // given the whole RunData see the same data.
    core::Event &event = run.event;
    core::ScreenState &screen = run.screen;
    core::RunPaths &paths = run.paths;
    ScriptedPrompter prompter;

    PreEntryEvent()
    {
        // The club list is set to the built-in positions; the configuration path is set, but no
        // file exists there unless a test writes Quillfen.ini.
        event.clubNames = clubs;
        paths.configFile = dir.filePath(QStringLiteral("Quillfen.ini"));
    }

    // Marks the test failed when the whole byte array cannot be written, since the checks after it
    // would test the wrong file; the path is returned either way.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("entries.csv"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            QTest::qFail("cannot write the pre-entry file", __FILE__, __LINE__);
        return path;
    }

    // Queues the path as the dialog's answer before calling readPreEntries, so the call finds its
    // file without a real dialog.
    bool read(const QByteArray &bytes)
    {
        prompter.answerOpenFile(write(bytes));
        return readPreEntries(event, screen, prompter);
    }

    // Joins caption, kind and text with | so a whole message can be compared as one string.
    QStringList shownMessages() const
    {
        QStringList texts;
        for (const ScriptedPrompter::Message &m : prompter.messages())
            texts << m.caption + QLatin1Char('|') + m.kind + QLatin1Char('|') + m.message;
        return texts;
    }
};

} // namespace

class TestPreEntries : public QObject
{
    Q_OBJECT

private slots:
    void readText_data();
    void readText();
    void binaryRefused_data();
    void binaryRefused();
    void deviceThatCannotBeRead();

    void readFillsPreEntryTable_data();
    void readFillsPreEntryTable();
    void readAsksThroughSharedDialog();
    void cancelChangesNothing();
    void zeroByteFileKeepsTable();
    void secondFileReplacesOnlyWhenTold_data();
    void secondFileReplacesOnlyWhenTold();
    void fileRefused_data();
    void fileRefused();

    void clubIndex_data();
    void clubIndex();
    void clubInitials_data();
    void clubInitials();
    void clubInitialsTwiceChangeNothingMore();
    void configuredClubInitials_data();
    void configuredClubInitials();

    void loadFillsEnteredTable();
    void courseTableRebuilt_data();
    void courseTableRebuilt();
    void loadReplacesHandAddedRowsWhole();
    void headerOnlyLeavesEnteredEmpty();

    void eventorEntriesToTheStartList();
    void eventorEntriesRefused_data();
    void eventorEntriesRefused();
};

// Rows fix the reader's rules. LF, CR LF or a lone CR ends a line, and empty lines make no rows.
// Quotes open a field only at its start and a doubled quote inside stands for one. Blanks around
// fields are kept, the UTF-8 mark is dropped, and text that is not valid UTF-8 is read as
// Windows-1252.
void TestPreEntries::readText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");

    QTest::newRow("LF") << QByteArray("a,b,c\nd,e,f\n") << Rows{{"a", "b", "c"}, {"d", "e", "f"}};
    QTest::newRow("CR LF") << QByteArray("a,b\r\nc,d\r\n") << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("no final line end") << QByteArray("a,b\r\nc,d") << Rows{{"a", "b"}, {"c", "d"}};
    // A CR with no LF after it still ends a line, so files using CR alone split the same way.
    QTest::newRow("lone CR") << QByteArray("a,b\rc,d\r") << Rows{{"a", "b"}, {"c", "d"}};
    QTest::newRow("empty fields kept") << QByteArray("a,,c,\n,\n") << Rows{{"a", "", "c", ""}, {"", ""}};
    QTest::newRow("lines of different widths") << QByteArray("a,b,c\nd\n") << Rows{{"a", "b", "c"}, {"d"}};
    QTest::newRow("blanks kept") << QByteArray(" a , b\n") << Rows{{" a ", " b"}};
    // Empty lines are skipped whatever their line end, so blank lines between or after entries
    // make no empty rows.
    QTest::newRow("empty lines are not rows") << QByteArray("a\n\r\n\nb\n\n") << Rows{{"a"}, {"b"}};
    QTest::newRow("a quoted empty field is a row") << QByteArray("\"\"\n") << Rows{{""}};
    QTest::newRow("quoted comma") << QByteArray("\"Smith, Jr\",John\n") << Rows{{"Smith, Jr", "John"}};
    QTest::newRow("doubled quotes") << QByteArray("\"say \"\"hi\"\"\",\"\"\"\"\n") << Rows{{"say \"hi\"", "\""}};
    // A line end inside quotes becomes a single blank, CR LF counting as one, and does not end the
    // row.
    QTest::newRow("LF inside quotes: a blank")
        << QByteArray("\"two\nlines\",x\ny,z\n") << Rows{{"two lines", "x"}, {"y", "z"}};
    QTest::newRow("CR LF inside quotes: one blank") << QByteArray("\"two\r\nlines\",x\r\n") << Rows{{"two lines", "x"}};
    QTest::newRow("quote inside an unquoted field is a letter")
        << QByteArray("O\"Neil,5\"\n") << Rows{{"O\"Neil", "5\""}};
    QTest::newRow("text after a closing quote joins the field") << QByteArray("\"ab\"cd,e\n") << Rows{{"abcd", "e"}};
    // An unclosed quote runs to the end of the file: the comma and line ends after it stay in the
    // field, each line end becoming a blank, so abc,d and e join into abc,d e with a trailing
    // blank.
    QTest::newRow("quote left open keeps the rest") << QByteArray("\"abc,d\ne\n") << Rows{{"abc,d e "}};
    QTest::newRow("UTF-8 mark dropped") << QByteArray("\xEF\xBB\xBFSurname,First\r\n") << Rows{{"Surname", "First"}};
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCller,J\xC3\xB6rg\n") << Rows{{"Müller", "Jörg"}};
    QTest::newRow("Windows-1252") << QByteArray("M\xFCller,J\xF6rg,\x80uro\n") << Rows{{"Müller", "Jörg", "€uro"}};
    // The mark is dropped even when the bytes after it are not valid UTF-8; those bytes are then
    // read as Windows-1252.
    QTest::newRow("UTF-8 mark before Windows-1252") << QByteArray("\xEF\xBB\xBFM\xFCller\n") << Rows{{"Müller"}};
    // The separator is chosen from the first line and then applies to every line; other separator
    // characters are ordinary text, as Ferns, Ltd shows in a semicolon file.
    QTest::newRow("semicolons throughout") << QByteArray("Surname;First;Club\r\nDe Vries;Jan;Ferns, Ltd\r\n")
                                           << Rows{{"Surname", "First", "Club"}, {"De Vries", "Jan", "Ferns, Ltd"}};
    QTest::newRow("tabs throughout") << QByteArray("Surname\tFirst\nSmith\tAnn,Marie\n")
                                     << Rows{{"Surname", "First"}, {"Smith", "Ann,Marie"}};
    // A comma on the first line beats semicolons and tabs. A tab in a comma file becomes a blank,
    // so b;c and d join as b;c d.
    QTest::newRow("comma on the first line wins")
        << QByteArray("a,b;c\td\ne;f,g\n") << Rows{{"a", "b;c d"}, {"e;f", "g"}};
    // A trailing end-of-file control byte forms no line of its own.
    QTest::newRow("DOS end-of-file mark: no line of its own")
        << QByteArray("Ash,Tom\r\nBirch,Ann\r\n\x1A") << Rows{{"Ash", "Tom"}, {"Birch", "Ann"}};
    // Control characters are removed from fields whether quoted or not: As\vh gives Ash, and a
    // line holding only such bytes vanishes.
    QTest::newRow("control characters in fields, quoted or not, go")
        << QByteArray("As\vh,\"T\x01om\x7F\"\r\n\x1A\x1A\r\n") << Rows{{"Ash", "Tom"}};
    QTest::newRow("tab inside a quoted field of a tab file: a blank")
        << QByteArray("a\t\"b\tc\"\n") << Rows{{"a", "b c"}};
    // A comma inside quotes on the first line does not count, so the semicolon is chosen.
    QTest::newRow("quoted comma on the first line does not count")
        << QByteArray("\"a,b\";c\nd;e\n") << Rows{{"a,b", "c"}, {"d", "e"}};
    // With two tabs against one semicolon the tab is chosen, and a;b stays one field.
    QTest::newRow("more tabs than semicolons") << QByteArray("a;b\tc\td\n") << Rows{{"a;b", "c", "d"}};
    // No bytes, only a mark, or only line ends all read successfully as zero rows; readPreEntries
    // still refuses the last two as empty files.
    QTest::newRow("no bytes") << QByteArray() << Rows{};
    QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << Rows{};
    QTest::newRow("only line ends") << QByteArray("\r\n\n\r\n") << Rows{};
}

// read starts with a stale row, so matching rows proves the reader replaces the list rather than
// adding to it.
void TestPreEntries::readText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);

    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    Rows read{{"left over from before"}};
    QString error;
    QVERIFY(registration::readDelimitedText(buffer, read, error));
    QCOMPARE(read, rows);
}

// Every row holds a NUL byte and must be refused with the same message. The explicit length keeps
// the bytes after the first NUL, which the char pointer constructor would cut off.
void TestPreEntries::binaryRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("NUL in a line") << QByteArray("a,b\0c\n", 6);
    QTest::newRow("spreadsheet") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00\x00\x00", 12);
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFEo\0k\0", 6);
}

void TestPreEntries::binaryRefused()
{
    QFETCH(QByteArray, bytes);
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    Rows rows;
    QString error;
    QVERIFY(!registration::readDelimitedText(buffer, rows, error));
    QCOMPARE(error, QStringLiteral("The file does not hold text"));
    QVERIFY(rows.isEmpty());
}

// Three failing devices: one that fails part way through reading, a QFile that does not exist, and
// a buffer open for writing only. Only the first has a fixed message; the others need some error
// text, and rows stays empty each time, so rows read before a failure are not kept.
void TestPreEntries::deviceThatCannotBeRead()
{
    Rows rows;
    QString error;

    FailingReadDevice failing(QByteArray("Surname,First\r\nSmith,Ann\r\n"), 10);
    QVERIFY(failing.open(QIODevice::ReadOnly));
    QVERIFY(!registration::readDelimitedText(failing, rows, error));
    QCOMPARE(error, QStringLiteral("Disk read failed"));
    QVERIFY(rows.isEmpty());

    QTemporaryDir dir;
    QFile missing(dir.filePath(QStringLiteral("missing.csv")));
    error.clear();
    // The file is passed without being opened and does not exist, so the call must fail with some
    // error text.
    QVERIFY(!registration::readDelimitedText(missing, rows, error));
    QVERIFY(!error.isEmpty());

    QByteArray bytes("a,b\n");
    QBuffer writeOnly(&bytes);
    QVERIFY(writeOnly.open(QIODevice::WriteOnly));
    error.clear();
    QVERIFY(!registration::readDelimitedText(writeOnly, rows, error));
    QVERIFY(!error.isEmpty());
    QVERIFY(rows.isEmpty());
}

// The table takes the width of its widest line and never fewer than three columns, padding short
// lines with empty cells; the first line becomes row 0 as it stands.
void TestPreEntries::readFillsPreEntryTable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("table");

    QTest::newRow("header and lines") << csvLines({"Surname,First Name,Club,Course",
                                                   "smith,ann,\"Alderbrook, OC\",Long", "lee,kim,,Short"})
                                      << Rows{{"Surname", "First Name", "Club", "Course"},
                                              {"smith", "ann", "Alderbrook, OC", "Long"},
                                              {"lee", "kim", "", "Short"}};
    QTest::newRow("narrow file widened to three columns")
        << csvLines({"Surname", "smith"}) << Rows{{"Surname", "", ""}, {"smith", "", ""}};
    QTest::newRow("widest line sets the width")
        << csvLines({"a,b", "c,d,e,f,g", "h"})
        << Rows{{"a", "b", "", "", ""}, {"c", "d", "e", "f", "g"}, {"h", "", "", "", ""}};
    QTest::newRow("header only") << csvLines({"Surname,First Name,Club,Course"})
                                 << Rows{{"Surname", "First Name", "Club", "Course"}};
    QTest::newRow("semicolons") << csvLines({"Surname;First Name;Club", "de vries;jan;N/A"})
                                << Rows{{"Surname", "First Name", "Club"}, {"de vries", "jan", "N/A"}};
}

// The table is first made wider and longer, with a stale cell, so the result shows the read
// replaces the whole grid, width included. It also sets preEntriesLoaded and shows a single File
// loaded message.
void TestPreEntries::readFillsPreEntryTable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, table);

    PreEntryEvent e;
    e.event.PrentTbl = core::Grid({"Old", "Table", "Here", "Wider"}, core::Grid::BlankRow::None);
    e.event.PrentTbl.setRowCount(4);
    e.event.PrentTbl.setCell(0, 3, QStringLiteral("stale"));

    QVERIFY(e.read(bytes));
    QCOMPARE(tableRows(e.event.PrentTbl), table);
    QCOMPARE(e.event.PrentTbl.columnCount(), int(table.front().size()));
    QVERIFY(e.event.preEntriesLoaded);
    QCOMPARE(e.shownMessages(), QStringList{fileLoaded});
    QVERIFY(e.prompter.allAnswered());
}

// The open-file request is built from the shared dialog state, taking its directory and selected
// filter. After a pick only the directory moves, to the folder of the chosen file.
void TestPreEntries::readAsksThroughSharedDialog()
{
    PreEntryEvent e;
    e.screen.openDialog.directory = QStringLiteral("/where/backups/were");
    e.screen.openDialog.selectedFilter = 3;
    QTemporaryDir other;
    const QString path = other.filePath(QStringLiteral("entries.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csvLines({"Surname,First Name,Club,Course", "smith,ann,,Long"}));
    file.close();

    e.prompter.answerOpenFile(path);
    QVERIFY(readPreEntries(e.event, e.screen, e.prompter));

    QCOMPARE(e.prompter.fileRequests().size(), 1);
    const core::FileDialogRequest &request = e.prompter.fileRequests().front();
    QCOMPARE(request.title, QStringLiteral("Open a data file"));
    QCOMPARE(request.directory, QStringLiteral("/where/backups/were"));
    QCOMPARE(request.filters, core::OpenDialogState::filters);
    QCOMPARE(request.selectedFilter, 3);
    // The dialog opens next time where this file was found; its filter stays as it was.
    QCOMPARE(e.screen.openDialog.directory, QFileInfo(path).absolutePath());
    QCOMPARE(e.screen.openDialog.selectedFilter, 3);
}

// An empty path from the dialog counts as cancel: readPreEntries returns false and leaves the
// table, the loaded flag, the dialog directory and the messages as they were.
void TestPreEntries::cancelChangesNothing()
{
    PreEntryEvent e;
    e.screen.openDialog.directory = QStringLiteral("/data");
    const Rows before = tableRows(e.event.PrentTbl);

    e.prompter.answerOpenFile(QString());
    QVERIFY(!readPreEntries(e.event, e.screen, e.prompter));
    QCOMPARE(tableRows(e.event.PrentTbl), before);
    QVERIFY(!e.event.preEntriesLoaded);
    QCOMPARE(e.screen.openDialog.directory, QStringLiteral("/data"));
    QVERIFY(e.prompter.messages().isEmpty());
}

// A zero-byte file is accepted: the old rows stay, preEntriesLoaded is set again and File loaded
// is shown, with no Replace question. A file holding only a mark or line ends is instead refused
// as empty.
void TestPreEntries::zeroByteFileKeepsTable()
{
    PreEntryEvent e;
    QVERIFY(e.read(csvLines({"Surname,First Name,Club,Course", "smith,ann,,Long"})));
    const Rows before = tableRows(e.event.PrentTbl);
    // Clearing the flag lets the second read show that it sets the flag again itself.
    e.event.preEntriesLoaded = false;

    QVERIFY(e.read(QByteArray()));
    QCOMPARE(tableRows(e.event.PrentTbl), before);
    QVERIFY(e.event.preEntriesLoaded);
    QCOMPARE(e.shownMessages(), (QStringList{fileLoaded, fileLoaded}));
}

void TestPreEntries::secondFileReplacesOnlyWhenTold_data()
{
    QTest::addColumn<QChar>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("Yes replaces") << QChar(u'Y') << true;
    QTest::newRow("No keeps") << QChar(u'N') << false;
    QTest::newRow("closed keeps") << QChar(u' ') << false;
}

// A second file over pre-entries already read asks first; only Yes puts the new ones in their place.
void TestPreEntries::secondFileReplacesOnlyWhenTold()
{
    QFETCH(QChar, answer);
    QFETCH(bool, replaced);

    PreEntryEvent e;
    QVERIFY(e.read(csvLines({"Surname,First Name,Club,Course", "smith,ann,,Long", "lee,kim,,Short"})));
    const Rows first = tableRows(e.event.PrentTbl);
    const QByteArray second = csvLines({"Surname,First Name,Club,Course", "brown,tom,,Long"});

    e.prompter.answerOpenFile(e.write(second));
    e.prompter.answerMsgDialog(answer);
    QCOMPARE(readPreEntries(e.event, e.screen, e.prompter), replaced);
    // The first message is the File loaded of the first read and the second is the question; a
    // third, File loaded again, appears only when Yes replaced the table.
    QCOMPARE(e.prompter.messages().size(), replaced ? 3 : 2);
    const ScriptedPrompter::Message &question = e.prompter.messages().at(1);
    QCOMPARE(question.caption, QStringLiteral("Replace Pre-Entries?"));
    QCOMPARE(question.kind, QStringLiteral("?"));
    // The counts exclude the header rows: 2 entries from the first file's three lines, 1 from the
    // second file's two.
    QCOMPARE(question.message, QStringLiteral("The pre-entry list holds 2 entries already;Replace them by the 1 "
                                              "entries of %1?;Yes replaces them, No keeps them")
                                   .arg(QDir::toNativeSeparators(e.dir.filePath(QStringLiteral("entries.csv")))));
    // The safe answer is the one a key pressed once too often gives.
    QCOMPARE(question.buttons, QStringLiteral("Yes !No"));
    // defaultButton gives the index of the button marked with !, here No at index 1 after Yes.
    QCOMPARE(core::defaultButton(question.buttons), 1);
    QCOMPARE(tableRows(e.event.PrentTbl),
             replaced ? (Rows{{"Surname", "First Name", "Club", "Course"}, {"brown", "tom", "", "Long"}}) : first);
    QVERIFY(e.prompter.allAnswered());
}

void TestPreEntries::fileRefused_data()
{
    // message: the whole text shown, "%1" standing for the file's path; empty when the reason
    // comes from the system and only the path in front of it is known.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entry"); // the name given to the dialog, under the folder
    QTest::addColumn<QString>("message");

    const QByteArray someText("Surname,First\r\n");
    QTest::newRow("only the mark") << QByteArray("\xEF\xBB\xBF") << "entries.csv"
                                   << "File is empty";
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n") << "entries.csv"
                                    << "File is empty";
    // A file that is not text shows its path, then the reader's reason after a semicolon, while an
    // empty file shows File is empty without the path.
    QTest::newRow("spreadsheet") << QByteArray("\xD0\xCF\x11\xE0\x00\x00", 6) << "entries.csv"
                                 << "%1;The file does not hold text";
    // For a missing file or a folder the reason comes from the system, so only the path in front
    // of it is checked.
    QTest::newRow("missing file") << someText << "gone.csv"
                                  << "";
    QTest::newRow("a folder") << someText << "."
                              << "";
}

// The table is given a marked cell so each refusal can be shown to leave the table and the loaded
// flag as they were.
void TestPreEntries::fileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entry);
    QFETCH(QString, message);

    PreEntryEvent e;
    e.write(bytes);
    e.event.PrentTbl = core::Grid({"Surname", "First Name", "Club"}, core::Grid::BlankRow::None);
    e.event.PrentTbl.setRowCount(2);
    e.event.PrentTbl.setCell(0, 1, QStringLiteral("kept"));
    const Rows before = tableRows(e.event.PrentTbl);
    // cleanPath turns the . entry into the folder itself, so that row asks readPreEntries to open
    // a directory.
    const QString path = QDir::cleanPath(e.dir.filePath(entry));

    e.prompter.answerOpenFile(path);
    QVERIFY(!readPreEntries(e.event, e.screen, e.prompter));

    QCOMPARE(e.prompter.messages().size(), 1);
    const ScriptedPrompter::Message &shown = e.prompter.messages().front();
    QCOMPARE(shown.caption, QStringLiteral("Error!"));
    QCOMPARE(shown.kind, QStringLiteral("!"));
    QCOMPARE(shown.buttons, QStringLiteral("OK"));
    if (message.isEmpty()) {
        const QString prefix = QDir::toNativeSeparators(path) + QLatin1Char(';');
        QVERIFY2(shown.message.startsWith(prefix) && shown.message.size() > prefix.size(), qPrintable(shown.message));
    } else {
        QCOMPARE(shown.message, QString(message).replace(QStringLiteral("%1"), QDir::toNativeSeparators(path)));
    }
    QCOMPARE(tableRows(e.event.PrentTbl), before);
    QVERIFY(!e.event.preEntriesLoaded);
}

// ClubIndex compares whole strings without case and returns the first match, or -1 when there is
// none; an empty key matches the empty place at position 0.
void TestPreEntries::clubIndex_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("index");

    QTest::newRow("found") << clubs << "CORR" << 3;
    QTest::newRow("case ignored") << clubs << "cOrR" << 3;
    QTest::newRow("the empty first place") << clubs << "" << 0;
    QTest::newRow("first of two equal") << QStringList{"", "BRAM", "bram"} << "Bram" << 1;
    QTest::newRow("a part is no match") << clubs << "COR" << -1;
    QTest::newRow("not there") << clubs << "ZEPH" << -1;
    QTest::newRow("empty list") << QStringList{} << "" << -1;
}

void TestPreEntries::clubIndex()
{
    QFETCH(QStringList, list);
    QFETCH(QString, key);
    QFETCH(int, index);
    QCOMPARE(registration::ClubIndex(list, key), index);
}

// Built-in initials follow the club's position in the list, found from its first four letters
// upper-cased. Names under four letters, unknown clubs and position 16 keep their own text, while
// n/a with or without trailing blanks, empty and all-blank clubs become NON.
void TestPreEntries::clubInitials_data()
{
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("initials");

    QTest::newRow("first club") << "Alderbrook Orienteers"
                                << "BBQ";
    QTest::newRow("second club") << "Bramblewick OC"
                                 << "BUQ";
    QTest::newRow("lower case") << "millbeck harriers"
                                << "TTQ";
    QTest::newRow("mixed case") << "fERNhollow"
                                << "MTQ";
    // Exactly four letters are enough to match; Ott further down has too few and is kept as
    // written.
    QTest::newRow("exactly four letters") << "Iron"
                                          << "RRQ";
    QTest::newRow("position 14") << "Northwold University"
                                 << "UGQ";
    QTest::newRow("position 15") << "Otterburn"
                                 << "UGQ";
    QTest::newRow("position 16 has none") << "Pinecrest"
                                          << "Pinecrest";
    QTest::newRow("unknown club") << "Zephyr Harriers"
                                  << "Zephyr Harriers";
    QTest::newRow("fewer letters than the key") << "Ott"
                                                << "Ott";
    QTest::newRow("n/a") << "n/a"
                         << "NON";
    QTest::newRow("N/A with blanks after") << "N/A  "
                                           << "NON";
    // Text after N/A stops it counting as no club, so it is kept as written.
    QTest::newRow("N/A then text") << "N/Ab"
                                   << "N/Ab";
    QTest::newRow("empty") << ""
                           << "NON";
    QTest::newRow("blanks") << "   "
                            << "NON";
}

// Only the club cell of row 1 changes; the header row and the surname stay as they were read.
void TestPreEntries::clubInitials()
{
    QFETCH(QString, club);
    QFETCH(QString, initials);

    PreEntryEvent e;
    QVERIFY(e.read(csvLines({"Surname,First Name,Club,Course", "smith,ann,\"" + club + "\",Long"})));
    showClubInitials(e.event, e.screen, e.paths);
    QCOMPARE(e.event.PrentTbl.cell(2, 1), initials);
    QCOMPARE(e.event.PrentTbl.rowCells(0), (QStringList{"Surname", "First Name", "Club", "Course"}));
    QCOMPARE(e.event.PrentTbl.cell(0, 1), QStringLiteral("smith"));
}

// Covers every built-in position plus n/a, an empty club and an unknown one. A second press must
// leave every cell as it was, so initials already shown are not treated as club names again.
void TestPreEntries::clubInitialsTwiceChangeNothingMore()
{
    PreEntryEvent e;
    QStringList lines{"Surname,First Name,Club,Course"};
    const QStringList clubNames{"Alderbrook", "bramblewick", "Corrie",  "Dunmere", "Elmstead", "Fern",     "Greyscar",
                                "Hallowmoor", "Iron",        "Juniper", "Kestrel", "Larch",    "Millbeck", "Northwold",
                                "Otter",      "Pine",        "n/a",     "",        "Zephyr"};
    for (const QString &club : clubNames)
        lines << QStringLiteral("a,b,%1,Long").arg(club);
    QVERIFY(e.read(csvLines(lines)));

    showClubInitials(e.event, e.screen, e.paths);
    const Rows once = tableRows(e.event.PrentTbl);
    QCOMPARE(once[1][2], QStringLiteral("BBQ"));
    QCOMPARE(once[16][2], QStringLiteral("Pine"));
    showClubInitials(e.event, e.screen, e.paths);
    QCOMPARE(tableRows(e.event.PrentTbl), once);
}

// Rows come from the sample configuration and from a hand-written one in which numbers, not line
// order, pair each ClubN with its InitN.
void TestPreEntries::configuredClubInitials_data()
{
    QTest::addColumn<QByteArray>("configuration");
    QTest::addColumn<QString>("club");
    QTest::addColumn<QString>("initials");

    const QByteArray sample = readBytes(QStringLiteral(QUILLFEN_SOURCE_DIR "/resources/sample/Quillfen.ini"));
    QTest::newRow("sample: a club past the first") << sample << "Tidewater Heath Orienteers"
                                                   << "TWH";
    QTest::newRow("sample: the second club") << sample << "Coldwater Ridge Orienteering Club"
                                             << "CRC";
    QTest::newRow("sample: lower case") << sample << "yarrowmere orienteering club"
                                        << "YOC";
    QTest::newRow("sample: a shortened name") << sample << "Fellside W."
                                              << "FSW";
    QTest::newRow("sample: an unknown club") << sample << "Zephyr Harriers"
                                             << "Zephyr Harriers";

    // Sorted, the clubs stand Yarrowmere, Coldwater, Brackenholt Orienteers, Brackenholt Juniors,
    // Dunmarsh; the initials stand in another order again.
    const QByteArray pairs("[ClubFullNames]\n"
                           "Club1=Yarrowmere Orienteering Club\n"
                           "Club2=Brackenholt Orienteers\n"
                           "Club10=Coldwater Ridge Orienteering Club\n"
                           "Club3=Brackenholt Juniors\n"
                           "Club4=Dunmarsh Compass Club\n"
                           "[ClubInits]\n"
                           "Init3=BRJ\n"
                           "Init2=BRK\n"
                           "Init1=YOC\n"
                           "Init4=\n");
    QTest::newRow("paired by number, not by line") << pairs << "Yarrowmere Orienteering Club"
                                                   << "YOC";
    QTest::newRow("paired though listed later") << pairs << "Brackenholt Orienteers"
                                                << "BRK";
    QTest::newRow("full name beside one of the same letters") << pairs << "Brackenholt Juniors"
                                                              << "BRJ";
    // A shortened name matches by its letters and takes the first club with those letters, so
    // Brackenholt gets BRK rather than BRJ.
    QTest::newRow("shortened: the first club of its letters") << pairs << "Brackenholt"
                                                              << "BRK";
    // A club with no InitN, or an empty one, falls back to the built-in initials for its position
    // among the sorted clubs: second for Coldwater, fifth for Dunmarsh.
    QTest::newRow("no pair: built in by position") << pairs << "Coldwater Ridge Orienteering Club"
                                                   << "BUQ";
    QTest::newRow("empty initials: built in by position") << pairs << "Dunmarsh Compass Club"
                                                          << "FRQ";
}

// The configuration's own initials win over those built into the program, for the clubs it pairs.
void TestPreEntries::configuredClubInitials()
{
    QFETCH(QByteArray, configuration);
    QFETCH(QString, club);
    QFETCH(QString, initials);

    PreEntryEvent e;
    e.write(configuration, QStringLiteral("Quillfen.ini"));
    // startUp reads Quillfen.ini from the folder before the pre-entries are read, so the
    // configured clubs and initials are in place when showClubInitials runs.
    QVERIFY(event::startUp(e.run, e.dir.path(), e.prompter));
    QVERIFY(e.read(csvLines({"Surname,First Name,Club,Course", "smith,ann,\"" + club + "\",Long"})));
    showClubInitials(e.event, e.screen, e.paths);
    QCOMPARE(e.event.PrentTbl.cell(2, 1), initials);
    // A second press finds initials, not names, and leaves them.
    showClubInitials(e.event, e.screen, e.paths);
    QCOMPARE(e.event.PrentTbl.cell(2, 1), initials);
}

// Names are capitalised on the way to the Entered table: white becomes White, TOM becomes Tom,
// ann-marie becomes Ann-Marie, and o'neill becomes O'neill. An n/a club and an empty club both end
// as NON after initials, and the Age Class column is not carried over.
void TestPreEntries::loadFillsEnteredTable()
{
    PreEntryEvent e;
    QVERIFY(e.read(csvLines({"Surname,First Name,Club,Course,Age Class", "white,TOM,Alderbrook Orienteers,Long,M21",
                             "adams,ann-marie,n/a,Short,W35", "o'neill,ian,,Long,M45"})));
    showClubInitials(e.event, e.screen, e.paths);
    loadNamesToStartList(e.event, e.screen, e.prompter);

    const core::Grid &entered = e.event.EntList;
    // File order, not sorted.
    QCOMPARE(tableRows(entered).mid(1),
             (Rows{enteredRow("White", "Tom", "Long", "BBQ"), enteredRow("Adams", "Ann-Marie", "Short", "NON"),
                   enteredRow("O'neill", "Ian", "Long", "NON")}));
    // Row 0 must be the Entered table's own header, not the header line from the file.
    QCOMPARE(entered.rowCells(0), core::makeEnteredTable().rowCells(0));
    for (int row = 1; row <= 3; ++row)
        verifyEnteredState(entered, row);
    // registered and enteredRows both count the three loaded entrants; courses counts two distinct
    // names while the course table has three rows, its header among them.
    QCOMPARE(e.event.counters.registered, 3);
    QCOMPARE(e.event.counters.enteredRows, 3);

    QCOMPARE(e.event.courseTable.rowCount(), 3);
    QCOMPARE(e.event.courseTable.cell(core::CourseColumn::Name, 1), QStringLiteral("Long"));
    QCOMPARE(e.event.courseTable.cell(core::CourseColumn::Name, 2), QStringLiteral("Short"));
    QCOMPARE(e.event.counters.courses, 2);
    QCOMPARE(e.event.details.numberOfCourses, 2);

    // The group panel's list follows the new rows.
    QCOMPARE(e.screen.groupChoices.size(), size_t(3));
    // Only two messages appear: File loaded from the read and Loading Complete from the load.
    QCOMPARE(e.shownMessages(), (QStringList{fileLoaded, loadingComplete}));
    // The captions wait for the next entrant added.
    QCOMPARE(e.screen.captions.entered, QStringLiteral("Entered"));
}

// Course names are taken in first-appearance order and compared as exact text, so letter case and
// a trailing blank make new names. Empty or all-blank names are skipped, and when none is left the
// table still gets one course with an empty name.
void TestPreEntries::courseTableRebuilt_data()
{
    QTest::addColumn<QStringList>("courses"); // column 3 of the pre-entries, in file order
    QTest::addColumn<QStringList>("names");   // the course table's names afterwards

    QTest::newRow("first appearance") << QStringList{"Short", "Long", "Short", "Medium", "Long"}
                                      << QStringList{"Short", "Long", "Medium"};
    QTest::newRow("blank names skipped") << QStringList{"", " ", "Long", ""} << QStringList{"Long"};
    QTest::newRow("letter case makes a new name")
        << QStringList{"Long", "long", "LONG", "Long"} << QStringList{"Long", "long", "LONG"};
    QTest::newRow("blanks around a name count") << QStringList{"Long", "Long "} << QStringList{"Long", "Long "};
    QTest::newRow("no names") << QStringList{"", ""} << QStringList{""};
    QTest::newRow("a single name") << QStringList{"Yellow"} << QStringList{"Yellow"};
    QTest::newRow("a typed course first") << QStringList{"Short", "Yellow"} << QStringList{"Short", "Yellow"};
    QTest::newRow("typed courses in another order")
        << QStringList{"Yellow", "Short", "Sprint"} << QStringList{"Yellow", "Short", "Sprint"};
}

// Three courses with details are typed in first. After loading, each row is numbered with two
// leading blanks, and a name that was typed keeps its details at its new row while the others
// start empty.
void TestPreEntries::courseTableRebuilt()
{
    QFETCH(QStringList, courses);
    QFETCH(QStringList, names);

    PreEntryEvent e;
    // Three courses typed in before, with their details.
    const QStringList typed{"Sprint", "Long", "Short"};
    // Creates rows 1 to 3 of the course table for the typed names and details.
    setup::setCourseCount(e.event, 3);
    for (int row = 1; row <= 3; ++row) {
        e.event.courseTable.setCell(core::CourseColumn::Name, row, typed[row - 1]);
        for (int column = core::CourseColumn::Length; column <= core::CourseColumn::Climb; ++column)
            e.event.courseTable.setCell(column, row, QStringLiteral("%1 %2").arg(typed[row - 1]).arg(column));
    }
    QStringList lines{"Surname,First Name,Club,Course"};
    for (const QString &course : courses)
        lines << QStringLiteral("a,b,c,\"%1\"").arg(course);
    QVERIFY(e.read(csvLines(lines)));
    loadNamesToStartList(e.event, e.screen, e.prompter);

    const core::Grid &table = e.event.courseTable;
    QCOMPARE(table.rowCount(), int(names.size()) + 1);
    QCOMPARE(e.event.counters.courses, int(names.size()));
    for (int row = 1; row < table.rowCount(); ++row) {
        // Row 1 must read "  1", the number after two blanks.
        QCOMPARE(table.cell(core::CourseColumn::Number, row), QStringLiteral("  %1").arg(row));
        QCOMPARE(table.cell(core::CourseColumn::Name, row), names[row - 1]);
        for (int column = core::CourseColumn::Length; column <= core::CourseColumn::Climb; ++column) {
            // A course typed in before keeps its details, wherever it now stands; the others start new.
            const QString name = names[row - 1];
            const QString kept = typed.contains(name) ? QStringLiteral("%1 %2").arg(name).arg(column) : QString();
            QCOMPARE(table.cell(column, row), kept);
        }
    }
}

// Hand-added rows get text in every cell, a group number, a FINISH button, colours, ticked boxes,
// a removed box and a stray box in Club. After loading all of it is gone, the table holds the
// header plus two rows, and both counters fall to 2.
void TestPreEntries::loadReplacesHandAddedRowsWhole()
{
    PreEntryEvent e;
    core::Grid &entered = e.event.EntList;
    for (int i = 0; i < 3; ++i) {
        const int row = entered.addRow();
        for (int column = 0; column < entered.columnCount(); ++column)
            entered.setCell(column, row, QStringLiteral("hand %1/%2").arg(column).arg(row));
        entered.setCell(core::EntrantColumn::GrpNo, row, QStringLiteral("1(%1)").arg(row));
        entered.setButton(core::EntrantColumn::StFin, row, {QStringLiteral("FINISH"), 70, 24});
        entered.setCellColour(core::EntrantColumn::StFin, row, core::StateColour::BeingStarted);
        entered.setCheckBox(core::EntrantColumn::Dnf, row, true);
        entered.setCellColour(core::EntrantColumn::Gender, row, core::StateColour::NotFinished);
        entered.setRowColour(row, core::StateColour::BeingStarted);
    }
    entered.removeControl(core::EntrantColumn::Extra, 2); // ticked SST: text, no box
    entered.setCheckBox(core::EntrantColumn::Club, 3, true);
    e.event.counters.registered = e.event.counters.enteredRows = 3;

    QVERIFY(e.read(csvLines({"Surname,First Name,Club,Course", "brown,ann,BBQ,Long", "lee,kim,NON,Short"})));
    loadNamesToStartList(e.event, e.screen, e.prompter);

    QCOMPARE(entered.rowCount(), 3);
    QCOMPARE(tableRows(entered).mid(1),
             (Rows{enteredRow("Brown", "Ann", "Long", "BBQ"), enteredRow("Lee", "Kim", "Short", "NON")}));
    for (int row = 1; row <= 2; ++row)
        verifyEnteredState(entered, row);
    QCOMPARE(e.event.counters.registered, 2);
    QCOMPARE(e.event.counters.enteredRows, 2);
}

// A file with only a header loads no entrants. The Entered table keeps one blank row of 14 empty
// cells with no controls, and both counters fall to 0. The course table gets its single
// empty-named course, two rows counting the header.
void TestPreEntries::headerOnlyLeavesEnteredEmpty()
{
    PreEntryEvent e;
    core::Grid &entered = e.event.EntList;
    for (int i = 0; i < 2; ++i) {
        const int row = entered.addRow();
        entered.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Hand"));
        entered.setCell(core::EntrantColumn::GrpNo, row, QStringLiteral("4(%1)").arg(row));
        entered.setButton(core::EntrantColumn::StFin, row, {QStringLiteral("START"), 60, 24});
        entered.setCheckBox(core::EntrantColumn::Dnf, row);
    }
    e.event.counters.registered = e.event.counters.enteredRows = 2;

    QVERIFY(e.read(csvLines({"Surname,First Name,Club,Course"})));
    loadNamesToStartList(e.event, e.screen, e.prompter);

    QCOMPARE(entered.rowCount(), 2);
    QVERIFY(entered.isEmpty());
    QCOMPARE(entered.rowCells(1), QStringList(14));
    for (int column = 0; column < entered.columnCount(); ++column) {
        QVERIFY(!entered.button(column, 1));
        QVERIFY(!entered.checkBox(column, 1));
        QVERIFY(!entered.cellColour(column, 1));
    }
    QCOMPARE(e.event.counters.registered, 0);
    QCOMPARE(e.event.counters.enteredRows, 0);
    QCOMPARE(e.event.courseTable.rowCount(), 2);
    QCOMPARE(e.event.counters.courses, 1);
    QCOMPARE(e.shownMessages(), (QStringList{fileLoaded, loadingComplete}));
}

// An entry list downloaded from Eventor goes the way of a pre-entry file: read, club initials,
// loaded to the start list with its courses.
void TestPreEntries::eventorEntriesToTheStartList()
{
    PreEntryEvent e;
    // A short club list, so that built-in positions 1 and 2 match the first four letters of the
    // two clubs in the file.
    e.event.clubNames = {QString(), QStringLiteral("BRAC"), QStringLiteral("YARR")};
    e.prompter.answerOpenFile(QStringLiteral(QUILLFEN_TEST_DATA "/eventor-entries.xml"));
    QVERIFY(readPreEntries(e.event, e.screen, e.prompter));
    // The XML reader adds Birth Year, Sex and Club Short Name after the four columns used in the
    // CSV tests and leaves names in their given case. An entry without a club gets empty club
    // cells.
    QCOMPARE(tableRows(e.event.PrentTbl),
             (Rows{{"Surname", "First Name", "Club", "Course", "Birth Year", "Sex", "Club Short Name"},
                   {"Łukasiewicz", "zofia", "Brackenholt Orienteers", "Long", "1987", "F", "BRK"},
                   {"中村", "健", "", "Short", "2001", "M", ""},
                   {"O'Brien & Sons", "Declan", "Yarrowmere Orienteering Club", "Long", "", "", "YOC"}}));
    // The team entry in the file is not loaded; instead the File loaded message gains a line
    // giving how many were skipped.
    QCOMPARE(e.shownMessages(),
             QStringList{fileLoaded + QStringLiteral(";1 team entry was skipped: enter their runners by hand")});

    showClubInitials(e.event, e.screen, e.paths);
    // With no configuration, initials come from the club list by position, not from the file's
    // short names BRK and YOC, and the empty club becomes NON.
    QCOMPARE(e.event.PrentTbl.cell(2, 1), QStringLiteral("BBQ"));
    QCOMPARE(e.event.PrentTbl.cell(2, 2), QStringLiteral("NON"));
    QCOMPARE(e.event.PrentTbl.cell(2, 3), QStringLiteral("BUQ"));

    e.prompter.answerMsgDialog(u'O');
    loadNamesToStartList(e.event, e.screen, e.prompter);
    const core::Grid &entered = e.event.EntList;
    QCOMPARE(entered.rowCount(), 4);
    // Sex and birth year go to Gender and DobYr; the third entry has neither, so both cells stay
    // empty.
    QCOMPARE(entered.rowCells(1), enteredRow("Łukasiewicz", "Zofia", "Long", "BBQ", "F", "1987"));
    QCOMPARE(entered.rowCells(2), enteredRow("中村", "健", "Short", "NON", "M", "2001"));
    QCOMPARE(entered.rowCells(3).mid(core::EntrantColumn::Gender, 2), (QStringList{"", ""}));
    // Letters after the first of each word are lowered and an apostrophe starts no new word, so
    // O'Brien & Sons becomes O'brien & Sons.
    QCOMPARE(entered.cell(core::EntrantColumn::Surname, 3), QStringLiteral("O'brien & Sons"));
    QCOMPARE(e.event.courseTable.cell(core::CourseColumn::Name, 1), QStringLiteral("Long"));
    QCOMPARE(e.event.courseTable.cell(core::CourseColumn::Name, 2), QStringLiteral("Short"));
    QCOMPARE(e.event.counters.registered, 3);
}

// Each reason starts with the line where the fault was found, and schema faults name the element
// in its namespace-qualified form.
void TestPreEntries::eventorEntriesRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // the start of the reason shown after the file's path

    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray open = "<EntryList xmlns=\"http://www.orienteering.org/datastandard/3.0\" iofVersion=\"3.0\">\n";
    const QByteArray event = "<Event><Name>Autumn</Name></Event>\n";
    QTest::newRow("a result list") << head + "<ResultList xmlns=\"http://www.orienteering.org/datastandard/3.0\" "
                                             "iofVersion=\"3.0\"/>\n"
                                   << "Line 2: the file is not an IOF XML 3.0 entry list (it begins with "
                                      "<ResultList>";
    QTest::newRow("an entry list of another standard")
        << head + "<EntryList xmlns=\"http://www.orienteering.org/datastandard/2.0\"/>\n"
        << "Line 2: the file is not an IOF XML 3.0 entry list";
    QTest::newRow("not well-formed") << head + open + event + "<PersonEntry>\n</EntryList>\n"
                                     << "Line 5:";
    QTest::newRow("a person entry without its person")
        << head + open + event + "<PersonEntry>\n<Class><Name>Long</Name></Class>\n</PersonEntry>\n</EntryList>\n"
        << "Line 5: Element '{http://www.orienteering.org/datastandard/3.0}Class'";
    QTest::newRow("no event") << head + open + "<PersonEntry/>\n</EntryList>\n"
                              << "Line 3: Element '{http://www.orienteering.org/datastandard/3.0}PersonEntry'";
    // A file that declares its own document type is refused with that reason at its declaring
    // line, whatever entity it declares.
    QTest::newRow("an entity reaching outside the file")
        << head + "<!DOCTYPE EntryList [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n" + open + event +
               "<PersonEntry><Person><Name><Family>&x;</Family><Given>A</Given></Name></Person></PersonEntry>\n"
               "</EntryList>\n"
        << "Line 2: the file declares a document type of its own";
}

// A file that is not an entry list, or breaks the schema, is named with the line at fault and
// changes nothing.
void TestPreEntries::eventorEntriesRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    PreEntryEvent e;
    e.event.PrentTbl.setCell(0, 1, QStringLiteral("kept"));
    const Rows before = tableRows(e.event.PrentTbl);
    e.prompter.answerOpenFile(e.write(bytes, QStringLiteral("entries.xml")));
    QVERIFY(!readPreEntries(e.event, e.screen, e.prompter));

    QCOMPARE(e.prompter.messages().size(), 1);
    // The message's first line is the file's native path and the second begins with the reason;
    // value(1) gives an empty string when there is no second line, so the check fails instead of
    // reading past the end.
    const QStringList lines = e.prompter.messages().front().message.split(u';');
    QCOMPARE(lines.front(), QDir::toNativeSeparators(e.dir.filePath(QStringLiteral("entries.xml"))));
    QVERIFY2(lines.value(1).startsWith(reason), qPrintable(lines.value(1)));
    QCOMPARE(tableRows(e.event.PrentTbl), before);
    QVERIFY(!e.event.preEntriesLoaded);
}

// Runs the slots without creating an application object, and the moc include supplies the
// meta-object code for the Q_OBJECT class defined in this source.
QTEST_APPLESS_MAIN(TestPreEntries)
#include "tst_preentries.moc"
