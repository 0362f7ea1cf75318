/*
 * Tests the backup and setup sets: files sharing a root name such as Rivers20142811, one per
 * marker. A backup has CT, EN, ST, FN and EDs files ending .BAK; a setup has CT, EN and EDs files
 * ending .SET. The EDs file holds the event details and a BLAKE2b-256 digest line for each table
 * file. Low-level tests feed bytes to the table-file reader and the event-details parser, covering
 * quoting, encodings, truncation and failing reads. The restore tests use a Program fixture:
 * initTestCase writes the race's sets once into m_race, install copies a set into each test's own
 * backup folder, and restores run through askAndTakeSet with answers queued on a ScriptedPrompter.
 * A restore is judged by describe() against the reference the whole backup set leaves, and every
 * refusal must leave describe() unchanged.
 */
#include "Commands.h"
#include "EventState.h"
#include "FailingDevices.h"
#include "FakeTime.h"
#include "FileBytes.h"
#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "SetTaken.h"
#include "TableDescription.h"
#include "TimingByHand.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/EventDetailsFile.h"
#include "engine/backup/SetPayload.h"
#include "engine/backup/TableFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/event/CommandApply.h"
#include "engine/setup/EventSetup.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/Starting.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

using Rows = QList<QStringList>;

// Every line gets its end mark, the last one included; a file whose last line end is missing is
// built by hand instead.
QByteArray lines(const QList<QByteArray> &list, const QByteArray &end = "\r\n")
{
    QByteArray bytes;
    for (const QByteArray &line : list)
        bytes += line + end;
    return bytes;
}

// Undoes joinLines: one final CRLF is dropped before splitting, so "a\r\nb\r\n" gives a and b with
// no empty last line.
QStringList textLines(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

QByteArray joinLines(const QStringList &list)
{
    QByteArray bytes;
    for (const QString &line : list)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// Everything of an event that a restore may change.
QStringList describe(const core::RunData &run)
{
    const core::Event &e = run.event;
    const core::EventDetails &d = e.details;
    // The parts keep this order because oldVersion compares them by index: 0 to 6 are course,
    // entered, started, finished, pad, course names and details.
    return {QStringLiteral("course: ") + describeTable(e.courseTable),
            QStringLiteral("entered: ") + describeTable(e.EntList),
            QStringLiteral("started: ") + describeTable(e.StartList),
            QStringLiteral("finished: ") + describeTable(e.FinList),
            QStringLiteral("pad: ") + describeTable(e.FinTble) + e.FinTble.columnItems(1).join(u'/'),
            QStringLiteral("course names: ") + e.courseTable.columnItems(core::CourseColumn::Name).join(u'/'),
            QStringLiteral("details: ") +
                QStringList{d.eventName, d.map, d.date.toString(), d.organiser, d.setter, d.club,
                            QString::number(d.eventType), QString::number(d.numberOfCourses),
                            d.scoreEvent ? QStringLiteral("score") : QString(), d.comments.join(u'/')}
                    .join(u'|'),
            QStringLiteral("counters: ") + describeCounters(e.counters),
            QStringLiteral("captions: ") + run.screen.captions.entered + run.screen.captions.started +
                run.screen.captions.finished,
            QStringLiteral("texts: ") + QStringList{e.fileRoot, e.dataFolder, e.clock.SWstarted(), e.clockAtBackup,
                                                    e.backupTime, e.restoreTime, e.fn}
                                            .join(u'|'),
            QStringLiteral("flags: %1 %2 %3 %4")
                .arg(e.writtenByThisVersion)
                .arg(run.screen.timerSwitchEnabled)
                .arg(run.screen.participantPagesShown)
                .arg(e.clock.isRunning())};
}

// Messages come first, then notices marked "notice|", so an expected list puts every message
// before any notice.
QStringList shown(const ScriptedPrompter &prompter)
{
    QStringList texts = prompter.messageTexts();
    for (const QString &notice : prompter.notices())
        texts << QStringLiteral("notice|") + notice;
    return texts;
}

// A message text joins its caption, kind, message and buttons with '|', and ';' separates the
// message's lines.
const QString notABackup =
    QStringLiteral("Error!|!|The selected file is not a backup or setup;created by this program;Please try again|OK");
const QString setupLoaded =
    QStringLiteral("Setup details Loaded|I|Do NOT forget to Start the Timer;before any entrant is started!!|OK");
// The last line of every refusal of a set.
const QString unchanged = QStringLiteral("Nothing was restored: the event is unchanged");

// The refusal of a set whose files were not written together, naming them.
QString notWrittenTogether(const QString &folder, const QStringList &names)
{
    // Each name becomes a message line of its own, in the order given, and the folder is in native
    // form, as the message shows it.
    return QStringLiteral("Error!|!|These files in %1 were not written together:;%2;Writing the set was cut short, "
                          "or a file was changed after it was written;%3|OK")
        .arg(QDir::toNativeSeparators(folder), names.join(u';'), unchanged);
}

// A program directory with its backup folder, and an event in it.
struct Program
{
    ProgramDir dir;
    FakeTime time;
    core::RunData run;
    // These refer into run, which is declared above them, so they bind to an object already built.
    core::Event &event = run.event;
    core::ScreenState &screen = run.screen;
    core::RunPaths &paths = run.paths;
    ScriptedPrompter prompter;
    // The start signal's output is given the fake time, and start() ends it after each start.
    RecordingToneOutput signal{&time};
    RecordingToneOutput beep;

    Program()
    {
        dir.placeEvent(run);
        // The event's clock runs on the fixture's FakeTime, so time.advance drives every time the
        // race records.
        event.clock = time.clock();
        event.details.startSignal = 0;
    }

    QString backupFile(const QString &name) const { return QDir(paths.backupFolder).filePath(name); }

    // A program started afresh on the same directory, its clock not yet switched on.
    void restart()
    {
        // The event is replaced whole, while run.screen keeps what it had.
        event = core::Event();
        paths.programFolder = dir.path();
        paths.configFile = dir.iniPath();
        paths.backupFolder = dir.filePath(QStringLiteral("Backup Files"));
        event.dataFolder = dir.filePath(QStringLiteral("Result Files"));
        // A new clock on the same FakeTime, not switched on, as in a program just started.
        event.clock = time.clock();
        // A new prompter, so answers and messages from before the restart do not carry over.
        prompter = ScriptedPrompter();
    }

    // Returns the first row from row 1 whose surname matches, which for the two Coles is the first
    // of them.
    int rowOf(const core::Grid &table, const QString &surname) const
    {
        for (int row = 1; row < table.rowCount(); ++row)
            if (table.cell(core::EntrantColumn::Surname, row) == surname)
                return row;
        // -1 when no row matches.
        return -1;
    }

    void enter(const QString &surname, const QString &first, const QString &course, const QString &grpNo = {})
    {
        core::Grid &entered = event.EntList;
        const int row = entered.addRow();
        entered.setCell(core::EntrantColumn::Surname, row, surname);
        entered.setCell(core::EntrantColumn::FirstName, row, first);
        entered.setCell(core::EntrantColumn::Course, row, course);
        // Every entrant belongs to club NON.
        entered.setCell(core::EntrantColumn::Club, row, QStringLiteral("NON"));
        entered.setCell(core::EntrantColumn::GrpNo, row, grpNo);
        core::setEnteredControls(entered, row);
        ++event.counters.registered;
        ++event.counters.enteredRows;
        // The table is sorted after each add, so row numbers shift; rows are looked up by surname
        // afterwards.
        core::sortParticipants(entered, core::EntrantColumn::Surname);
    }

    void start(const QString &surname)
    {
        // 20 s pass between starts, so each start has a time of its own.
        time.advance(20000);
        // A refused start fails the test at once, since every later test relies on the race being
        // as built here.
        if (!byHand::recordStart(event, screen, rowOf(event.EntList, surname), prompter, signal, {}))
            QTest::qFail("START refused", __FILE__, __LINE__);
        signal.end();
    }

    void finish(const QString &surname)
    {
        // Ten minutes pass before each finish.
        time.advance(600000);
        byHand::recordFinish(event, rowOf(event.StartList, surname), prompter, beep);
    }

    // Riverside Park on 28/11/2014, two courses and participants in every state: entered (one
    // marked SST), running (a group of two and a name with a comma), finished awaiting
    // confirmation, marked out, and confirmed finished; names with quotes and letters of other
    // scripts; comments.
    void fillRace()
    {
        core::EventDetails &d = event.details;
        d.eventName = QStringLiteral("Autumn MidWeek Series");
        d.map = QStringLiteral("Riverside Park");
        d.date = QDate(2014, 11, 28);
        d.organiser = QStringLiteral("Derek Pennington");
        d.setter = QStringLiteral("Bob Hart");
        d.club = QStringLiteral("Yarrowmere Orienteering Club");
        d.comments = QStringList{QStringLiteral("Parking at the north gate"), QStringLiteral("Bring a whistle")};
        // The comment count is set by hand to agree with the two comments.
        event.counters.commentLines = 2;
        // Event type 2 is taken with the course names courseNamesOf gives for it.
        setup::takeEventType(event, 2, setup::courseNamesOf(paths, 2));
        setup::setCourseCount(event, 2);
        // Columns 1 to 4 of the two course rows; column 0 is not set here.
        const QStringList courses[] = {{"Red", "5.2", "14", ""}, {"Orange", "2.5", "8", "45"}};
        for (int c = 0; c < 2; ++c)
            for (int column = 0; column < 4; ++column)
                event.courseTable.setCell(column + 1, c + 1, courses[c][column]);
        // Gives the root Rivers20142811 that every file name of the race's sets begins with.
        event.fileRoot = setup::fileNameRoot(d.map, 2014, 28, 11);

        enter(QStringLiteral("Ash"), QStringLiteral("Tom"), QStringLiteral("Red"));
        enter(QStringLiteral("Bell"), QStringLiteral("Amy"), QStringLiteral("Red"));
        // Bell is marked SST, a mark a restore brings back as text.
        timing::markSst(event, rowOf(event.EntList, QStringLiteral("Bell")), true);
        // The two Coles form group 1, and the counter is set to match just after.
        enter(QStringLiteral("Cole"), QStringLiteral("Dan"), QStringLiteral("Orange"), QStringLiteral("1(1)"));
        enter(QStringLiteral("Cole"), QStringLiteral("Eve"), QStringLiteral("Orange"), QStringLiteral("1(2)"));
        event.counters.groups = 1;
        // A comma in the surname and, below, a quote in a first name and letters of several
        // scripts exercise the quoting of the table files.
        enter(QStringLiteral("O'Neil, Jr"), QStringLiteral("Pat"), QStringLiteral("Orange"));
        enter(QStringLiteral("Ōtsuka"), QStringLiteral("Mía"), QStringLiteral("Red"));
        enter(QStringLiteral("Lee"), QStringLiteral("Ann \"Nan\""), QStringLiteral("Red"));
        enter(QStringLiteral("Παππά"), QStringLiteral("Μαρία"), QStringLiteral("Orange"));
        enter(QStringLiteral("Zhang"), QStringLiteral("伟"), QStringLiteral("Red"));

        // The clock runs from here, and every start and finish is timed against it.
        event.clock.switchOn();
        // Cole is started once, yet restoredRowsFinishByEveryMeans finds both Cole rows running.
        for (const char *name : {"Παππά", "Zhang", "Cole", "O'Neil, Jr", "Ōtsuka", "Lee"})
            start(QString::fromUtf8(name));
        // Παππά and Zhang finish and are then confirmed into the Finished table by MoveFinishers.
        finish(QStringLiteral("Παππά"));
        finish(QStringLiteral("Zhang"));
        timing::MoveFinishers(event, screen.captions);
        // Ōtsuka finishes after the confirmation, so that row stays in Started awaiting it.
        finish(QStringLiteral("Ōtsuka"));
        time.advance(1000);
        // Lee is marked as not finished.
        timing::applyDnfTick(event, dnfTick(event, rowOf(event.StartList, QStringLiteral("Lee")), true));
        time.advance(1000);
    }

    // The race grown to 300 participants, its first course made longer and its finishers
    // confirmed: every table differs from the race's own.
    void fillLargerRace()
    {
        fillRace();
        // The first course's length changes, so the course table differs from the race's.
        event.courseTable.setCell(core::CourseColumn::Length, 1, QStringLiteral("6.1"));
        // fillRace leaves nine registered, so 291 more are entered, numbered from Entrant001 with
        // three digits.
        for (int i = 1; event.counters.registered < 300; ++i)
            enter(QStringLiteral("Entrant%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Sam"),
                  QStringLiteral("Orange"));
        // This confirms Ōtsuka and the marked-out Lee, so Started and Finished differ from the
        // race's too.
        timing::MoveFinishers(event, screen.captions);
    }

    QStringList backupNames(backup::SetKind kind) const { return backup::setFileNames(event.fileRoot, kind); }

    bool backUp(backup::SetKind kind)
    {
        // A prompter of its own keeps the backup's messages out of p.prompter, which the tests
        // read.
        ScriptedPrompter quiet;
        const std::optional<core::Command> written = backup::writeSet(event, paths, kind, quiet, time.wall);
        // Writing gives a command, and the backup counts only if that command also applies.
        return written && event::applyCommand(event, screen, *written).applied();
    }

    SetTaken restore(backup::SetKind kind, const QString &name)
    {
        // The file answer is queued first, so when askAndTakeSet asks for a file it gets this one.
        prompter.answerOpenFile(backupFile(name));
        return askAndTakeSet(run, kind, prompter, time.wall);
    }
};

// The race's backup set, written once; every test copies it into its own program directory.
struct RaceSet
{
    // Maps each file name of the backup set to its bytes.
    QMap<QString, QByteArray> backup;
    QMap<QString, QByteArray> setup;
    QStringList reference; // the event as the restore of the whole backup set leaves it
    // Both sets as they were written earlier, when the race had 300 participants, by name.
    QMap<QString, QByteArray> earlier;
};

// The table file of a set replaced, and the digest the set's event-details file holds for it, as
// though the program had written the set so.
void writeVouchedTable(const QString &tablePath, const QString &detailsPath, const QString &marker,
                       const QByteArray &bytes)
{
    // The new bytes are written first, then the marker's digest line is replaced by their digest,
    // so the set still holds together.
    writeBytes(tablePath, bytes);
    QStringList details = textLines(readBytes(detailsPath));
    const QString vouching = QStringLiteral("BLAKE2b-256 %1 ").arg(marker);
    // Finds the first line of the form "BLAKE2b-256 <marker> ", and the test fails if the file
    // holds none.
    const auto line = std::find_if(details.begin(), details.end(),
                                   [&vouching](const QString &text) { return text.startsWith(vouching); });
    QVERIFY(line != details.end());
    *line = vouching + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).toHex());
    // joinLines ends every line with CRLF, the last included, as the file was read.
    writeBytes(detailsPath, joinLines(details));
}

// The event-details file as programs wrote it before it vouched for its tables: the lines up to
// the last comment.
QByteArray withoutTableDigests(const QByteArray &details)
{
    const QStringList list = textLines(details);
    return joinLines(list.mid(0, 23 + list.value(22).toInt()));
}

} // namespace

class TestRestore : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this once before every other slot, so m_race is filled before any test reads it.
    void initTestCase();

    void readTableFile_data();
    void readTableFile();
    void tableFileRefused_data();
    void tableFileRefused();
    void deviceFailingPartWay();
    void loadReplacesTableContent();

    void eventTypeLine_data();
    void eventTypeLine();
    void oldLayout();
    void tableDigestLines_data();
    void tableDigestLines();
    void detailsFileRefused_data();
    void detailsFileRefused();
    void detailsInWindows1252();

    void dialogPrepared_data();
    void dialogPrepared();
    void anyFileRestoresTheSet_data();
    void anyFileRestoresTheSet();
    void wrongKindRefused_data();
    void wrongKindRefused();
    void detailsRestored();
    void setupNeverReadsStartOrFinish();
    void restoredRowsFinishByEveryMeans();
    void restoredTypeChoosesCourseNames_data();
    void restoredTypeChoosesCourseNames();
    void commentsAppendedOnEveryRestore();
    void courseNumbers_data();
    void courseNumbers();
    void aCommandCarriesTheSetItRead();
    void tableInTheCommandsBytes_data();
    void tableInTheCommandsBytes();
    void oldVersion_data();
    void oldVersion();
    void roundTrip();
    void controlCharacterInEveryCellRoundTrips_data();
    void controlCharacterInEveryCellRoundTrips();
    void brokenSetChangesNothing_data();
    void brokenSetChangesNothing();
    void interruptedWritingRefused_data();
    void interruptedWritingRefused();
    void tableNotVouchedForRefused();
    void countersNeverBelowZero();
    void restoreIntoRunningEvent();

private:
    // A program with the race's sets in its backup folder.
    void install(Program &p, backup::SetKind kind) const;
    // Filled by initTestCase and only read by the tests after it.
    RaceSet m_race;
};

void TestRestore::initTestCase()
{
    Program p;
    p.fillRace();
    // Both kinds are written from the same event, so the setup and the backup describe the same
    // race.
    QVERIFY(p.backUp(backup::SetKind::Backup));
    QVERIFY(p.backUp(backup::SetKind::Setup));
    for (backup::SetKind kind : {backup::SetKind::Backup, backup::SetKind::Setup})
        for (const QString &name : p.backupNames(kind))
            (kind == backup::SetKind::Backup ? m_race.backup : m_race.setup)
                .insert(name, readBytes(p.backupFile(name)));

    // The 300-participant race writes the files that interruptedWritingRefused puts under their
    // earlier names; both kinds share one map because their extensions keep the names apart.
    Program larger;
    larger.fillLargerRace();
    QVERIFY(larger.backUp(backup::SetKind::Backup));
    QVERIFY(larger.backUp(backup::SetKind::Setup));
    for (backup::SetKind kind : {backup::SetKind::Backup, backup::SetKind::Setup})
        for (const QString &name : larger.backupNames(kind))
            m_race.earlier.insert(name, readBytes(larger.backupFile(name)));

    // The reference comes from a restore rather than from the race itself, because a restore does
    // not bring everything back (the clock is left off, for one).
    Program fresh;
    install(fresh, backup::SetKind::Backup);
    // Opening the course file alone restores the whole set.
    QVERIFY(fresh.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_CT.BAK")).complete);
    m_race.reference = describe(fresh.run);
}

void TestRestore::install(Program &p, backup::SetKind kind) const
{
    // Only one kind is written; tests that need both call install twice.
    const QMap<QString, QByteArray> &files = kind == backup::SetKind::Backup ? m_race.backup : m_race.setup;
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        writeBytes(p.backupFile(it.key()), it.value());
}

void TestRestore::readTableFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Rows>("rows");

    // A byte-order mark before the header, quoted commas, doubled quotes, and four quote marks
    // making a quoted cell that holds one quote.
    QTest::newRow("quotes and doubled quotes") << lines({"\xEF\xBB\xBF"
                                                         "a,b,c",
                                                         "\"O'Neil, Jr\",\"Ann \"\"Nan\"\"\",\"\"\"\""})
                                               << Rows{{"a", "b", "c"}, {"O'Neil, Jr", "Ann \"Nan\"", "\""}};
    QTest::newRow("\"\" is an empty cell") << lines({"a,b,c", "\"\",\"\",\"\""}) << Rows{{"a", "b", "c"}, {"", "", ""}};
    // Unquoted blanks and tabs at the start of a cell are dropped and those at the end kept, so "
    // Red  " reads "Red  ".
    QTest::newRow("blanks at the start dropped, at the end kept")
        << lines({"a,b,c", "  1,  Red  ,\t5.2"}) << Rows{{"a", "b", "c"}, {"1", "Red  ", "5.2"}};
    // Inside quotes every blank stays, while a blank before the opening quote is dropped, so the
    // second cell reads " 7.8|| 7.7".
    QTest::newRow("quoted blanks kept") << lines({"a,b,c", "\"  1\", \" 7.8|| 7.7\",x"})
                                        << Rows{{"a", "b", "c"}, {"  1", " 7.8|| 7.7", "x"}};
    // Y and N are not turned into true and false.
    QTest::newRow("Y and N stay texts") << lines({"a,b,c", "Y,N,\"\""}) << Rows{{"a", "b", "c"}, {"Y", "N", ""}};
    QTest::newRow("no byte-order mark") << lines({"a,b,c", "d,e,f"}) << Rows{{"a", "b", "c"}, {"d", "e", "f"}};
    // A lone LF ends a line just as CRLF does.
    QTest::newRow("LF line ends") << lines({"a,b,c", "d,e,f"}, "\n") << Rows{{"a", "b", "c"}, {"d", "e", "f"}};
    // A line end inside quotes belongs to the cell, CRLF and lone LF alike.
    QTest::newRow("a line break inside quotes")
        << lines({"a,b,c", "\"two\r\nlines\",\"x\ny\",z"}) << Rows{{"a", "b", "c"}, {"two\r\nlines", "x\ny", "z"}};
    // Text after the closing quote is added to the cell, so "ab" followed by cd reads abcd.
    QTest::newRow("text after a closing quote joins the cell")
        << lines({"a,b,c", "\"ab\"cd,e,f"}) << Rows{{"a", "b", "c"}, {"abcd", "e", "f"}};
    QTest::newRow("letters of every script") << lines({"\xEF\xBB\xBF"
                                                       "a,b,c",
                                                       QString::fromUtf8("Ōtaki,Μαρία,東京 🦊").toUtf8()})
                                             << Rows{{"a", "b", "c"}, {"Ōtaki", "Μαρία", "東京 🦊"}};
    // Bytes that are not UTF-8 are read as Windows-1252, in which E9 is é and 80 is €.
    QTest::newRow("Windows-1252 from an older program")
        << lines({"a,b,c", "Caf\xE9,\x80,x"}) << Rows{{"a", "b", "c"}, {"Café", "€", "x"}};
    QTest::newRow("many rows") << lines({"a,b,c", "1,2,3", "4,5,6", "7,8,9"})
                               << Rows{{"a", "b", "c"}, {"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}};
}

void TestRestore::readTableFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Rows, rows);

    // A QBuffer over the bytes stands in for the file.
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // read starts with a row in it, so a pass shows the reader replaces the rows rather than
    // appending to them.
    Rows read{{"left over"}};
    QString error;
    // 3 is the number of cells every line must hold.
    QVERIFY2(backup::readTableFile(buffer, 3, read, error), qPrintable(error));
    QCOMPARE(read, rows);
}

void TestRestore::tableFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    QByteArray garbage;
    // 512 bytes from a fixed formula, the same on every run.
    for (int i = 0; i < 512; ++i)
        garbage += char((i * 167 + 13) % 256);

    QTest::newRow("no bytes") << QByteArray() << "The file is empty";
    // The byte-order mark alone counts as empty.
    QTest::newRow("the mark alone") << QByteArray("\xEF\xBB\xBF") << "The file is empty";
    // A file must hold at least one line after its header.
    QTest::newRow("the header alone") << lines({"a,b,c"}) << "The file is cut short: it ends after its header line";
    QTest::newRow("a line with a cell too few")
        << lines({"a,b,c", "d,e,f", "g,h"}) << "Line 3 holds 2 cells where 3 belong";
    QTest::newRow("a line with a cell too many")
        << lines({"a,b,c", "d,e,f,g"}) << "Line 2 holds 4 cells where 3 belong";
    // An empty line is one empty cell, so it is reported by its cell count like any short line.
    QTest::newRow("an empty line") << lines({"a,b,c", "", "d,e,f"}) << "Line 2 holds 1 cell where 3 belong";
    QTest::newRow("a quoted comma is no separator")
        << lines({"a,b,c", "\"d,e\",f"}) << "Line 2 holds 2 cells where 3 belong";
    QTest::newRow("line numbers count quoted line breaks")
        << lines({"a,b,c", "\"x\ny\",1,2", "3,4"}) << "Line 4 holds 2 cells where 3 belong";
    // The last line must end with a line end; without one, the file is taken as cut short.
    QTest::newRow("cut inside the last line")
        << QByteArray("a,b,c\r\nd,e") << "Line 2 is cut short: it has no line end";
    // A quote still open at the end of the bytes is reported apart from a missing line end.
    QTest::newRow("cut inside a quoted cell")
        << QByteArray("a,b,c\r\nd,\"e") << "Line 2 is cut short: a quoted cell is not closed";
    // The length is given because the bytes hold a NUL, where a char string would stop.
    QTest::newRow("a NUL byte") << QByteArray("a,b,c\r\nd,\0,f\r\n", 14) << "The file does not hold text";
    // A control character is refused even inside quotes.
    QTest::newRow("a control character inside quotes")
        << lines({"a,b,c", "d,\"\x07\",f"}) << "The file does not hold text";
    QTest::newRow("binary garbage") << garbage << "The file does not hold text";
}

void TestRestore::tableFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    Rows rows;
    QString reason;
    QVERIFY(!backup::parseTableFile(bytes, 3, rows, reason));
    QCOMPARE(reason, error);
}

void TestRestore::deviceFailingPartWay()
{
    const QByteArray bytes = lines({"a,b,c", "d,e,f"});
    Rows rows;
    QString error;
    // A device that fails part-way: the reader must report the failed read, not a short or broken
    // file.
    FailingReadDevice table(bytes, 8);
    QVERIFY(table.open(QIODevice::ReadOnly));
    QVERIFY(!backup::readTableFile(table, 3, rows, error));
    QCOMPARE(error, QStringLiteral("Disk read failed"));

    backup::EventDetailsRecord record;
    // The details bytes of an empty record, on a device that also fails part-way.
    FailingReadDevice details(backup::eventDetailsBytes(record), 30);
    QVERIFY(details.open(QIODevice::ReadOnly));
    error.clear();
    QVERIFY(!backup::ReadEventDetailsFile(details, record, error));
    QCOMPARE(error, QStringLiteral("Disk read failed"));
}

void TestRestore::loadReplacesTableContent()
{
    // The table takes the file's rows whole: row count, header, texts; the old controls and
    // colours go, the column settings stay.
    core::Grid table = core::makeEnteredTable();
    // A column setting made before the load, to be found unchanged after it.
    table.setColumnItems(core::EntrantColumn::Course, {QStringLiteral("Red")});
    for (int i = 0; i < 3; ++i) {
        const int row = table.addRow();
        table.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Old%1").arg(i));
        core::setEnteredControls(table, row);
        // Each old row gets a colour, so the test can show colours go with the rows.
        table.setRowColour(row, core::StateColour::BeingStarted);
    }
    // Two rows of 14 cells, the width of the Entered table.
    Rows rows{QStringList(14, QStringLiteral("H")), QStringList(14, QStringLiteral("x"))};
    table.setRows(rows);

    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.rowCells(0), rows[0]);
    QCOMPARE(table.rowCells(1), rows[1]);
    // Row 1 of the file takes the place of old row 1 and has no button, check box or colour.
    QVERIFY(!table.button(core::EntrantColumn::StFin, 1));
    QVERIFY(!table.checkBox(core::EntrantColumn::Dnf, 1));
    QVERIFY(!table.cellColour(core::EntrantColumn::StFin, 1));
    QVERIFY(!table.rowColour(1));
    QCOMPARE(table.columnItems(core::EntrantColumn::Course), QStringList{"Red"});
    // An editor set for a column stays with the column.
    QCOMPARE(table.columnEditor(core::EntrantColumn::Gender), core::CellEditor::FixedList);
}

void TestRestore::eventTypeLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");

    // The text before the first '[' is the type, and the number between it and the last ']' is the
    // index.
    QTest::newRow("Normal Club Event[2]") << "Normal Club Event[2]"
                                          << "Normal Club Event" << 2;
    QTest::newRow("MidWeek Event[0]") << "MidWeek Event[0]"
                                      << "MidWeek Event" << 0;
    QTest::newRow("no brackets: the whole line, index 0") << "Score Event"
                                                          << "Score Event" << 0;
    // The first '[' follows "Age ", and "Group] Event[3" is no number, so the index is 0.
    QTest::newRow("text before the first [, index between it and the last ]") << "Age [Group] Event[3]"
                                                                              << "Age " << 0;
    QTest::newRow("an index that is no number") << "Simple Club Event[x]"
                                                << "Simple Club Event" << 0;
}

void TestRestore::eventTypeLine()
{
    QFETCH(QString, line);
    QFETCH(QString, type);
    QFETCH(int, index);

    backup::EventDetailsRecord written;
    QStringList fileLines = textLines(backup::eventDetailsBytes(written));
    fileLines[15] = line;
    backup::EventDetailsRecord read;
    QString error;
    QVERIFY2(backup::parseEventDetails(fileLines, read, error), qPrintable(error));
    QCOMPARE(read.eventType, type);
    QCOMPARE(read.eventTypeIndex, index);
}

void TestRestore::oldLayout()
{
    backup::EventDetailsRecord written;
    written.clockAtBackup = QStringLiteral("     123");
    written.backupTime = QStringLiteral("19:00:00");
    written.SWstarted = QStringLiteral("18:00:00");
    // These fields get distinct numbers, so a line read into the wrong field would show.
    written.np = 7;
    written.gps = 1;
    written.ncs = 3;
    written.evt = 2;
    written.nns = 4;
    written.ns = 3;
    written.nf = 1;
    written.fn = QStringLiteral("C:\\Quillfen\\Backup Files\\Rivers20142811_EDs.BAK");
    written.fileRoot = QStringLiteral("Rivers20142811");
    written.dataFolder = QStringLiteral("C:\\Quillfen\\Result Files");
    written.eventName = QStringLiteral("Autumn");
    written.eventType = QStringLiteral("Normal Club Event");
    written.eventTypeIndex = 2;
    written.map = QStringLiteral("Riverside Park");
    written.date = QStringLiteral("28/11/2014");
    written.organiser = QStringLiteral("Derek");
    written.setter = QStringLiteral("Bob");
    written.club = QStringLiteral("YOC");
    written.numberOfCourses = 3;
    written.comments = QStringList{QStringLiteral("one"), QStringLiteral("two")};
    // Two digest lines, so the layout covers what follows the comments.
    written.tableDigests = {{QStringLiteral("CT"), backup::tableFileDigest("course")},
                            {QStringLiteral("EN"), backup::tableFileDigest("entered")}};

    const QStringList current = textLines(backup::eventDetailsBytes(written));
    backup::EventDetailsRecord read;
    QString error;
    // The current layout starts with its version line.
    QVERIFY(backup::hasVersionMark(current));
    QVERIFY(backup::parseEventDetails(current, read, error));
    QVERIFY(read.currentVersion);
    // Writing out what was read gives the same bytes, so nothing is lost or reordered.
    const QByteArray again = backup::eventDetailsBytes(read);
    QCOMPARE(again, backup::eventDetailsBytes(written));

    // The old layout is the same without its version line.
    backup::EventDetailsRecord old;
    // Without its first line, the file is in the old layout and parses with currentVersion off.
    QVERIFY(!backup::hasVersionMark(current.mid(1)));
    QVERIFY(backup::parseEventDetails(current.mid(1), old, error));
    QVERIFY(!old.currentVersion);
    // Written again, an old-layout record comes out in the current layout, version line included.
    QCOMPARE(backup::eventDetailsBytes(old), backup::eventDetailsBytes(written));
}

void TestRestore::tableDigestLines_data()
{
    // comments: the comment lines; after: the lines after them; digests: the table digests read,
    // each as marker and digest.
    QTest::addColumn<QStringList>("comments");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("digests");

    // Digests of two short byte strings serve as values of the right form.
    const QString course = QString::fromLatin1(backup::tableFileDigest("course"));
    const QString entered = QString::fromLatin1(backup::tableFileDigest("entered"));
    const QString vouchCourse = QStringLiteral("BLAKE2b-256 CT ") + course;
    // The digest lines after one comment are read, in order, as marker and digest.
    QTest::newRow("as written") << QStringList{"one"}
                                << QStringList{vouchCourse, QStringLiteral("BLAKE2b-256 EN ") + entered}
                                << QStringList{"CT " + course, "EN " + entered};
    // With no lines after the comments there are no digests, as in a file of an older program.
    QTest::newRow("none: a file of an older program") << QStringList{"one"} << QStringList{} << QStringList{};
    // The comment count says this line is a comment, so it is not read as a digest.
    QTest::newRow("a comment that reads like one stays a comment")
        << QStringList{vouchCourse} << QStringList{} << QStringList{};
    // Only the last line has the exact form; another hash name, capitals, a digest one character
    // short, a double space, text after the digest and an empty line are all passed over.
    QTest::newRow("lines of another form passed over") << QStringList{}
                                                       << QStringList{QStringLiteral("SHA-256 CT ") + course,
                                                                      vouchCourse.toUpper(),
                                                                      vouchCourse.chopped(1),
                                                                      QStringLiteral("BLAKE2b-256  CT ") + course,
                                                                      vouchCourse + QStringLiteral(" x"),
                                                                      QString(),
                                                                      QStringLiteral("BLAKE2b-256 EN ") + entered}
                                                       << QStringList{"EN " + entered};
}

// The lines after the comments vouch for the table files; only lines of their exact form count.
void TestRestore::tableDigestLines()
{
    QFETCH(QStringList, comments);
    QFETCH(QStringList, after);
    QFETCH(QStringList, digests);

    backup::EventDetailsRecord written;
    written.comments = comments;
    // The default record writes no digests of its own, so the lines after the comments are only
    // the row's.
    const QStringList fileLines = textLines(backup::eventDetailsBytes(written)) + after;
    backup::EventDetailsRecord read;
    QString error;
    // Lines of other forms do not make the file fail; they are passed over.
    QVERIFY2(backup::parseEventDetails(fileLines, read, error), qPrintable(error));
    QCOMPARE(read.comments, comments);
    QStringList got;
    for (const backup::TableDigest &table : read.tableDigests)
        got << table.marker + u' ' + QString::fromLatin1(table.digest);
    QCOMPARE(got, digests);
}

void TestRestore::detailsFileRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // Two comments give a file of 25 lines: 23 up to the comment count, then the two comments.
    backup::EventDetailsRecord record;
    record.comments = QStringList{QStringLiteral("one"), QStringLiteral("two")};
    const QByteArray whole = backup::eventDetailsBytes(record);
    const QStringList all = textLines(whole);

    QTest::newRow("no bytes") << QByteArray() << "The file is empty";
    // One comment line short, while the count says 25 lines belong.
    QTest::newRow("a comment line missing")
        << joinLines(all.mid(0, 24)) << "The file is cut short: it has 24 lines where 25 belong";
    // Twenty lines stop before the comment count, so only the least possible length, 23, can be
    // named.
    QTest::newRow("ends before the comment count")
        << joinLines(all.mid(0, 20)) << "The file is cut short: it has 20 lines where at least 23 belong";
    // The old layout lacks the version line, so its least possible length is 22.
    QTest::newRow("old layout ending early")
        << joinLines(all.mid(1, 10)) << "The file is cut short: it has 10 lines where at least 22 belong";
    QTest::newRow("cut inside the last line")
        << whole.left(whole.size() - 3) << "Line 25 is cut short: it has no line end";
    // Fifteen bytes are given so the NUL is kept.
    QTest::newRow("binary") << QByteArray("Version5\r\n\x01\x02\x03\0\r\n", 15) << "The file does not hold text";
}

void TestRestore::detailsFileRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    backup::EventDetailsRecord record;
    QString reason;
    // The file is read through a device, as a file on disk would be, not from a line list.
    QVERIFY(!backup::ReadEventDetailsFile(buffer, record, reason));
    QCOMPARE(reason, error);
}

void TestRestore::detailsInWindows1252()
{
    backup::EventDetailsRecord record;
    record.eventName = QStringLiteral("Caf\u00E9 \u20AC");
    QStringList list;
    QString error;

    // An older file in Windows-1252, and the same in UTF-8: both read alike.
    QByteArray old = backup::eventDetailsBytes(record).replace("Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80");
    // The UTF-8 bytes of "Café €" were swapped for Windows-1252 ones, and splitting and parsing
    // still give the same text.
    QVERIFY(backup::splitEventDetailsLines(old, list, error));
    QVERIFY(backup::parseEventDetails(list, record, error));
    QCOMPARE(record.eventName, QStringLiteral("Caf\u00E9 \u20AC"));

    // Letters outside Windows-1252 must come back through UTF-8, in which the writer wrote them.
    record.eventName = QStringLiteral("Łódź 東京");
    // The record is parsed back into itself, so the name compared is the one just read.
    QVERIFY(backup::splitEventDetailsLines(backup::eventDetailsBytes(record), list, error));
    QVERIFY(backup::parseEventDetails(list, record, error));
    QCOMPARE(record.eventName, QStringLiteral("Łódź 東京"));
}

void TestRestore::dialogPrepared_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("filter");
    // The number is an index into OpenDialogState::filters, and the test checks that the filter
    // there names the set's extension.
    QTest::newRow("Restore Backup: Backup files") << int(backup::SetKind::Backup) << 3;
    QTest::newRow("Load a Setup: Event Setup files") << int(backup::SetKind::Setup) << 4;
}

void TestRestore::dialogPrepared()
{
    QFETCH(int, kind);
    QFETCH(int, filter);

    Program p;
    // A folder and filter left from before, which the dialog must not keep.
    p.screen.openDialog.directory = QStringLiteral("/somewhere/else");
    p.screen.openDialog.selectedFilter = 0;
    const QStringList before = describe(p.run);
    // An empty answer is the dialog cancelled.
    p.prompter.answerOpenFile(QString());
    const SetTaken result = askAndTakeSet(p.run, backup::SetKind(kind), p.prompter);

    // A cancel changes nothing and shows no message.
    QVERIFY(!result.changed);
    QCOMPARE(describe(p.run), before);
    QVERIFY(p.prompter.messages().isEmpty());
    QCOMPARE(p.prompter.fileRequests().size(), 1);
    const core::FileDialogRequest &request = p.prompter.fileRequests().front();
    QCOMPARE(request.title, QStringLiteral("Open a data file"));
    QCOMPARE(request.filters, core::OpenDialogState::filters);
    QCOMPARE(core::OpenDialogState::filters[filter].contains(backup::setExtension(backup::SetKind(kind))), true);
    QCOMPARE(request.selectedFilter, filter);
    // The dialog opens in the backup folder, and the screen keeps that folder and the filter for
    // the next time.
    QCOMPARE(request.directory, p.paths.backupFolder);
    QCOMPARE(p.screen.openDialog.selectedFilter, filter);
    QCOMPARE(p.screen.openDialog.directory, p.paths.backupFolder);
}

void TestRestore::anyFileRestoresTheSet_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("lowerCase"); // every file of the set renamed to lower case

    // Each file of the backup set is chosen in turn, once under its own name and once with the
    // whole set renamed to lower case.
    for (const char *marker : {"CT", "EN", "ST", "FN", "EDs"}) {
        const QString name = QStringLiteral("Rivers20142811_%1.BAK").arg(QLatin1String(marker));
        QTest::addRow("%s", marker) << name << false;
        QTest::addRow("%s, names in lower case", marker) << name.toLower() << true;
    }
}

void TestRestore::anyFileRestoresTheSet()
{
    QFETCH(QString, chosen);
    QFETCH(bool, lowerCase);

    Program p;
    install(p, backup::SetKind::Backup);
    // Every file is renamed, so the chosen file's siblings must be found under lower-case names
    // too.
    if (lowerCase)
        for (const QString &name : m_race.backup.keys())
            QVERIFY(QFile::rename(p.backupFile(name), p.backupFile(name.toLower())));

    const SetTaken result = p.restore(backup::SetKind::Backup, chosen);
    QVERIFY(result.changed);
    QVERIFY(result.complete);
    // Whichever file is chosen, the whole set comes back.
    QCOMPARE(describe(p.run), m_race.reference);
}

void TestRestore::wrongKindRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("chosen");

    // Both kinds are installed, so these files exist but are of the wrong kind, or no set file at
    // all.
    QTest::newRow("a setup file for a restore") << int(backup::SetKind::Backup) << "Rivers20142811_EN.SET";
    QTest::newRow("a backup file for a setup") << int(backup::SetKind::Setup) << "Rivers20142811_EDs.BAK";
    QTest::newRow("a file of another program") << int(backup::SetKind::Backup) << "entries.csv";
    // The marker alone does not make a set file; the extension must match the kind.
    QTest::newRow("a marker without its extension") << int(backup::SetKind::Backup) << "Rivers20142811_CT.TXT";
    // A path that does not exist, with a folder part named like a set file.
    QTest::newRow("a folder named like a backup") << int(backup::SetKind::Backup) << "Rivers_CT.BAK/notes.txt";
}

void TestRestore::wrongKindRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, chosen);

    Program p;
    install(p, backup::SetKind::Backup);
    install(p, backup::SetKind::Setup);
    const QStringList before = describe(p.run);
    QCOMPARE(p.restore(backup::SetKind(kind), chosen).changed, false);
    // Only the one error, with no notice, and the event as it was before.
    QCOMPARE(shown(p.prompter), QStringList{notABackup});
    QCOMPARE(describe(p.run), before);
}

void TestRestore::detailsRestored()
{
    Program p;
    install(p, backup::SetKind::Backup);
    // Values set before the restore show which ones are taken from the set and which are kept.
    p.event.details.date = QDate(2026, 1, 2);
    p.event.fn = QStringLiteral("kept");
    // courses is set to 9 and must come back as 2, from the set.
    p.event.counters.courses = 9;

    QVERIFY(p.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_EN.BAK")).complete);
    const core::Event &e = p.event;
    QCOMPARE(e.details.eventName, QStringLiteral("Autumn MidWeek Series"));
    QCOMPARE(e.details.map, QStringLiteral("Riverside Park"));
    QCOMPARE(e.details.organiser, QStringLiteral("Derek Pennington"));
    QCOMPARE(e.details.setter, QStringLiteral("Bob Hart"));
    QCOMPARE(e.details.club, QStringLiteral("Yarrowmere Orienteering Club"));
    QCOMPARE(e.details.eventType, 2);
    QCOMPARE(e.details.numberOfCourses, 2);
    QCOMPARE(e.details.comments, (QStringList{"Parking at the north gate", "Bring a whistle"}));
    // The Event Date and fn are not taken from the file.
    QCOMPARE(e.details.date, QDate(2026, 1, 2));
    QCOMPARE(e.fn, QStringLiteral("kept"));

    const QStringList file = textLines(m_race.backup.value(QStringLiteral("Rivers20142811_EDs.BAK")));
    QCOMPARE(e.clockAtBackup, file[1]);
    QCOMPARE(e.backupTime, file[2]);
    QCOMPARE(e.clock.SWstarted(), QStringLiteral("18:00:00"));
    QCOMPARE(e.fileRoot, QStringLiteral("Rivers20142811"));
    QCOMPARE(e.dataFolder, file[13]);
    // The restore time is the wall time at the restore, in HH:mm:ss.
    QCOMPARE(e.restoreTime, p.time.wall.time().toString(QStringLiteral("HH:mm:ss")));
    QVERIFY(e.writtenByThisVersion);
    QVERIFY(p.screen.timerSwitchEnabled);
    // A restored event's clock is off, and the timer switch is enabled so the operator can start
    // it.
    QVERIFY(!e.clock.isRunning());
    const core::Counters &c = e.counters;
    // Nine registered; 2 still in Entered (Ash and Bell); 7 started, the Cole group counting
    // twice; 2 confirmed finished; 1 group, 2 courses, type 2 restored, 2 comment lines.
    QCOMPARE((QList<int>{c.registered, c.enteredRows, c.started, c.finished, c.groups, c.courses, c.restoredEventType,
                         c.commentLines}),
             (QList<int>{9, 2, 7, 2, 1, 2, 2, 2}));
    // The details message gives the start time and the two backup lines, then the notice follows.
    QCOMPARE(shown(p.prompter),
             (QStringList{QStringLiteral("Backup Details|I|Timer Started: 18:00:00;Timer at "
                                         "Backup: ") +
                              file[1] + QStringLiteral(";Backup Time: ") + file[2] + QStringLiteral("|OK"),
                          QStringLiteral("notice|Backup Restored")}));
}

void TestRestore::setupNeverReadsStartOrFinish()
{
    Program p;
    install(p, backup::SetKind::Setup);
    // Start and finish files beside the setup that could not be read at all.
    writeBytes(p.backupFile(QStringLiteral("Rivers20142811_ST.SET")), QByteArray("\0\1\2", 3));
    // The chosen name is a folder named like a finish file, which a setup does not have; the set
    // is still found by its root.
    QVERIFY(QDir().mkpath(p.backupFile(QStringLiteral("Rivers20142811_FN.SET"))));
    // The event already has a running participant, whom the setup must leave alone.
    const int row = p.event.StartList.addRow();
    p.event.StartList.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Runner"));
    p.event.StartList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Started);
    core::setRunningControls(p.event.StartList, row);
    const QString started = describeTable(p.event.StartList);
    const QString finished = describeTable(p.event.FinList);

    const SetTaken result = p.restore(backup::SetKind::Setup, QStringLiteral("Rivers20142811_FN.SET"));
    QVERIFY(result.complete);
    QCOMPARE(describeTable(p.event.StartList), started);
    QCOMPARE(describeTable(p.event.FinList), finished);
    // Entered as the setup leaves it equals Entered as the whole backup leaves it.
    QCOMPARE(describeTable(p.event.EntList), describeTable([this] {
                 Program reference;
                 install(reference, backup::SetKind::Backup);
                 reference.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_CT.BAK"));
                 return reference.event.EntList;
             }()));
    QCOMPARE(p.event.details.eventName, QStringLiteral("Autumn MidWeek Series"));
    QVERIFY(p.screen.timerSwitchEnabled);
    const QStringList messages = shown(p.prompter);
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages[0].startsWith(QStringLiteral("Backup Details|I|Timer Started: 18:00:00;")));
    // A setup ends with a message of its own in place of the backup's notice.
    QCOMPARE(messages[1], setupLoaded);
}

void TestRestore::restoredRowsFinishByEveryMeans()
{
    Program p;
    install(p, backup::SetKind::Backup);
    // Opening the start file alone restores the whole set.
    QVERIFY(p.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_ST.BAK")).complete);
    core::Grid &started = p.event.StartList;

    // Four running (the Cole group, O'Neil), one awaiting confirmation, one marked out.
    const auto verifyRunning = [&](const QString &surname, const QString &first) {
        const int row = p.rowOf(started, surname);
        QVERIFY(row > 0);
        // The two Cole rows lie together, so the other Cole is the next row.
        const int r = started.cell(core::EntrantColumn::FirstName, row) == first ? row : row + 1;
        QCOMPARE(started.cell(core::EntrantColumn::StFin, r), QStringLiteral("S"));
        const core::CellButton *button = started.button(core::EntrantColumn::StFin, r);
        QVERIFY(button);
        QCOMPARE(button->caption, QStringLiteral("FINISH"));
        // The button's size comes back with it.
        QCOMPARE(button->width, 70);
        QCOMPARE(button->height, 24);
        QCOMPARE(started.cellColour(core::EntrantColumn::StFin, r),
                 std::optional<core::Colour>(core::StateColour::FinishButton));
        QCOMPARE(started.checkBox(core::EntrantColumn::Dnf, r), std::optional<bool>(false));
        QCOMPARE(started.cell(core::EntrantColumn::Dnf, r), QString());
        QVERIFY(!started.rowColour(r));
    };
    verifyRunning(QStringLiteral("Cole"), QStringLiteral("Dan"));
    verifyRunning(QStringLiteral("Cole"), QStringLiteral("Eve"));
    verifyRunning(QStringLiteral("O'Neil, Jr"), QStringLiteral("Pat"));

    // Ōtsuka finished but was not confirmed.
    const int awaiting = p.rowOf(started, QStringLiteral("Ōtsuka"));
    QCOMPARE(started.button(core::EntrantColumn::StFin, awaiting)->caption, QStringLiteral("FINAL"));
    QCOMPARE(started.rowColour(awaiting), std::optional<core::Colour>(core::StateColour::AwaitingConfirmation));
    QCOMPARE(started.checkBox(core::EntrantColumn::Dnf, awaiting), std::optional<bool>(false));
    const int out = p.rowOf(started, QStringLiteral("Lee"));
    QCOMPARE(started.button(core::EntrantColumn::StFin, out)->caption, QStringLiteral("FINAL"));
    QCOMPARE(started.rowColour(out), std::optional<core::Colour>(core::StateColour::NotFinished));
    QCOMPARE(started.checkBox(core::EntrantColumn::Dnf, out), std::optional<bool>(true));
    QCOMPARE(started.cell(core::EntrantColumn::Dnf, out), QStringLiteral("dnf"));
    // A marked-out row's time reads 9999.
    QCOMPARE(started.cell(core::EntrantColumn::Time, out), QStringLiteral("9999"));

    // The Entered rows have their START buttons and boxes; the SST mark stays as text.
    const core::Grid &entered = p.event.EntList;
    for (int row = 1; row < entered.rowCount(); ++row) {
        QCOMPARE(entered.button(core::EntrantColumn::StFin, row)->caption, QStringLiteral("START"));
        QCOMPARE(entered.cellColour(core::EntrantColumn::StFin, row),
                 std::optional<core::Colour>(core::StateColour::StartButton));
        QCOMPARE(entered.checkBox(core::EntrantColumn::Dnf, row), std::optional<bool>(false));
        QCOMPARE(entered.checkBox(core::EntrantColumn::Extra, row), std::optional<bool>(false));
        QCOMPARE(entered.cell(core::EntrantColumn::Dnf, row), QString());
    }
    // Bell's SST mark comes back as text in the Extra cell, and Ash, unmarked, has none.
    QCOMPARE(entered.cell(core::EntrantColumn::Extra, p.rowOf(entered, QStringLiteral("Bell"))), QStringLiteral("SST"));
    QCOMPARE(entered.cell(core::EntrantColumn::Extra, p.rowOf(entered, QStringLiteral("Ash"))), QString());

    // The running participants are on the scratch pad's list again.
    QStringList items = p.event.FinTble.columnItems(1);
    // Sorted, because the test does not rely on the order of the pad's list.
    items.sort();
    QCOMPARE(items, (QStringList{"Cole|Dan", "Cole|Eve", "O'Neil, Jr|Pat"}));

    // Confirm Finishers moves the two rows awaiting confirmation, the marked-out one included.
    timing::MoveFinishers(p.event, p.screen.captions);
    // Started keeps its header and three running rows; Finished has its header and four finishers,
    // Lee counted among them.
    QCOMPARE(started.rowCount(), 4);
    QCOMPARE(p.event.FinList.rowCount(), 5);
    QCOMPARE(p.event.counters.finished, 4);
    QCOMPARE(p.event.FinList.cell(core::EntrantColumn::StFin, p.rowOf(p.event.FinList, QStringLiteral("Ōtsuka"))),
             QStringLiteral("FINAL"));

    // A time on the pad goes to a restored runner picked from the list.
    p.event.FinTble.setCell(0, 0, QStringLiteral("19:02:03"));
    // padNaming joins the time in pad row 0 to the runner picked from the list.
    event::applyCommand(p.event, p.screen, padNaming(p.event, 0, QStringLiteral("O'Neil, Jr|Pat")));
    const int oneil = p.rowOf(started, QStringLiteral("O'Neil, Jr"));
    // O'Neil is finished with the pad's time and leaves the pad's list.
    QCOMPARE(started.cell(core::EntrantColumn::StFin, oneil), QStringLiteral("X"));
    QCOMPARE(started.cell(core::EntrantColumn::Finish, oneil), QStringLiteral("19:02:03"));
    QVERIFY(!p.event.FinTble.columnItems(1).contains(QStringLiteral("O'Neil, Jr|Pat")));

    // The FINISH button works once the timer is on again.
    p.event.clock.switchOn();
    // Five seconds on the switched-on clock give the finish a time.
    p.time.advance(5000);
    byHand::recordFinish(p.event, p.rowOf(started, QStringLiteral("Cole")), p.prompter, p.beep);
    QCOMPARE(started.cell(core::EntrantColumn::StFin, p.rowOf(started, QStringLiteral("Cole"))), QStringLiteral("X"));
    // Finishing the first Cole row takes both Coles off the list, which ends empty.
    QCOMPARE(p.event.FinTble.columnItems(1), QStringList());
}

void TestRestore::restoredTypeChoosesCourseNames_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("evt");
    QTest::addColumn<QStringList>("courseNames");

    // Normal Club Event with index 2 gives type 2 and the course names Red and Orange.
    QTest::newRow("Normal Club Event[2]") << "Normal Club Event[2]" << 2 << 2 << QStringList{"Red", "Orange"};
    // Index 3 gives type 3 with the course names M21E and W21E.
    QTest::newRow("Age Group Event[3]") << "Age Group Event[3]" << 3 << 3 << QStringList{"M21E", "W21E"};
    // A type text not known takes its index, 0, and the three course names of that type.
    QTest::newRow("an unknown text: the item of the index")
        << "Club Night[0]" << 0 << 0 << QStringList{"Medium", "Long", "Short"};
}

void TestRestore::restoredTypeChoosesCourseNames()
{
    QFETCH(QString, line);
    QFETCH(int, type);
    QFETCH(int, evt);
    QFETCH(QStringList, courseNames);

    Program p;
    install(p, backup::SetKind::Setup);
    const QString path = p.backupFile(QStringLiteral("Rivers20142811_EDs.SET"));
    QStringList file = textLines(readBytes(path));
    file[15] = line;
    file[7] = QStringLiteral("4"); // line 8 is replaced by the index of line 16
    writeBytes(path, joinLines(file));
    // Type 1 is set beforehand, so taking the set's type shows.
    p.event.details.eventType = 1;

    QVERIFY(p.restore(backup::SetKind::Setup, QStringLiteral("Rivers20142811_CT.SET")).complete);
    QCOMPARE(p.event.details.eventType, type);
    QCOMPARE(p.event.counters.restoredEventType, evt);
    // The course names follow the type restored, not the type the event had before.
    QCOMPARE(p.event.courseTable.columnItems(core::CourseColumn::Name), courseNames);
}

void TestRestore::commentsAppendedOnEveryRestore()
{
    Program p;
    install(p, backup::SetKind::Setup);
    // A comment typed before is kept ahead of the restored ones.
    p.event.details.comments = QStringList{QStringLiteral("typed before")};
    // The setup is restored twice, and its two comments are added each time.
    for (int i = 0; i < 2; ++i)
        QVERIFY(p.restore(backup::SetKind::Setup, QStringLiteral("Rivers20142811_EDs.SET")).complete);
    QCOMPARE(p.event.details.comments, (QStringList{"typed before", "Parking at the north gate", "Bring a whistle",
                                                    "Parking at the north gate", "Bring a whistle"}));
    // The count covers all five lines.
    QCOMPARE(p.event.counters.commentLines, 5);
}

void TestRestore::courseNumbers_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");

    // Unquoted blanks at the start are dropped, so "  1" reads as 1.
    QTest::newRow("written with its blanks by an older program: they are dropped")
        << QByteArray("  1,Red,5.2,14,\"\"") << "1"
        << "Red";
    // Quoted, the blanks stay, so the number reads with its two blanks.
    QTest::newRow("written by this program: quoted, kept") << QByteArray("\"  1\",Red,5.2,14,\"\"") << "  1"
                                                           << "Red";
    QTest::newRow("trailing blanks kept") << QByteArray("1,Red  ,5.2,14,\"\"") << "1"
                                          << "Red  ";
}

void TestRestore::courseNumbers()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, number);
    QFETCH(QString, name);

    Program p;
    install(p, backup::SetKind::Setup);
    // The course table is replaced by a header and the row's line, and its digest is updated so
    // the set still holds together.
    writeVouchedTable(p.backupFile(QStringLiteral("Rivers20142811_CT.SET")),
                      p.backupFile(QStringLiteral("Rivers20142811_EDs.SET")), QStringLiteral("CT"),
                      lines({"\xEF\xBB\xBFNo.,Course Name,Length km.,No. of Controls,Climb m.", line}));
    QVERIFY(p.restore(backup::SetKind::Setup, QStringLiteral("Rivers20142811_CT.SET")).complete);
    // The header and one course.
    QCOMPARE(p.event.courseTable.rowCount(), 2);
    QCOMPARE(p.event.courseTable.cell(core::CourseColumn::Number, 1), number);
    QCOMPARE(p.event.courseTable.cell(core::CourseColumn::Name, 1), name);
}

// The set is read and asked about when the operator restores it; the command applies it later,
// its files gone meanwhile, as the restore always did, and gives its rows identities of their
// own. The same command on the same event gives the same event.
void TestRestore::aCommandCarriesTheSetItRead()
{
    Program p;
    install(p, backup::SetKind::Backup);
    // An entrant of the event's own, given an identity before the restore.
    p.enter(QStringLiteral("Yew"), QStringLiteral("Ann"), QStringLiteral("Red"));
    core::giveIdentities(p.event);
    const core::Identity given = p.event.lastIdentity;
    QVERIFY(given > 0);
    p.prompter.answerOpenFile(p.backupFile(QStringLiteral("Rivers20142811_CT.BAK")));
    // askForSet reads and checks the set and returns the command; nothing is applied yet.
    const std::optional<core::Command> restore =
        askForSet(p.run.event, p.run.screen, p.run.paths, backup::SetKind::Backup, p.prompter, {{}, p.time.wall});
    QVERIFY(restore);
    QCOMPARE(restore->kind, core::CommandKind::Restore);
    // The set's files are removed before the command is applied.
    for (const QString &name : backup::setFileNames(QStringLiteral("Rivers20142811"), backup::SetKind::Backup))
        QVERIFY(QFile::remove(p.backupFile(name)));
    // A copy of the event before the apply, for applying the same command a second time.
    core::RunData again = p.run;

    const core::Applied applied = event::applyCommand(p.event, p.screen, *restore);
    QVERIFY(applied.applied());
    // The description is the set's root.
    QCOMPARE(applied.description, QStringLiteral("Rivers20142811"));
    QCOMPARE(describe(p.run), m_race.reference);
    std::vector<core::Identity> identities;
    for (const core::Grid *table : {&p.event.EntList, &p.event.StartList, &p.event.FinList})
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
            if (!table->isBlankRow(row))
                identities.push_back(table->identity(row));
    QVERIFY(!identities.empty());
    std::sort(identities.begin(), identities.end());
    // Every restored row has an identity above the last one given before; sorting puts any equal
    // identities side by side, so adjacent_find shows none repeats.
    QVERIFY(identities.front() > given);
    QVERIFY(std::adjacent_find(identities.begin(), identities.end()) == identities.end());

    // Applied to the copy, the command gives the same event to the byte.
    QVERIFY(event::applyCommand(again.event, again.screen, *restore).applied());
    QCOMPARE(eventStateBytes(again), eventStateBytes(p.run));
}

void TestRestore::tableInTheCommandsBytes_data()
{
    QTest::addColumn<Rows>("table");

    const QString empty = QStringLiteral("");
    // A "" literal is empty but not null, unlike QString(), and the row below relies on the two
    // differing.
    QVERIFY(!empty.isNull() && empty.isEmpty());
    QStringList lengths;
    // Length 1 gives "b", length 2 gives "cc", and so on up to nine j's.
    for (int length = 1; length <= 9; ++length)
        lengths << QString(length, QChar(u'a' + length));
    QTest::newRow("no rows") << Rows{};
    // A null cell and an empty cell side by side, which QDataStream keeps apart.
    QTest::newRow("a null cell apart from an empty one") << Rows{{QString(), empty, QStringLiteral("x")}};
    QTest::newRow("texts of one to nine characters") << Rows{lengths, lengths.mid(1)};
    // The emoji needs a surrogate pair in UTF-16.
    QTest::newRow("letters of every script, a pair of surrogates among them")
        << Rows{{QStringLiteral("Ōtaki"), QStringLiteral("Μαρία 東京 🦊"), QStringLiteral("\"\r\n,")}};
    // Rows of different widths, an empty row among them.
    QTest::newRow("rows of other widths")
        << Rows{{QStringLiteral("a")}, {}, {QStringLiteral("b"), QStringLiteral("c")}};
}

// A table goes into a Restore command's bytes as the journal has always kept it: as QDataStream
// writes a list of rows.
void TestRestore::tableInTheCommandsBytes()
{
    QFETCH(Rows, table);

    QByteArray streamed;
    QDataStream out(&streamed, QIODevice::WriteOnly);
    // The stream version is fixed, so the bytes do not depend on the Qt version that runs.
    out.setVersion(QDataStream::Qt_6_0);
    out << table;
    // tableBytes must give exactly these bytes.
    QCOMPARE(backup::tableBytes(table), streamed);
}

void TestRestore::oldVersion_data()
{
    QTest::addColumn<QChar>("answer");
    // 'C' is Cancel, ' ' stands for the question closed without an answer, and 'P' is Proceed.
    QTest::newRow("Cancel") << QChar(u'C');
    QTest::newRow("closed without an answer") << QChar(u' ');
    QTest::newRow("Proceed") << QChar(u'P');
}

void TestRestore::oldVersion()
{
    QFETCH(QChar, answer);

    Program p;
    install(p, backup::SetKind::Backup);
    const QString path = p.backupFile(QStringLiteral("Rivers20142811_EDs.BAK"));
    // Dropping the first line, the version line, puts the details file in the old layout.
    writeBytes(path, joinLines(textLines(readBytes(path)).mid(1)));
    // Start and finish files that cannot be read: an old file never gets that far.
    writeBytes(p.backupFile(QStringLiteral("Rivers20142811_ST.BAK")), QByteArray("\0", 1));
    // The finish file is removed altogether.
    QFile::remove(p.backupFile(QStringLiteral("Rivers20142811_FN.BAK")));
    // Set beforehand, so that Proceed shows as the flag cleared and Cancel as the flag kept.
    p.event.writtenByThisVersion = true;
    const QStringList before = describe(p.run);

    p.prompter.answerOpenFile(p.backupFile(QStringLiteral("Rivers20142811_CT.BAK")));
    p.prompter.answerMsgDialog(answer);
    const SetTaken result = askAndTakeSet(p.run, backup::SetKind::Backup, p.prompter, p.time.wall);
    // The question was asked and answered, whatever the answer.
    QVERIFY(p.prompter.allAnswered());
    const QString question = QStringLiteral("Old Version|!|Backup version too old|Cancel Proceed");
    // An old set is never complete, even when the operator proceeds.
    QVERIFY(!result.complete);

    // A set not taken leaves the event as it was, the mark of the last set restored with it.
    if (answer != u'P') {
        QVERIFY(!result.changed);
        QCOMPARE(shown(p.prompter), QStringList{question});
        QCOMPARE(describe(p.run), before);
        return;
    }
    QVERIFY(!p.event.writtenByThisVersion);

    QVERIFY(result.changed);
    const QStringList messages = shown(p.prompter);
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0], question);
    QVERIFY(messages[1].startsWith(QStringLiteral("Backup Details|I|")));
    // Details, courses and entrants are in; the rest stays as it was.
    const QStringList after = describe(p.run);
    // Courses and Entered come from the set; Started, Finished and the pad keep what the event
    // had; course names and details come from the set.
    QCOMPARE(after[0], m_race.reference[0]);
    QCOMPARE(after[1], m_race.reference[1]);
    QCOMPARE(after[2], before[2]);
    QCOMPARE(after[3], before[3]);
    QCOMPARE(after[4], before[4]);
    QCOMPARE(after[5], m_race.reference[5]);
    QCOMPARE(after[6], m_race.reference[6]);
    // The timer switch stays off after an old set.
    QVERIFY(!p.screen.timerSwitchEnabled);
}

void TestRestore::roundTrip()
{
    // The race backed up, restored into the program started afresh and backed up again, then
    // once more.
    Program p;
    p.fillRace();
    const QStringList names = p.backupNames(backup::SetKind::Backup);
    // Reads the set's files as they are on disk when the lambda is called.
    const auto setBytes = [&p, &names] {
        QMap<QString, QByteArray> set;
        for (const QString &name : names)
            set.insert(name, readBytes(p.backupFile(name)));
        return set;
    };
    QVERIFY(p.backUp(backup::SetKind::Backup));
    // sets[0] is the race's own backup, and each round adds one more set.
    QList<QMap<QString, QByteArray>> sets{setBytes()};
    for (int round = 0; round < 2; ++round) {
        // Started afresh each round, with the clock off and the event empty.
        p.restart();
        // Started again on the day of the event: a restore keeps the Event Date the program
        // starts with, and line 18 records it.
        p.event.details.date = QDate(2014, 11, 28);
        // Time moves on an hour, so this round's restore and backup times differ from the round
        // before.
        p.time.advance(3600000);
        QVERIFY(p.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_FN.BAK")).complete);
        p.time.advance(60000);
        QVERIFY(p.backUp(backup::SetKind::Backup));
        sets.append(setBytes());
    }

    for (int round = 1; round <= 2; ++round) {
        for (const QString &name : names) {
            const QByteArray before = sets[round - 1].value(name);
            const QByteArray after = sets[round].value(name);
            // Table files must match the round before to the byte.
            if (!name.contains(QLatin1String("_EDs."))) {
                QCOMPARE(after, before);
                continue;
            }
            QStringList a = textLines(before);
            QStringList b = textLines(after);
            // The details file has the same number of lines each round.
            QCOMPARE(b.size(), a.size());
            QVERIFY(a[2] != b[2]); // the moment of each backup, and the clock then (line 2)
            a[1] = b[1] = a[2] = b[2] = QString();
            // Line 8 is the type index of the last restore: 0 in an event never restored, the
            // type of the set once it has been.
            if (round == 1) {
                // Round 1 compares the race's backup, from an event never restored, with the first
                // backup made after a restore.
                QCOMPARE(a[7], QStringLiteral("0"));
                QCOMPARE(b[7], QStringLiteral("2"));
                a[7] = b[7];
            }
            // Everything else in the details file is the same.
            QCOMPARE(b, a);
        }
    }
}

void TestRestore::controlCharacterInEveryCellRoundTrips_data()
{
    QTest::addColumn<QChar>("control");
    // Codes 0x01 to 0x1F, then 0x7F: after 0x1F the step jumps to 0x7F, and the next value, 0x80,
    // ends the loop.
    for (char16_t code = 0x01; code <= 0x7F; code = code == 0x1F ? 0x7F : code + 1)
        QTest::addRow("0x%02X", unsigned(code)) << QChar(code);
}

// Whatever control character has reached a cell or a detail, the backup that reports "saved"
// restores: a character the reader would refuse is not written, every other one comes back.
void TestRestore::controlCharacterInEveryCellRoundTrips()
{
    QFETCH(QChar, control);
    Program p;
    p.fillRace();
    const QString text = QStringLiteral("A") + control + QStringLiteral("B");
    // Every cell of every data row in the four tables; row 0 is left as it is.
    core::Grid *const tables[] = {&p.event.courseTable, &p.event.EntList, &p.event.StartList, &p.event.FinList};
    for (core::Grid *table : tables)
        for (int row = 1; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                table->setCell(column, row, text);
    p.event.details.eventName = text;
    p.event.details.comments = QStringList{text};
    // The backup must report saved whatever the cells hold.
    QVERIFY(p.backUp(backup::SetKind::Backup));

    p.restart();
    // Restored into the program started afresh.
    QVERIFY(p.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_FN.BAK")).complete);
    // Codes below 0x20 other than tab, CR and LF are dropped in writing, so "A", 0x01, "B" comes
    // back as "AB"; tab, CR, LF and 0x7F come back as written.
    const bool refused = control.unicode() < 0x20 && control != u'\t' && control != u'\r' && control != u'\n';
    const QString cellBack = refused ? QStringLiteral("AB") : text;
    const core::Grid *const restored[] = {&p.event.courseTable, &p.event.EntList, &p.event.StartList, &p.event.FinList};
    for (const core::Grid *table : restored) {
        QVERIFY(table->rowCount() > 1);
        for (int row = 1; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                QCOMPARE(table->cell(column, row), cellBack);
    }
    // The details file keeps each text to its line.
    const QString lineBack = control == u'\r' || control == u'\n' ? QStringLiteral("A B") : cellBack;
    // In a details line a CR or LF would end the line, so it comes back as a blank: A, CR, B reads
    // "A B".
    QCOMPARE(p.event.details.eventName, lineBack);
    QCOMPARE(p.event.details.comments.last(), lineBack);
}

void TestRestore::brokenSetChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("defect");
    QTest::addColumn<QString>("reason");

    // Every file of the set gets each defect in turn.
    for (const char *marker : {"CT", "EN", "ST", "FN", "EDs"}) {
        const QString name = QStringLiteral("Rivers20142811_%1.BAK").arg(QLatin1String(marker));
        const bool details = name.contains(QLatin1String("EDs"));
        QTest::addRow("%s missing", marker) << name << "missing"
                                            << "The file is missing";
        // A table cut inside its third line; a details file cut after twenty lines, fewer than the
        // 23 it needs.
        QTest::addRow("%s truncated", marker)
            << name << "truncated"
            << (details ? QStringLiteral("The file is cut short: it has 20 lines where at least 23 belong")
                        : QStringLiteral("Line 3 is cut short: it has no line end"));
        QTest::addRow("%s binary", marker) << name << "binary"
                                           << "The file does not hold text";
        // A folder in the file's place; any reason will do, since the text is not compared.
        QTest::addRow("%s a folder", marker) << name << "folder"
                                             << "";
    }
    // A 13-cell line, the Started table's width, in the entry file, where 14 belong.
    QTest::newRow("EN with a line of the Started layout") << "Rivers20142811_EN.BAK"
                                                          << "columns"
                                                          << "Line 2 holds 13 cells where 14 belong";
}

void TestRestore::brokenSetChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, defect);
    QFETCH(QString, reason);

    Program p;
    install(p, backup::SetKind::Backup);
    const QString path = p.backupFile(file);
    // The good bytes, read before any change.
    const QByteArray bytes = readBytes(path);
    if (defect == QLatin1String("missing")) {
        QVERIFY(QFile::remove(path));
    } else if (defect == QLatin1String("truncated")) {
        // Three lines, the last without its line end; for the details file, twenty whole lines.
        const bool details = file.contains(QLatin1String("EDs"));
        qsizetype cut = 0;
        for (int i = 0; i < (details ? 20 : 3); ++i)
            cut = bytes.indexOf("\r\n", cut) + 2;
        writeBytes(path, bytes.left(details ? cut : cut - 2));
    } else if (defect == QLatin1String("binary")) {
        QByteArray garbage = bytes;
        // Every seventh byte, starting from the first, becomes a value below 31 (the first becomes
        // NUL), so the file no longer holds text.
        for (qsizetype i = 0; i < garbage.size(); i += 7)
            garbage[i] = char(i % 31);
        writeBytes(path, garbage);
    } else if (defect == QLatin1String("folder")) {
        QVERIFY(QFile::remove(path));
        // The file goes, and a folder of the same name takes its place.
        QVERIFY(QDir().mkpath(path));
    } else {
        QList<QByteArray> list = bytes.split('\n');
        list[1] = "a,b,c,d,e,f,g,h,i,j,k,l,m\r";
        writeBytes(path, list.join('\n'));
    }

    // A running event with entrants of its own.
    p.event.clock.switchOn();
    // The event has its own entrant, comment and pad entry, so an unchanged event is not an empty
    // one.
    p.enter(QStringLiteral("Own"), QStringLiteral("Entrant"), QStringLiteral("Red"));
    p.event.details.comments = QStringList{QStringLiteral("mine")};
    p.event.FinTble.setColumnItems(1, {QStringLiteral("Some|One")});
    const QStringList before = describe(p.run);

    // The course file is opened in every row, so a broken sibling is met while the set is
    // gathered.
    const SetTaken result = p.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_CT.BAK"));
    QVERIFY(!result.changed);
    QCOMPARE(describe(p.run), before);
    // One error message: the path of the broken file, the reason, and the line saying nothing was
    // restored.
    QCOMPARE(p.prompter.messages().size(), 1);
    const ScriptedPrompter::Message &error = p.prompter.messages().front();
    QCOMPARE(error.caption, QStringLiteral("Error!"));
    QCOMPARE(error.kind, QStringLiteral("!"));
    const QStringList parts = error.message.split(u';');
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[0], QDir::toNativeSeparators(path));
    // An empty reason stands for the folder rows, where only some reason is required.
    if (reason.isEmpty())
        QVERIFY(!parts[1].isEmpty());
    else
        QCOMPARE(parts[1], reason);
    QCOMPARE(parts[2], unchanged);
}

void TestRestore::interruptedWritingRefused_data()
{
    // renamed: how many files of the second set were renamed into place, in the order they are
    // written, when the program was killed; refused: the markers of the files the refusal names,
    // none when the set restores.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("renamed");
    QTest::addColumn<bool>("olderProgram");
    QTest::addColumn<QStringList>("refused");

    const int backup = int(backup::SetKind::Backup);
    const int setup = int(backup::SetKind::Setup);
    // With no file renamed, every file is still of the earlier set, which is whole and restores.
    QTest::newRow("backup killed before its first rename: the earlier set") << backup << 0 << false << QStringList{};
    // The course file is of the later set while the details file is still the earlier one's, so
    // both are named.
    QTest::newRow("backup killed after the course file") << backup << 1 << false << QStringList{"EDs", "CT"};
    QTest::newRow("backup killed after the entry file") << backup << 2 << false << QStringList{"EDs", "CT", "EN"};
    QTest::newRow("backup killed after the start file") << backup << 3 << false << QStringList{"EDs", "CT", "EN", "ST"};
    // Every table is new, but the details file, renamed last, is still old.
    QTest::newRow("backup killed after the finish file")
        << backup << 4 << false << QStringList{"EDs", "CT", "EN", "ST", "FN"};
    // Five renames make the backup whole.
    QTest::newRow("backup written whole: the later set") << backup << 5 << false << QStringList{};
    // The older program's details file holds no digests, and the whole set restores.
    QTest::newRow("backup of an older program") << backup << 5 << true << QStringList{};
    // A setup has three files, so three renames make it whole.
    QTest::newRow("setup killed before its first rename: the earlier set") << setup << 0 << false << QStringList{};
    QTest::newRow("setup killed after the course file") << setup << 1 << false << QStringList{"EDs", "CT"};
    QTest::newRow("setup killed after the entry file") << setup << 2 << false << QStringList{"EDs", "CT", "EN"};
    QTest::newRow("setup written whole: the later set") << setup << 3 << false << QStringList{};
    QTest::newRow("setup of an older program") << setup << 3 << true << QStringList{};
}

// The race of 300 participants written as a set, then the race of nine over it, the program
// killed between two renames: the folder holds files of both sets. A restore refuses what does
// not belong together and changes nothing; a whole set, of this program or an older one,
// restores as it always did.
void TestRestore::interruptedWritingRefused()
{
    QFETCH(int, kind);
    QFETCH(int, renamed);
    QFETCH(bool, olderProgram);
    QFETCH(QStringList, refused);

    const backup::SetKind setKind = backup::SetKind(kind);
    const QMap<QString, QByteArray> &later = setKind == backup::SetKind::Backup ? m_race.backup : m_race.setup;
    const QStringList names = backup::setFileNames(QStringLiteral("Rivers20142811"), setKind);
    // For an older program the details file is written without its digest lines, in both sets.
    const auto bytesOf = [olderProgram](const QMap<QString, QByteArray> &set, const QString &name) {
        const QByteArray bytes = set.value(name);
        return olderProgram && name.contains(QLatin1String("_EDs.")) ? withoutTableDigests(bytes) : bytes;
    };
    // A running event with an entrant of its own.
    const auto runningEvent = [](Program &p) {
        p.event.clock.switchOn();
        p.enter(QStringLiteral("Own"), QStringLiteral("Entrant"), QStringLiteral("Red"));
    };

    // The folder as the kill left it: every file of the later set written under a temporary
    // name, every file of the earlier set kept under a second name, and the first files renamed.
    Program p;
    // cut is set when fewer files were renamed than the set has, and only then do .old and .new
    // files exist.
    const bool cut = renamed < int(names.size());
    for (int i = 0; i < int(names.size()); ++i) {
        const QString &name = names[i];
        // Files renamed before the kill hold the later bytes; the others still hold the earlier
        // bytes.
        writeBytes(p.backupFile(name), bytesOf(i < renamed ? later : m_race.earlier, name));
        // The earlier file kept under a second name, as the comment above has it.
        if (cut)
            writeBytes(p.backupFile(name + QStringLiteral(".old")), bytesOf(m_race.earlier, name));
        // Files not yet renamed wait under a temporary name holding the later bytes.
        if (cut && i >= renamed)
            writeBytes(p.backupFile(name + QStringLiteral(".new")), bytesOf(later, name));
    }
    runningEvent(p);
    const QStringList before = describe(p.run);
    // The set's first file name is opened.
    const SetTaken result = p.restore(setKind, names.front());

    if (!refused.isEmpty()) {
        QVERIFY(!result.changed);
        QCOMPARE(describe(p.run), before);
        QStringList named;
        // The names the refusal must give, with the kind's extension, in the row's order.
        for (const QString &marker : refused)
            named << QStringLiteral("Rivers20142811_%1.%2").arg(marker, backup::setExtension(setKind));
        QCOMPARE(p.prompter.messageTexts(), QStringList{notWrittenTogether(p.paths.backupFolder, named)});
        return;
    }

    // A whole set restores exactly as it does alone in its folder.
    Program alone;
    // The set the restore should take, alone in a folder: the earlier one while cut, the later one
    // once whole.
    for (const QString &name : names)
        writeBytes(alone.backupFile(name), bytesOf(cut ? m_race.earlier : later, name));
    runningEvent(alone);
    QVERIFY(alone.restore(setKind, names.front()).complete);
    QVERIFY(result.complete);
    // The same event and the same messages show that the .old and .new files played no part.
    QCOMPARE(describe(p.run), describe(alone.run));
    QCOMPARE(shown(p.prompter), shown(alone.prompter));
}

// A details file that vouches for its tables vouches for each of them: one it holds no digest for
// was not written with it.
void TestRestore::tableNotVouchedForRefused()
{
    Program p;
    install(p, backup::SetKind::Backup);
    const QString details = p.backupFile(QStringLiteral("Rivers20142811_EDs.BAK"));
    QStringList file = textLines(readBytes(details));
    // Exactly one line vouches for the start file, and it is removed.
    QCOMPARE(file.removeIf([](const QString &line) { return line.startsWith(QLatin1String("BLAKE2b-256 ST ")); }), 1);
    writeBytes(details, joinLines(file));
    const QStringList before = describe(p.run);

    // The other tables are vouched for but the start file is not, so the set is refused.
    QVERIFY(!p.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_CT.BAK")).changed);
    QCOMPARE(describe(p.run), before);
    QCOMPARE(
        p.prompter.messageTexts(),
        QStringList{notWrittenTogether(p.paths.backupFolder, {"Rivers20142811_EDs.BAK", "Rivers20142811_ST.BAK"})});
}

void TestRestore::countersNeverBelowZero()
{
    Program p;
    install(p, backup::SetKind::Setup);
    const QString path = p.backupFile(QStringLiteral("Rivers20142811_EDs.SET"));
    QStringList file = textLines(readBytes(path));
    for (int line = 4; line <= 10; ++line)
        file[line] = QStringLiteral("-3");
    // A negative index in the event type line.
    file[15] = QStringLiteral("MidWeek Event[-2]");
    file[21] = QStringLiteral("-1");
    writeBytes(path, joinLines(file));

    QVERIFY(p.restore(backup::SetKind::Setup, QStringLiteral("Rivers20142811_EDs.SET")).complete);
    const core::Counters &c = p.event.counters;
    // Every counter read as a negative number comes out as 0.
    QCOMPARE((QList<int>{c.registered, c.groups, c.enteredRows, c.started, c.finished, c.restoredEventType}),
             (QList<int>{0, 0, 0, 0, 0, 0}));
    // The course count comes out as 1, not 0, in the counters and the details alike.
    QCOMPARE(c.courses, 1);
    QCOMPARE(p.event.details.numberOfCourses, 1);
}

void TestRestore::restoreIntoRunningEvent()
{
    Program p;
    install(p, backup::SetKind::Backup);
    // A fresh FakeTime at 9:30, on which the event's clock is made and switched on.
    p.time = FakeTime(QTime(9, 30));
    p.event.clock = p.time.clock();
    p.event.clock.switchOn();
    // 42 s pass before the restore.
    p.time.advance(42000);

    // The restore neither stops a running clock nor resets its count.
    QVERIFY(p.restore(backup::SetKind::Backup, QStringLiteral("Rivers20142811_CT.BAK")).complete);
    QVERIFY(p.event.clock.isRunning());
    p.time.advance(1000);
    // 42 s before and 1 s after: the clock went on counting through the restore.
    QCOMPARE(p.event.clock.elapsedMs(), qint64(43000));
    // The start reads 18:00:00, from the set, while the present reading is the clock's own 43 s.
    QCOMPARE(p.event.clock.statusMessage(), QStringLiteral("Timer Started: 18:00:00;Timer at Present:  0: 0:43"));
    // The timer switch stays enabled.
    QVERIFY(p.screen.timerSwitchEnabled);
}

QTEST_APPLESS_MAIN(TestRestore)
#include "tst_restore.moc"
