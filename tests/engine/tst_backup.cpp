/*
 * Tests the writing of backup and setup sets and their files. Expected bytes are built by hand for
 * table files, which hold CSV-style rows under a header, and for the line-based event-details
 * file, then compared with what backup::tableFileBytes, eventDetailsBytes and the device writers
 * produce. The BackupEvent fixture builds one example event in a temporary program folder with a
 * fake clock. Its writeSet first writes the set, then applies the command that writing returns, so
 * fn, clockAtBackup and backupTime change only when both steps succeed. Later tests read the
 * backup folder back to check names, contents, replacement of an earlier set, and that a failed
 * writing leaves the earlier files byte for byte.
 */
#include "FailingDevices.h"
#include "FakeTime.h"
#include "FileBytes.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "TableDescription.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/EventDetailsFile.h"
#include "engine/backup/TableFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "engine/setup/EventSetup.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {

using Rows = QList<QStringList>;

// Every expected table file starts with these three bytes; tableFile puts them first, so a writer
// that drops or doubles them fails every byte comparison.
const QByteArray mark("\xEF\xBB\xBF");

// The bytes of a table file: the mark, then each line with its CR LF.
QByteArray tableFile(const QList<QByteArray> &lines)
{
    QByteArray bytes = mark;
    for (const QByteArray &line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Builds the expected event-details file: each line ends in CR LF, and there are no leading mark
// bytes, unlike tableFile.
QByteArray textLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// The header line of each table kind: the Entered table has 14 columns ending in SST, the Started
// table the first 13, and the Finished table ends in the speed column instead.
const QByteArray
    enteredHeader("Surname,First Name,St/Fin,Start,Finish,Time,DNF,Course,Gender,DOB Yr,P Code,Club,GrpNo,SST");
const QByteArray
    startedHeader("Surname,First Name,St/Fin,Start,Finish,Time,DNF,Course,Gender,DOB Yr,P Code,Club,GrpNo");
const QByteArray
    finishedHeader("Surname,First Name,St/Fin,Start,Finish,Time,DNF,Course,Gender,DOB Yr,P Code,Club,GrpNo,kph||mpk");
const QByteArray courseHeader("No.,Course Name,Length km.,No. of Controls,Climb m.");

// Any kind other than the three named falls through to the Entered table, which the tests ask for
// as "entered".
core::Grid emptyTable(const QString &kind)
{
    if (kind == QLatin1String("course"))
        return core::makeCourseTable();
    if (kind == QLatin1String("started"))
        return core::makeStartedTable();
    if (kind == QLatin1String("finished"))
        return core::makeFinishedTable();
    return core::makeEnteredTable();
}

// A table of the kind with the data rows given: a cell "[ ]" is an empty cell with an unticked
// check box, "[x]" one with a ticked box; any other text is the cell's text.
core::Grid tableOf(const QString &kind, const Rows &rows)
{
    // Each given row goes in through addRow, and its cells are set by column index from 0; a row
    // shorter than the table leaves its later cells as the empty table had them.
    core::Grid table = emptyTable(kind);
    for (const QStringList &cells : rows) {
        const int row = table.addRow();
        for (int column = 0; column < int(cells.size()); ++column) {
            // Only the exact texts "[ ]" and "[x]" become check boxes; tableFileBytes then writes
            // them as N and Y, while a plain text "Y" or "N" stays text.
            if (cells[column] == QLatin1String("[ ]") || cells[column] == QLatin1String("[x]"))
                table.setCheckBox(column, row, cells[column] == QLatin1String("[x]"));
            else
                table.setCell(column, row, cells[column]);
        }
    }
    return table;
}

// Drops the final CR LF before splitting, so the list has no trailing empty line and index 1 is
// the first line after the header or version line.
QStringList fileLines(const QString &path)
{
    QString text = QString::fromUtf8(readBytes(path));
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Everything of an event that a backup may not change.
QStringList describe(const core::RunData &run)
{
    // The pieces cover the tables, details, counters, captions, folders and clock, but not fn,
    // clockAtBackup or backupTime; those are exactly what applying a written set may change, so
    // equal lists before and after show that nothing else moved.
    const core::Event &e = run.event;
    const core::EventDetails &d = e.details;
    return {describeTable(e.courseTable),
            describeTable(e.EntList),
            describeTable(e.StartList),
            describeTable(e.FinList),
            describeTable(e.FinTble),
            e.FinTble.columnItems(1).join(u'/'),
            QStringList{d.eventName, d.map, d.date.toString(), d.organiser, d.setter, d.club,
                        QString::number(d.eventType), QString::number(d.numberOfCourses), d.comments.join(u'/')}
                .join(u'|'),
            describeCounters(e.counters),
            run.screen.captions.entered + run.screen.captions.started + run.screen.captions.finished,
            e.fileRoot + u'|' + e.dataFolder + u'|' + e.clock.SWstarted() + u'|' + e.restoreTime,
            QString::number(e.clock.elapsedMs())};
}

// An event of the example: Riverside Park on 28/11/2014, two courses, a few entrants.
struct BackupEvent
{
    // placeEvent fills the run's paths from this folder, so backupFile and backupFolder point
    // inside it.
    ProgramDir programDir;
    // The event's clock reads from this fake time, so advance(ms) sets the elapsed milliseconds
    // and the wall time that the details file records.
    FakeTime time;
    core::RunData run;
    // The references are bound after run is built, because members are initialised in declaration
    // order and run comes first.
    core::Event &event = run.event;
    core::ScreenState &screen = run.screen;
    core::RunPaths &paths = run.paths;
    ScriptedPrompter prompter;

    BackupEvent()
    {
        // The paths must be placed before anything is written, since every set goes to
        // paths.backupFolder.
        programDir.placeEvent(run);
        event.clock = time.clock();

        core::EventDetails &d = event.details;
        d.eventName = QStringLiteral("Autumn MidWeek Series");
        d.map = QStringLiteral("Riverside Park");
        d.date = QDate(2014, 11, 28);
        d.organiser = QStringLiteral("Derek Pennington");
        d.setter = QStringLiteral("Bob Hart");
        d.club = QStringLiteral("Yarrowmere Orienteering Club");
        // The course count is set to 2 first, so that rows 1 and 2 of the course table exist for
        // the cells set below.
        setup::setCourseCount(event, 2);
        event.courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral("Long"));
        event.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("5.2"));
        event.courseTable.setCell(core::CourseColumn::Controls, 1, QStringLiteral("14"));
        event.courseTable.setCell(core::CourseColumn::Name, 2, QStringLiteral("Short"));
        event.courseTable.setCell(core::CourseColumn::Length, 2, QStringLiteral("2.5"));
        event.courseTable.setCell(core::CourseColumn::Controls, 2, QStringLiteral("8"));
        event.courseTable.setCell(core::CourseColumn::Climb, 2, QStringLiteral("45"));
        // Every file name of the set starts with this root, e.g. Rivers20142811_EDs.BAK.
        event.fileRoot = QStringLiteral("Rivers20142811");

        enter({"Smith", "John", "Long", "M", "1970", "ABC"});
        enter({"O'Neil, Jr", "Pat", "Short", "M", "1988", "NON"});
    }

    // Values go in the order surname, first name, course, gender, birth year, club; fewer values
    // leave the later columns empty. Both counters rise with each row, so the entrant counts in
    // the details file follow the rows.
    void enter(const QStringList &values)
    {
        core::Grid &entered = event.EntList;
        const int row = entered.addRow();
        const int columns[] = {core::EntrantColumn::Surname, core::EntrantColumn::FirstName,
                               core::EntrantColumn::Course,  core::EntrantColumn::Gender,
                               core::EntrantColumn::DobYr,   core::EntrantColumn::Club};
        for (int i = 0; i < int(values.size()); ++i)
            entered.setCell(columns[i], row, values[i]);
        core::setEnteredControls(entered, row);
        ++event.counters.registered;
        ++event.counters.enteredRows;
    }

    // The set written, and the event keeping what it keeps of it, as the window does.
    bool writeSet(backup::SetKind kind, const QDateTime &now = QDateTime::currentDateTime())
    {
        // A nullopt means the files could not be written and an error was shown. Otherwise the
        // returned command must also apply, and the method returns false in either failing case.
        const std::optional<core::Command> written = backup::writeSet(event, paths, kind, prompter, now);
        return written && event::applyCommand(event, screen, *written).applied();
    }

    QString backupFile(const QString &name) const { return QDir(paths.backupFolder).filePath(name); }

    QStringList backupFolder() const
    {
        // Hidden entries are listed too and sorted by name, so a leftover temporary such as a .new
        // file would show up in the counts that tests compare.
        return QDir(paths.backupFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    QMap<QString, QByteArray> backupBytes() const
    {
        // A snapshot of the folder, name by name, so that a failed writing can be shown to have
        // left every earlier byte as it was.
        QMap<QString, QByteArray> files;
        for (const QString &name : backupFolder())
            files.insert(name, readBytes(backupFile(name)));
        return files;
    }
};

} // namespace

class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    void tableFileBytes_data();
    void tableFileBytes();
    void tableFilesInParts_data();
    void tableFilesInParts();
    void tableFileToDevice();
    void deviceFailingPartWay_data();
    void deviceFailingPartWay();

    void clockReading_data();
    void clockReading();
    void eventDetailsFile();
    void commentLines_data();
    void commentLines();
    void textsKeptToOneLine();

    void setNames_data();
    void setNames();
    void backupWritesTheEvent();
    void backupBeforeTheClockRan();
    void secondBackupReplacesTheFirst();
    void backupChangesNothingElse();
    void removedFolderIsMadeAgain();

    void failedBackupLeavesPreviousSet_data();
    void failedBackupLeavesPreviousSet();
    void folderThatCannotBeMade();
};

void TestBackup::tableFileBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<QByteArray>("bytes");

    // Empty cells are written as "" and an unticked box as N, in both the box column and the SST
    // column.
    QTest::newRow("the example entry file")
        << "entered" << Rows{{"Smith", "John", "", "", "", "", "[ ]", "Blue", "M", "1970", "", "ABC", "", "[ ]"}}
        << tableFile({enteredHeader, "Smith,John,\"\",\"\",\"\",\"\",N,Blue,M,1970,\"\",ABC,\"\",N"});
    // A table with no data rows still gives the header and one line of 14 empty quoted cells.
    QTest::newRow("an empty table: the header and one line of empty cells")
        << "entered" << Rows{}
        << tableFile({enteredHeader, "\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\""});
    // The SST cell is a box in the first row (written N) and the text "SST" in the second, which
    // is written as it stands.
    QTest::newRow("ticked and unticked boxes, and an SST box turned to text")
        << "entered"
        << Rows{{"Ash", "Tom", "", "", "", "", "[x]", "Long", "M", "", "", "NON", "", "[ ]"},
                {"Bell", "Amy", "", "", "", "", "[ ]", "Long", "F", "", "", "NON", "2(1)", "SST"}}
        << tableFile({enteredHeader, "Ash,Tom,\"\",\"\",\"\",\"\",Y,Long,M,\"\",\"\",NON,\"\",N",
                      "Bell,Amy,\"\",\"\",\"\",\"\",N,Long,F,\"\",\"\",NON,2(1),SST"});
    QTest::newRow("a name with a comma goes in quotes")
        << "started" << Rows{{"O'Neil, Jr", "Pat", "S", "18:00:10", "", "", "[ ]", "Short", "M", "", "", "NON", ""}}
        << tableFile({startedHeader, "\"O'Neil, Jr\",Pat,S,18:00:10,\"\",\"\",N,Short,M,\"\",\"\",NON,\"\""});
    // The cell holding one double quote becomes four characters: the quotes around it and the
    // doubled quote inside.
    QTest::newRow("a double quote is doubled inside quotes")
        << "started"
        << Rows{{"Lee", "Ann \"Nan\"", "X", "18:00:10", "18:40:10", "40:00", "dnf", "Long", "F", "", "", "\"", ""}}
        << tableFile(
               {startedHeader, "Lee,\"Ann \"\"Nan\"\"\",X,18:00:10,18:40:10,40:00,dnf,Long,F,\"\",\"\",\"\"\"\",\"\""});
    // Leading blanks force quotes around a cell; trailing blanks do not, so "Long  " is written
    // bare.
    QTest::newRow("trailing blanks as they are, leading blanks kept in quotes")
        << "course" << Rows{{"  1", "Long  ", "5.2", " 14", ""}}
        << tableFile({courseHeader, "\"  1\",Long  ,5.2,\" 14\",\"\""});
    QTest::newRow("a speed text beginning with a blank")
        << "finished"
        << Rows{{"Ash", "Tom", "FINAL", "18:00:10", "18:40:10", "40:00", "", "Long", "M", "", "", "NON", "",
                 " 7.8|| 7.7"}}
        << tableFile(
               {finishedHeader, "Ash,Tom,FINAL,18:00:10,18:40:10,40:00,\"\",Long,M,\"\",\"\",NON,\"\",\" 7.8|| 7.7\""});
    // Letters outside ASCII are written as UTF-8 without quotes.
    QTest::newRow("letters of every script in UTF-8")
        << "course" << Rows{{"1", "Ōtaki Μαρία 東京 🦊", "5", "9", "Zürich"}}
        << tableFile({courseHeader, QString::fromUtf8("1,Ōtaki Μαρία 東京 🦊,5,9,Zürich").toUtf8()});
    // A cell with a line break is quoted and keeps its LF or CR LF inside the quotes, so readers
    // can tell it from the end of a row.
    QTest::newRow("a line break inside a cell goes in quotes")
        << "course" << Rows{{"1", "Long\nor short", "5", "9", "a\r\nb"}}
        << tableFile({courseHeader, "1,\"Long\nor short\",5,9,\"a\r\nb\""});
    QTest::newRow("a text of Y or N without a box stays as it is")
        << "course" << Rows{{"1", "Y", "N", "", ""}} << tableFile({courseHeader, "1,Y,N,\"\",\"\""});
}

void TestBackup::tableFileBytes()
{
    QFETCH(QString, kind);
    QFETCH(Rows, rows);
    QFETCH(QByteArray, bytes);

    QCOMPARE(backup::tableFileBytes(tableOf(kind, rows)), bytes);
}

void TestBackup::tableFilesInParts_data()
{
    // The counts sit at 998, 999, 1000 and 2500 data rows, on either side of the part boundary
    // that the row names describe, and across several parts.
    QTest::addColumn<QList<int>>("dataRows");

    QTest::newRow("a table of its blank row") << QList<int>{0};
    QTest::newRow("a table one row short of a part") << QList<int>{998};
    QTest::newRow("tables of a part, a part and a row, and two and a half parts") << QList<int>{999, 1000, 2500};
}

// Tables made in parts of rows come out whole, in their order, each file as tableFileBytes writes
// it and each digest that of its file.
void TestBackup::tableFilesInParts()
{
    QFETCH(QList<int>, dataRows);

    // All tables are built before any pointer is taken, because push_back may move the vector's
    // elements and leave earlier pointers dangling.
    std::vector<core::Grid> tables;
    for (int count : dataRows) {
        Rows rows;
        // Each name carries its row and table size, so a row put out of order or into the wrong
        // table changes the bytes; first names and boxes vary from row to row.
        for (int row = 0; row < count; ++row)
            rows.append({QStringLiteral("Name%1 of %2").arg(row).arg(count),
                         row % 3 ? QString() : QStringLiteral("Ann"), "", "", "", "", row % 2 ? "[x]" : "[ ]", "Long",
                         "F"});
        tables.push_back(tableOf(QStringLiteral("entered"), rows));
    }
    std::vector<const core::Grid *> grids;
    for (const core::Grid &table : tables)
        grids.push_back(&table);

    // One result is expected for each table, in the order given, holding the same bytes
    // tableFileBytes gives on its own and their digest.
    const std::vector<backup::TableFileBytes> files = backup::tableFilesWithDigests(grids);
    QCOMPARE(files.size(), tables.size());
    for (size_t i = 0; i < tables.size(); ++i) {
        QCOMPARE(files[i].bytes, backup::tableFileBytes(tables[i]));
        QCOMPARE(files[i].digest, backup::tableFileDigest(files[i].bytes));
    }
}

void TestBackup::tableFileToDevice()
{
    const core::Grid table =
        tableOf(QStringLiteral("entered"),
                {{"Smith", "John", "", "", "", "", "[ ]", "Blue", "M", "1970", "", "ABC", "", "[ ]"}});
    // The QBuffer writes into this array, so the bytes written can be compared directly.
    QByteArray written;
    QBuffer buffer(&written);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QString error;
    QVERIFY(backup::writeTableFile(table, buffer, error));
    QCOMPARE(written, backup::tableFileBytes(table));

    backup::EventDetailsRecord record;
    record.eventName = QStringLiteral("Autumn");
    // The buffer is rewound after clearing, or the next write would start at the old position past
    // the end of the now-empty array.
    written.clear();
    buffer.seek(0);
    QVERIFY(backup::writeEventDetailsFile(record, buffer, error));
    QCOMPARE(written, backup::eventDetailsBytes(record));

    QBuffer readOnly(&written);
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    // A device opened only for reading refuses the write, and the error text is the fixed one
    // compared below.
    QVERIFY(!backup::writeTableFile(table, readOnly, error));
    QCOMPARE(error, QStringLiteral("The file cannot be written"));
}

void TestBackup::deviceFailingPartWay_data()
{
    QTest::addColumn<bool>("detailsFile");
    QTest::addColumn<int>("failAfter");

    // failAfter is how many bytes the device takes before it fails; -1 stands for one byte fewer
    // than the whole file.
    QTest::newRow("table file: no byte taken") << false << 0;
    // Two bytes fall inside the three leading mark bytes, so the failure comes before the header.
    QTest::newRow("table file: inside the mark") << false << 2;
    QTest::newRow("table file: inside the header") << false << 40;
    QTest::newRow("table file: one byte short") << false << -1;
    QTest::newRow("details file: no byte taken") << true << 0;
    QTest::newRow("details file: part-way") << true << 30;
    QTest::newRow("details file: one byte short") << true << -1;
}

void TestBackup::deviceFailingPartWay()
{
    QFETCH(bool, detailsFile);
    QFETCH(int, failAfter);

    BackupEvent e;
    backup::EventDetailsRecord record;
    record.eventName = e.event.details.eventName;
    const QByteArray whole = detailsFile ? backup::eventDetailsBytes(record) : backup::tableFileBytes(e.event.EntList);
    // For -1 the limit is size - 1, e.g. a 200-byte file fails with 199 bytes taken.
    const qint64 limit = failAfter < 0 ? whole.size() - 1 : failAfter;

    FailingWriteDevice device(limit);
    QVERIFY(device.open(QIODevice::WriteOnly));
    QString error;
    const bool written = detailsFile ? backup::writeEventDetailsFile(record, device, error)
                                     : backup::writeTableFile(e.event.EntList, device, error);
    QVERIFY(!written);
    QCOMPARE(error, QStringLiteral("No space left on device"));
    // The writer must report the device's error and stop, and the device must hold exactly the
    // first limit bytes and nothing more.
    QCOMPARE(device.taken, whole.left(limit));
}

void TestBackup::clockReading_data()
{
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<QString>("text");

    // The reading is in tenths of a second, rounded half up and right-aligned in 8 characters:
    // 12345 ms is 123.45 tenths, written as 123, and 12350 ms is 123.5, written as 124.
    QTest::newRow("a clock that never ran") << qint64(0) << "       0";
    QTest::newRow("below half a tenth") << qint64(49) << "       0";
    QTest::newRow("half a tenth rounds up") << qint64(50) << "       1";
    QTest::newRow("12.345 s") << qint64(12345) << "     123";
    QTest::newRow("12.35 s rounds away from zero") << qint64(12350) << "     124";
    QTest::newRow("a whole day") << qint64(86400000) << "  864000";
    // 12345678901 ms gives 123456789 tenths, nine digits, which are written whole rather than cut
    // to 8.
    QTest::newRow("wider than the field is not cut") << qint64(12345678901) << "123456789";
}

void TestBackup::clockReading()
{
    QFETCH(qint64, elapsedMs);
    QFETCH(QString, text);
    QCOMPARE(backup::clockReadingText(elapsedMs), text);
}

void TestBackup::eventDetailsFile()
{
    BackupEvent e;
    e.event.details.eventType = 2;
    e.event.details.comments = QStringList{QStringLiteral("Parking at the north gate")};
    e.event.details.eventName = QStringLiteral("Łódź – Ōtaki 東京");
    e.event.counters.groups = 3;
    e.event.counters.started = 5;
    e.event.counters.finished = 4;
    e.event.counters.restoredEventType = 1;
    e.event.clock.switchOn();
    e.time.advance(12350);

    QVERIFY(e.writeSet(backup::SetKind::Backup, QDateTime(QDate(2014, 11, 28), QTime(19, 5, 7))));
    const QString fn = e.backupFile(QStringLiteral("Rivers20142811_EDs.BAK"));
    QCOMPARE(e.event.fn, fn);
    // After the comments, the digest of every table file written with it.
    const auto vouching = [&e](const char *marker) {
        const QByteArray table = readBytes(e.backupFile(QStringLiteral("Rivers20142811_%1.BAK").arg(marker)));
        return QStringLiteral("BLAKE2b-256 %1 ").arg(marker) +
               QString::fromLatin1(QCryptographicHash::hash(table, QCryptographicHash::Blake2b_256).toHex());
    };
    QCOMPARE(readBytes(fn), textLines({"Version5",
                                       "     124",
                                       "19:05:07",
                                       "18:00:00",
                                       "2",
                                       "3",
                                       "2",
                                       "1",
                                       "2",
                                       "5",
                                       "4",
                                       QDir::toNativeSeparators(fn),
                                       "Rivers20142811",
                                       e.event.dataFolder,
                                       "Łódź – Ōtaki 東京",
                                       "Normal Club Event[2]",
                                       "Riverside Park",
                                       "28/11/2014",
                                       "Derek Pennington",
                                       "Bob Hart",
                                       "Yarrowmere Orienteering Club",
                                       "2",
                                       "1",
                                       "Parking at the north gate",
                                       vouching("CT"),
                                       vouching("EN"),
                                       vouching("ST"),
                                       vouching("FN")}));
}

void TestBackup::commentLines_data()
{
    QTest::addColumn<QStringList>("comments");
    QTest::newRow("none: a count of 0 and nothing after it") << QStringList{};
    QTest::newRow("one") << QStringList{"Parking at the north gate"};
    QTest::newRow("two, one of them empty") << QStringList{"", "Bring a whistle"};
}

void TestBackup::commentLines()
{
    QFETCH(QStringList, comments);
    backup::EventDetailsRecord record;
    record.comments = comments;
    // A bare record writes no table files, so no digest lines follow the comments and the count
    // below is exact.
    QStringList lines = QString::fromUtf8(backup::eventDetailsBytes(record)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.takeLast(), QString()); // every line ends with CR LF, the last included
    // 23 fixed lines, from the version line up to the comment count, then one line per comment; no
    // comments gives 23 lines.
    QCOMPARE(lines.size(), 23 + comments.size());
    QCOMPARE(lines[22], QString::number(comments.size()));
    QCOMPARE(lines.mid(23), comments);
}

void TestBackup::textsKeptToOneLine()
{
    // The file has no quoting: a line break typed into a text would shift every later line.
    backup::EventDetailsRecord record;
    // Each LF becomes one blank and each CR LF two, so "a\r\nb" is written as "a  b".
    record.eventName = QStringLiteral("Two\nlines");
    record.comments = QStringList{QStringLiteral("a\r\nb")};
    const QStringList lines = QString::fromUtf8(backup::eventDetailsBytes(record)).split(QStringLiteral("\r\n"));
    // 23 fixed lines, the one comment line and the empty piece after the final CR LF make 25.
    QCOMPARE(lines.size(), 25);
    QCOMPARE(lines[14], QStringLiteral("Two lines"));
    QCOMPARE(lines[23], QStringLiteral("a  b"));
}

void TestBackup::setNames_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fileRoot");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");

    const int setup = int(backup::SetKind::Setup);
    const int backup = int(backup::SetKind::Backup);
    // An empty file root still gives files, each named with a bare leading underscore.
    QTest::newRow("Save this Setup before Start Event")
        << setup << "" << QStringList{"_CT.SET", "_EDs.SET", "_EN.SET"} << "Event Setup Details"
        << "Entry Table and Event Details have been saved;in the folder;%1";
    QTest::newRow("Save this Setup: three files")
        << setup << "Rivers20142811"
        << QStringList{"Rivers20142811_CT.SET", "Rivers20142811_EDs.SET", "Rivers20142811_EN.SET"}
        << "Event Setup Details"
        << "Entry Table and Event Details have been saved;in the folder;%1";
    // Backup Tables writes the two files Save this Setup leaves out: the finish and start tables.
    QTest::newRow("Backup Tables: five files")
        << backup << "Rivers20142811"
        << QStringList{"Rivers20142811_CT.BAK", "Rivers20142811_EDs.BAK", "Rivers20142811_EN.BAK",
                       "Rivers20142811_FN.BAK", "Rivers20142811_ST.BAK"}
        << "Data Backup"
        << "Tables and Event Details have been saved;in the folder;%1";
}

void TestBackup::setNames()
{
    QFETCH(int, kind);
    QFETCH(QString, fileRoot);
    QFETCH(QStringList, files);
    QFETCH(QString, caption);
    QFETCH(QString, message);

    BackupEvent e;
    e.event.fileRoot = fileRoot;
    QVERIFY(e.writeSet(backup::SetKind(kind)));
    QCOMPARE(e.backupFolder(), files);
    QCOMPARE(e.prompter.messages().size(), 1);
    const ScriptedPrompter::Message &shown = e.prompter.messages().front();
    QCOMPARE(shown.caption, caption);
    QCOMPARE(shown.kind, QStringLiteral("I"));
    QCOMPARE(shown.message, message.arg(QDir::toNativeSeparators(QDir(e.paths.backupFolder).absolutePath())));
    QCOMPARE(shown.buttons, QStringLiteral("OK"));

    // The writing order ends with the event-details file, which is therefore replaced after all
    // the tables.
    QStringList ordered = backup::setFileNames(fileRoot, backup::SetKind(kind));
    QCOMPARE(ordered.back(), fileRoot + QStringLiteral("_EDs.") + backup::setExtension(backup::SetKind(kind)));
    ordered.sort();
    QCOMPARE(ordered, files);
}

void TestBackup::backupWritesTheEvent()
{
    BackupEvent e;
    e.event.clock.switchOn();
    // 60000 ms is 600 tenths, so the reading recorded in the event is "     600".
    e.time.advance(60000);
    e.event.StartList.addRow();
    e.event.StartList.setCell(core::EntrantColumn::Surname, 1, QStringLiteral("Runner"));
    // The running-table row is written like any other; the file must match tableFileBytes of the
    // Started table after it.
    core::setRunningControls(e.event.StartList, 1);

    QVERIFY(e.writeSet(backup::SetKind::Backup));
    QCOMPARE(readBytes(e.backupFile(QStringLiteral("Rivers20142811_CT.BAK"))),
             backup::tableFileBytes(e.event.courseTable));
    QCOMPARE(readBytes(e.backupFile(QStringLiteral("Rivers20142811_EN.BAK"))), backup::tableFileBytes(e.event.EntList));
    QCOMPARE(readBytes(e.backupFile(QStringLiteral("Rivers20142811_ST.BAK"))),
             backup::tableFileBytes(e.event.StartList));
    QCOMPARE(readBytes(e.backupFile(QStringLiteral("Rivers20142811_FN.BAK"))), backup::tableFileBytes(e.event.FinList));
    // All 14 columns of the Entered table, those hidden on screen included.
    QCOMPARE(fileLines(e.backupFile(QStringLiteral("Rivers20142811_EN.BAK")))[2],
             QStringLiteral("\"O'Neil, Jr\",Pat,\"\",\"\",\"\",\"\",N,Short,M,1988,\"\",NON,\"\",N"));
    QCOMPARE(e.event.clockAtBackup, QStringLiteral("     600"));
    QCOMPARE(e.event.fn, e.backupFile(QStringLiteral("Rivers20142811_EDs.BAK")));
}

void TestBackup::backupBeforeTheClockRan()
{
    BackupEvent e;
    // A clock that never ran gives the reading 0 and an empty clock-start line, while the backup
    // time is still the given 17:30:00.
    QVERIFY(e.writeSet(backup::SetKind::Setup, QDateTime(QDate(2014, 11, 28), QTime(17, 30))));
    const QStringList lines = fileLines(e.backupFile(QStringLiteral("Rivers20142811_EDs.SET")));
    QCOMPARE(lines[1], QStringLiteral("       0"));
    QCOMPARE(lines[2], QStringLiteral("17:30:00"));
    QCOMPARE(lines[3], QString());
    QCOMPARE(e.event.clockAtBackup, QStringLiteral("       0"));
    QCOMPARE(e.event.backupTime, QStringLiteral("17:30:00"));
}

void TestBackup::secondBackupReplacesTheFirst()
{
    BackupEvent e;
    e.event.clock.switchOn();
    e.time.advance(10000);
    // Each writing passes the fake wall time, so the second set's times follow from the advances
    // alone.
    QVERIFY(e.writeSet(backup::SetKind::Backup, e.time.wall));
    e.time.advance(95000);
    e.enter({"Young", "Zoe", "Long", "F", "2001", "BRK"});
    QVERIFY(e.writeSet(backup::SetKind::Backup, e.time.wall));

    // One set, the second, and nothing left of the writing beside it.
    QCOMPARE(e.backupFolder().size(), 5);
    const QStringList lines = fileLines(e.event.fn);
    QCOMPARE(lines[1], QStringLiteral("    1050"));
    QCOMPARE(lines[2], QStringLiteral("18:01:45"));
    QCOMPARE(lines[8], QStringLiteral("3"));
    QCOMPARE(readBytes(e.backupFile(QStringLiteral("Rivers20142811_EN.BAK"))), backup::tableFileBytes(e.event.EntList));
    QCOMPARE(e.event.backupTime, QStringLiteral("18:01:45"));
}

void TestBackup::backupChangesNothingElse()
{
    BackupEvent e;
    e.event.clock.switchOn();
    e.time.advance(5000);
    const QStringList before = describe(e.run);
    QVERIFY(e.writeSet(backup::SetKind::Backup));
    // Both kinds are written one after the other, and the event, including its running clock, is
    // compared with the state before either.
    QVERIFY(e.writeSet(backup::SetKind::Setup));
    QCOMPARE(describe(e.run), before);
    QVERIFY(e.event.clock.isRunning());
}

void TestBackup::removedFolderIsMadeAgain()
{
    BackupEvent e;
    // The backup folder is made again when it is missing, and Save this Setup then writes its
    // three files into it.
    QVERIFY(QDir(e.paths.backupFolder).removeRecursively());
    QVERIFY(e.writeSet(backup::SetKind::Setup));
    QCOMPARE(e.backupFolder().size(), 3);
}

void TestBackup::failedBackupLeavesPreviousSet_data()
{
    // in the way: the name under the backup folder where a folder is put; reported: the file named
    // in the message.
    // reason: the reason shown, empty where the system gives it.
    QTest::addColumn<QString>("inTheWay");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("reason");

    const QString folder = QStringLiteral("A folder of that name is in the way");
    // A folder holding the file's own name makes that file's move into place fail, at the first, a
    // middle or the last rename.
    QTest::newRow("the course file, replaced first") << "Rivers20142811_CT.BAK"
                                                     << "Rivers20142811_CT.BAK" << folder;
    QTest::newRow("the finish file, after three others are in place") << "Rivers20142811_FN.BAK"
                                                                      << "Rivers20142811_FN.BAK" << folder;
    QTest::newRow("the event-details file, replaced last") << "Rivers20142811_EDs.BAK"
                                                           << "Rivers20142811_EDs.BAK" << folder;
    // Blocking the start file's temporary makes the writing fail before any rename, with a reason
    // from the system that is only checked to be non-empty.
    QTest::newRow("the temporary of the start file") << "Rivers20142811_ST.BAK.new"
                                                     << "Rivers20142811_ST.BAK"
                                                     << "";
}

void TestBackup::failedBackupLeavesPreviousSet()
{
    QFETCH(QString, inTheWay);
    QFETCH(QString, reported);
    QFETCH(QString, reason);

    BackupEvent e;
    e.event.clock.switchOn();
    e.time.advance(30000);
    QVERIFY(e.writeSet(backup::SetKind::Backup));
    const QString blocked = e.backupFile(inTheWay);
    QFile::remove(blocked);
    // The file is removed and a folder with a folder inside it is made under its name, so the
    // writing cannot put its file there.
    QVERIFY(QDir().mkpath(QDir(blocked).filePath(QStringLiteral("inside"))));
    // The snapshot is taken after the blocking folder is in place, so it is part of what must stay
    // unchanged.
    const QMap<QString, QByteArray> previous = e.backupBytes();
    const QString clockAtBackup = e.event.clockAtBackup;
    const QString backupTime = e.event.backupTime;

    e.time.advance(60000);
    e.enter({"Young", "Zoe", "Long", "F", "2001", "BRK"});
    // The entrant and comment differ from the first set, so any file of the new set that got in
    // would change the folder's bytes.
    e.event.details.comments = QStringList{QStringLiteral("changed")};
    const QStringList before = describe(e.run);
    const int shown = int(e.prompter.messages().size());
    QVERIFY(!e.writeSet(backup::SetKind::Backup, e.time.wall));

    QCOMPARE(e.backupBytes(), previous);
    QCOMPARE(e.prompter.messages().size(), shown + 1);
    const ScriptedPrompter::Message &error = e.prompter.messages().back();
    QCOMPARE(error.caption, QStringLiteral("Error!"));
    QCOMPARE(error.kind, QStringLiteral("!"));
    QCOMPARE(error.buttons, QStringLiteral("OK"));
    const QStringList parts = error.message.split(u';');
    // The message has three parts separated by semicolons: the file, the reason, and the statement
    // that nothing was replaced.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0], QDir::toNativeSeparators(e.backupFile(reported)));
    if (reason.isEmpty())
        QVERIFY2(!parts[1].isEmpty(), qPrintable(error.message));
    else
        QCOMPARE(parts[1], reason);
    QCOMPARE(parts[2], QStringLiteral("Nothing was replaced: the previous files are unchanged"));
    QCOMPARE(describe(e.run), before);
    // No command was applied, so the times of the earlier set stay recorded in the event.
    QCOMPARE(e.event.clockAtBackup, clockAtBackup);
    QCOMPARE(e.event.backupTime, backupTime);
}

void TestBackup::folderThatCannotBeMade()
{
    BackupEvent e;
    QVERIFY(QDir(e.paths.backupFolder).removeRecursively());
    // A plain file at the folder's path stops the folder from being made, which is reported with
    // the folder's own path.
    QFile file(e.paths.backupFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(!e.writeSet(backup::SetKind::Backup));
    QCOMPARE(e.prompter.messages().size(), 1);
    QCOMPARE(e.prompter.messages().front().message,
             QDir::toNativeSeparators(e.paths.backupFolder) +
                 QStringLiteral(";The backup folder cannot be made;Nothing was replaced: the previous files are "
                                "unchanged"));
    // fn stays empty because nothing was written and no command was applied.
    QVERIFY(e.event.fn.isEmpty());
}

// The tests need no application object, so no QApplication is created.
QTEST_APPLESS_MAIN(TestBackup)
#include "tst_backup.moc"
