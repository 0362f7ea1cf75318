/*
 * Checks the member name list kept as one file in a program directory. It covers how one
 * pipe-separated entry is split and capitalised, how the file is read in several encodings and
 * kept sorted without regard to letter case, and how a new identity is inserted, saved and
 * appended to a separate capture file. It also covers how a missing, unreadable or unwritable list
 * is reported. Each test builds a fresh ListDir, writes the list bytes, then calls LoadMemberList
 * before any insert or save, because later steps work on what loading left in memory. Answers a
 * dialog needs are queued on the ScriptedPrompter beforehand, and its messages and notices are
 * checked afterwards.
 */
#include "FileBytes.h"
#include "ScriptedPrompter.h"
#include "engine/registration/MemberList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Lets NewIdentity and LoadOutcome be used as QTest data columns and fetched with QFETCH;
// addColumn with these types needs the declaration.
Q_DECLARE_METATYPE(registration::NewIdentity)
Q_DECLARE_METATYPE(registration::MemberList::LoadOutcome)

namespace {

// UTF-16 bytes spelled out one code unit at a time, with the mark in front.
QByteArray utf16(const QString &text, bool littleEndian)
{
    // The two-byte mark comes first so the reader can tell the byte order: FF FE means low byte
    // first, FE FF high byte first.
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar c : text) {
        // For é the code unit is 0x00E9, so low is 0xE9 and high is 0x00; little endian appends E9
        // 00, big endian 00 E9.
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

// Builds the bytes a saved plain list is expected to hold: each line as UTF-8 followed by CR LF,
// the last line included, and no bytes at all for an empty list.
QByteArray crlfLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// A program directory with its member list, and the list object over it.
struct ListDir
{
    // Declared before list so the directory already exists when list is built from its path, since
    // members are initialised in declaration order.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    registration::MemberList list{dir.path()};

    // Both paths lie directly in the temporary directory, so a test can create, remove or replace
    // either file under the list object.
    QString listPath() const { return dir.filePath(registration::MemberList::fileName); }
    QString capturePath() const { return dir.filePath(registration::MemberList::captureFileName); }
};

// Fixes club NON, year 1990 and post code AB1 2CD so tests differ only in name and gender; the
// capture lines expected below repeat all six fields in this order.
registration::NewIdentity identity(const QString &surname, const QString &firstName,
                                   const QString &gender = QStringLiteral("M"))
{
    return {surname, firstName, QStringLiteral("NON"), gender, QStringLiteral("1990"), QStringLiteral("AB1 2CD")};
}

} // namespace

class TestMemberList : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void notAnEntry_data();
    void notAnEntry();

    void load_data();
    void load();
    void insertSorted_data();
    void insertSorted();
    void equalIdentityStandsBesideItsTwin();
    void roundTrip_data();
    void roundTrip();

    void newIdentity_data();
    void newIdentity();
    void captureFailureStopsAfterTheListIsSaved();

    void missingFile_data();
    void missingFile();
    void createdListTakesTheFirstIdentity();
    void updateFailed_data();
    void updateFailed();
    void unreadableListIsNeverOverwritten();
    void listWriteFailureStillCaptures();
};

// Rows fix the splitting rules. Surname and first name get a capital first letter, also after a
// hyphen, and lower case after it, while the club stays as written. Gender is upper-cased. A fifth
// field holds everything after the fourth separator, and fields that are absent come back empty.
void TestMemberList::split_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("fields"); // surname, first name, club, gender, year
    QTest::addColumn<bool>("apostrophe");

    // Only the year loses its trailing blank here; a gender with a blank after it is dropped in a
    // row below, so trimming is not applied to every field.
    QTest::newRow("lower case, trailing blank")
        << "mcdonald|ann-marie|ABC|f|1984 " << QStringList{"Mcdonald", "Ann-Marie", "ABC", "F", "1984"} << false;
    QTest::newRow("four fields as written here")
        << "Mcdonald|Ann|NON|F" << QStringList{"Mcdonald", "Ann", "NON", "F", ""} << false;
    // The split stops at five fields, so the sixth stays inside the year together with its
    // separator: 1984|4000.
    QTest::newRow("six fields: the year keeps the rest")
        << "Mcdonald|Ann|NON|F|1984|4000" << QStringList{"Mcdonald", "Ann", "NON", "F", "1984|4000"} << false;
    QTest::newRow("capitals") << "SMITH|JOHN|ABC|M|1970" << QStringList{"Smith", "John", "ABC", "M", "1970"} << false;
    QTest::newRow("other gender") << "Lee|Kim|abc|o|2001" << QStringList{"Lee", "Kim", "abc", "O", "2001"} << false;
    // Gender is kept only as M, F or O after upper-casing; x becomes empty, and so does "F " with
    // its blank.
    QTest::newRow("unknown gender") << "Lee|Kim|ABC|x|2001" << QStringList{"Lee", "Kim", "ABC", "", "2001"} << false;
    QTest::newRow("gender with a blank") << "Lee|Kim|ABC|F |2001" << QStringList{"Lee", "Kim", "ABC", "", "2001"}
                                         << false;
    // One separator is enough to make an entry; the missing first name, club, gender and year all
    // come back empty.
    QTest::newRow("surname only") << "brown|" << QStringList{"Brown", "", "", "", ""} << false;
    QTest::newRow("empty fields") << "|ann||m|" << QStringList{"", "Ann", "", "M", ""} << false;
    // The surname's apostrophe turns into * with the next letter in capitals, and the prompter
    // records exactly one notice.
    QTest::newRow("apostrophe") << "o'neill|pat|XYZ|m|1990" << QStringList{"O*Neill", "Pat", "XYZ", "M", "1990"}
                                << true;
    // Only the first apostrophe is changed: the first name keeps its apostrophe with the letter
    // after it left lower case, and there is still only one notice.
    QTest::newRow("only the first apostrophe")
        << "o'neill|d'arcy|XYZ|F" << QStringList{"O*Neill", "D'arcy", "XYZ", "F", ""} << true;
}

// Every row must split; whether the apostrophe notice appeared is read back from the prompter's
// notices, which are empty for the other rows.
void TestMemberList::split()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, fields);
    QFETCH(bool, apostrophe);

    ScriptedPrompter prompter;
    const std::optional<registration::MemberEntry> split = registration::splitMemberEntry(entry, prompter);
    QVERIFY(split);
    QCOMPARE((QStringList{split->surname, split->firstName, split->club, split->gender, split->yearOfBirth}), fields);
    QCOMPARE(prompter.notices(), apostrophe ? QStringList{"found an apostrophe"} : QStringList{});
}

// Text without a pipe separator is not an entry, even when it holds an apostrophe, and must give
// no notice.
void TestMemberList::notAnEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("a name as typed") << "Smith John";
    QTest::newRow("an apostrophe but no separator") << "o'neill";
}

void TestMemberList::notAnEntry()
{
    QFETCH(QString, text);
    ScriptedPrompter prompter;
    QVERIFY(!registration::splitMemberEntry(text, prompter));
    QVERIFY(prompter.notices().isEmpty());
}

// Rows fix the reader's rules. CR LF, bare LF and a missing last line end all split alike, and an
// empty file gives no items. Items are sorted without case with equal ones kept in file order. A
// marked UTF-8 file, a UTF-16 file and an unmarked Windows-1252 file all decode to the same text.
void TestMemberList::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("CR LF") << QByteArray("Adams|A\r\nBrown|B\r\n") << QStringList{"Adams|A", "Brown|B"};
    QTest::newRow("LF only") << QByteArray("Adams|A\nBrown|B\n") << QStringList{"Adams|A", "Brown|B"};
    QTest::newRow("no final line end") << QByteArray("Adams|A\r\nBrown|B") << QStringList{"Adams|A", "Brown|B"};
    // The end after the last CR LF starts no item, but the blank line before it does; as an empty
    // string it sorts ahead of Adams.
    QTest::newRow("a blank last line is an item") << QByteArray("Adams|A\r\n\r\n") << QStringList{"", "Adams|A"};
    // smith and SMITH are equal without case, so the stable order keeps smith, which comes first
    // in the file, ahead of SMITH.
    QTest::newRow("unsorted file put in order, equal entries in file order")
        << QByteArray("smith|b\r\nAdams|a\r\nSMITH|b\r\n") << QStringList{"Adams|a", "smith|b", "SMITH|b"};
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF"
                                                   "Ren\xC3\xA9|A\r\n")
                                     << QStringList{"René|A"};
    QTest::newRow("UTF-16 BE") << utf16("Ren\u00E9|A\r\n", false) << QStringList{"René|A"};
    // Bytes without a mark that are not valid UTF-8 are read through Windows-1252, including the
    // letters and euro sign that code page holds in its upper range.
    QTest::newRow("Windows-1252") << QByteArray("Ren\xE9|A\r\nZ\x9A|\x80\r\n") << QStringList{"René|A", "Zš|€"};
}

// Every row, the empty file included, must report Loaded rather than a missing list, and must show
// no message.
void TestMemberList::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, items);

    ListDir d;
    writeBytes(d.listPath(), bytes);
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);
    QCOMPARE(d.list.items(), items);
    QVERIFY(d.prompter.messages().isEmpty());
}

// A new line goes after the last entry equal to it without case, so a twin always lands below the
// ones already there. Case plays no part in the position, as brown placed between Adams and Smith
// shows.
void TestMemberList::insertSorted_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("after");

    const QStringList three{"Adams|A", "Smith|J", "Young|B"};
    QTest::newRow("into an empty list") << QStringList{} << "Smith|J" << QStringList{"Smith|J"};
    QTest::newRow("first") << three << "Aaron|Z" << QStringList{"Aaron|Z", "Adams|A", "Smith|J", "Young|B"};
    QTest::newRow("last") << three << "Zorn|E" << QStringList{"Adams|A", "Smith|J", "Young|B", "Zorn|E"};
    QTest::newRow("case ignored") << three << "brown|t" << QStringList{"Adams|A", "brown|t", "Smith|J", "Young|B"};
    QTest::newRow("after an equal entry")
        << three << "Smith|J" << QStringList{"Adams|A", "Smith|J", "Smith|J", "Young|B"};
    QTest::newRow("after an entry equal but for case")
        << three << "SMITH|J" << QStringList{"Adams|A", "Smith|J", "SMITH|J", "Young|B"};
    // With two case-equal entries present, the new one goes after both of them, not after the
    // first.
    QTest::newRow("after all equal entries")
        << QStringList{"smith|j", "Smith|J"} << "SMITH|J" << QStringList{"smith|j", "Smith|J", "SMITH|J"};
}

// The list is loaded from a real file first; insertSorted changes only the items in memory, and
// saving is tested separately in roundTrip.
void TestMemberList::insertSorted()
{
    QFETCH(QStringList, before);
    QFETCH(QString, line);
    QFETCH(QStringList, after);

    ListDir d;
    writeBytes(d.listPath(), crlfLines(before));
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);
    d.list.insertSorted(line);
    QCOMPARE(d.list.items(), after);
}

// SaveNewIdentity both inserts and writes the file: an identity equal to an existing entry is
// added as a second line directly after it, never merged, and the file holds the same four lines.
void TestMemberList::equalIdentityStandsBesideItsTwin()
{
    ListDir d;
    writeBytes(d.listPath(), "Adams|Ann|ABC|F\r\nSmith|John|NON|M\r\nYoung|Bo|XYZ|M\r\n");
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);
    QVERIFY(d.list.SaveNewIdentity(identity("Smith", "John"), d.prompter));

    const QStringList expected{"Adams|Ann|ABC|F", "Smith|John|NON|M", "Smith|John|NON|M", "Young|Bo|XYZ|M"};
    QCOMPARE(d.list.items(), expected);
    QCOMPARE(readBytes(d.listPath()), crlfLines(expected));
}

// Each row gives the bytes on disk, one line to insert, the exact bytes expected after saving, and
// the items expected in memory. A save keeps the encoding and mark the file was read with and ends
// every line with CR LF.
void TestMemberList::roundTrip_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("reloaded");

    const QString muller = QStringLiteral("Müller|Jörg|NON|M");
    const QStringList withMuller{"Adams|Ann|ABC|F", muller, "Zorn|Åsa|XYZ|F"};
    const QString text = QStringLiteral("Adams|Ann|ABC|F\r\nZorn|Åsa|XYZ|F\r\n");
    const QString textWithMuller = QStringLiteral("Adams|Ann|ABC|F\r\nMüller|Jörg|NON|M\r\nZorn|Åsa|XYZ|F\r\n");

    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8() << muller
                                     << QByteArray("\xEF\xBB\xBF"
                                                   "Adams|Ann|ABC|F\r\n"
                                                   "M\xC3\xBCller|J\xC3\xB6rg|NON|M\r\n"
                                                   "Zorn|\xC3\x85sa|XYZ|F\r\n")
                                     << withMuller;
    QTest::newRow("UTF-16 LE with mark") << utf16(text, true) << muller << utf16(textWithMuller, true) << withMuller;
    QTest::newRow("UTF-16 BE with mark") << utf16(text, false) << muller << utf16(textWithMuller, false) << withMuller;
    QTest::newRow("UTF-8 without mark") << text.toUtf8() << muller
                                        << QByteArray("Adams|Ann|ABC|F\r\n"
                                                      "M\xC3\xBCller|J\xC3\xB6rg|NON|M\r\n"
                                                      "Zorn|\xC3\x85sa|XYZ|F\r\n")
                                        << withMuller;
    // Line ends are not preserved: bare LF and a missing final end are rewritten as CR LF after
    // every line, the inserted line sorted between the two.
    QTest::newRow("LF and no final line end written as CR LF")
        << QByteArray("Adams|Ann|ABC|F\nZorn|Bo|XYZ|M") << "Brown|Tom|NON|"
        << QByteArray("Adams|Ann|ABC|F\r\nBrown|Tom|NON|\r\nZorn|Bo|XYZ|M\r\n")
        << QStringList{"Adams|Ann|ABC|F", "Brown|Tom|NON|", "Zorn|Bo|XYZ|M"};
    // A Windows-1252 list stays in that code page, without a mark, as long as every name fits in
    // it.
    QTest::newRow("Windows-1252") << QByteArray("Ren\xE9|Anne|ABC|F\r\n") << muller
                                  << QByteArray("M\xFCller|J\xF6rg|NON|M\r\nRen\xE9|Anne|ABC|F\r\n")
                                  << QStringList{muller, "René|Anne|ABC|F"};
    // A name the old page cannot hold moves the whole list to UTF-8 with a mark: nothing is lost.
    QTest::newRow("Windows-1252: a name outside the page")
        << QByteArray("Ren\xE9|Anne|ABC|F\r\n") << QStringLiteral("Wałęsa|Œrsted \U0001F600|NON|€")
        << QByteArray("\xEF\xBB\xBF") + QStringLiteral("René|Anne|ABC|F\r\nWałęsa|Œrsted \U0001F600|NON|€\r\n").toUtf8()
        << QStringList{"René|Anne|ABC|F", QStringLiteral("Wałęsa|Œrsted \U0001F600|NON|€")};
}

// After the save the items must equal the expected list, so saving may not reorder or alter what
// is in memory.
void TestMemberList::roundTrip()
{
    QFETCH(QByteArray, original);
    QFETCH(QString, line);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, reloaded);

    ListDir d;
    writeBytes(d.listPath(), original);
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);
    d.list.insertSorted(line);
    QVERIFY(d.list.SaveMemberList(d.prompter));
    QCOMPARE(readBytes(d.listPath()), written);
    QCOMPARE(d.list.items(), reloaded);

    // Read back in the encoding it was written in, it is written the same way again.
    QVERIFY(d.list.SaveMemberList(d.prompter));
    // Byte-equal output from the second save shows the encoding chosen by the first save was kept,
    // including the move to marked UTF-8 in the outside-the-page row.
    QCOMPARE(readBytes(d.listPath()), written);
    // No message or notice is allowed for any row, even when the list changes its encoding.
    QVERIFY(d.prompter.messages().isEmpty());
    QVERIFY(d.prompter.notices().isEmpty());
}

// listLine is the four fields stored in the member list. captureLine adds the year and post code
// with every separator kept, so an empty gender gives Brown|Tom|NON||1990|AB1 2CD, and an empty
// year and post code leave a trailing ||.
void TestMemberList::newIdentity_data()
{
    QTest::addColumn<registration::NewIdentity>("person");
    QTest::addColumn<QString>("listLine");
    QTest::addColumn<QString>("captureLine");

    QTest::newRow("with gender") << identity("Brown", "Tom") << "Brown|Tom|NON|M"
                                 << "Brown|Tom|NON|M|1990|AB1 2CD";
    QTest::newRow("without gender") << identity("Brown", "Tom", "") << "Brown|Tom|NON|"
                                    << "Brown|Tom|NON||1990|AB1 2CD";
    QTest::newRow("no year or post code")
        << registration::NewIdentity{"Brown", "Ty", "ABC", "F", "", ""} << "Brown|Ty|ABC|F"
        << "Brown|Ty|ABC|F||";
    QTest::newRow("accented") << identity("Müller", "Jörg", "O") << "Müller|Jörg|NON|O"
                              << "Müller|Jörg|NON|O|1990|AB1 2CD";
}

// The earlier capture line must still be there, so the capture file is appended to rather than
// rewritten. The new line is UTF-8 with CR LF, accented names included, and the list is rewritten
// in sorted order.
void TestMemberList::newIdentity()
{
    QFETCH(registration::NewIdentity, person);
    QFETCH(QString, listLine);
    QFETCH(QString, captureLine);

    ListDir d;
    writeBytes(d.listPath(), "Adams|Ann|ABC|F\r\nZorn|Eva|XYZ|F\r\n");
    const QByteArray earlierCapture = "Old|Line|NON|F|1970|X1\r\n";
    writeBytes(d.capturePath(), earlierCapture);
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);

    QVERIFY(d.list.SaveNewIdentity(person, d.prompter));
    const QStringList items{"Adams|Ann|ABC|F", listLine, "Zorn|Eva|XYZ|F"};
    QCOMPARE(d.list.items(), items);
    QCOMPARE(readBytes(d.listPath()), crlfLines(items));
    QCOMPARE(readBytes(d.capturePath()), earlierCapture + captureLine.toUtf8() + "\r\n");
    QVERIFY(d.prompter.messages().isEmpty());
    QVERIFY(d.prompter.notices().isEmpty());
}

// Only the capture write fails here. The list file is still written first, then SaveNewIdentity
// returns false with exactly one Error! message that names the capture path.
void TestMemberList::captureFailureStopsAfterTheListIsSaved()
{
    ListDir d;
    writeBytes(d.listPath(), "");
    // A directory standing at the capture file's path makes opening it for writing fail.
    QVERIFY(QDir().mkpath(d.capturePath()));
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);

    QVERIFY(!d.list.SaveNewIdentity(identity("Brown", "Tom"), d.prompter));
    QCOMPARE(readBytes(d.listPath()), QByteArray("Brown|Tom|NON|M\r\n"));
    QCOMPARE(d.prompter.messages().size(), 1);
    const ScriptedPrompter::Message &error = d.prompter.messages().front();
    QCOMPARE(error.caption, "Error!");
    QCOMPARE(error.kind, "!");
    QCOMPARE(error.buttons, "OK");
    const QString start = "Unable to write to " + QDir::toNativeSeparators(d.capturePath()) + ";";
    // Only the start is fixed; the reason after the semicolon comes from the system and varies, so
    // it is only required to be non-empty.
    QVERIFY2(error.message.startsWith(start) && error.message.size() > start.size(), qPrintable(error.message));
}

// With no list file, loading asks Locate or Create. C makes an empty file and reports Created, and
// L reports Terminate with restart advice. A closed dialog, scripted as a blank answer, leaves the
// list missing with no follow-up message.
void TestMemberList::missingFile_data()
{
    QTest::addColumn<QChar>("answer");
    QTest::addColumn<registration::MemberList::LoadOutcome>("outcome");
    QTest::addColumn<QString>("followCaption");
    QTest::addColumn<QString>("followMessage");
    QTest::addColumn<bool>("created");

    QTest::newRow("create") << QChar(u'C') << registration::MemberList::LoadOutcome::Created << "Create Option"
                            << "A new empty namelist will be created;As new names are enterered they;will be saved "
                               "in the file"
                            << true;
    QTest::newRow("locate") << QChar(u'L') << registration::MemberList::LoadOutcome::Terminate << "Restarting Option"
                            << "Locate the missing file: membernamelist.txt;Make sure it is in the root "
                               "directory;Restart the program"
                            << false;
    QTest::newRow("closed") << QChar(u' ') << registration::MemberList::LoadOutcome::LeftMissing << ""
                            << "" << false;
}

// The directory starts empty, so loading meets a missing file; allAnswered confirms the queued
// answer was used by the Locate or Create question.
void TestMemberList::missingFile()
{
    QFETCH(QChar, answer);
    QFETCH(registration::MemberList::LoadOutcome, outcome);
    QFETCH(QString, followCaption);
    QFETCH(QString, followMessage);
    QFETCH(bool, created);

    ListDir d;
    d.prompter.answerMsgDialog(answer);
    QCOMPARE(d.list.LoadMemberList(d.prompter), outcome);
    QVERIFY(d.prompter.allAnswered());
    QVERIFY(d.list.items().isEmpty());
    QCOMPARE(QFileInfo::exists(d.listPath()), created);
    if (created)
        QCOMPARE(readBytes(d.listPath()), QByteArray());

    const QList<ScriptedPrompter::Message> &messages = d.prompter.messages();
    // One message when the dialog was closed, two when the chosen option is followed by an
    // information message.
    QCOMPARE(messages.size(), followCaption.isEmpty() ? 1 : 2);
    QCOMPARE(messages[0].caption, "Data Error");
    QCOMPARE(messages[0].kind, "!");
    QCOMPARE(messages[0].message, "The Member Name List file is missing!;Locate File and Restart or;Create Empty List");
    QCOMPARE(messages[0].buttons, "Locate Create");
    if (!followCaption.isEmpty()) {
        QCOMPARE(messages[1].caption, followCaption);
        QCOMPARE(messages[1].kind, "I");
        QCOMPARE(messages[1].message, followMessage);
        QCOMPARE(messages[1].buttons, "OK");
    }
}

// After Create, the first save writes into the new empty file just as into a loaded one, and gives
// no Update failed notice.
void TestMemberList::createdListTakesTheFirstIdentity()
{
    ListDir d;
    d.prompter.answerMsgDialog(u'C');
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Created);

    QVERIFY(d.list.SaveNewIdentity(identity("Brown", "Tom"), d.prompter));
    QCOMPARE(readBytes(d.listPath()), QByteArray("Brown|Tom|NON|M\r\n"));
    QCOMPARE(d.list.items(), QStringList{"Brown|Tom|NON|M"});
    QVERIFY(d.prompter.notices().isEmpty());
}

// Two ways to reach a save with no list on disk: the dialog closed at start-up, or the file
// deleted after a successful load.
void TestMemberList::updateFailed_data()
{
    QTest::addColumn<bool>("loadedFirst");
    QTest::newRow("left missing at start-up") << false;
    QTest::newRow("gone after loading") << true;
}

// In both cases SaveNewIdentity still returns true and the list file is not created again. Each
// call adds one Update failed notice, the entries join memory in sorted order, and each one
// reaches the capture file in call order.
void TestMemberList::updateFailed()
{
    QFETCH(bool, loadedFirst);

    ListDir d;
    if (loadedFirst) {
        writeBytes(d.listPath(), "Zorn|Eva|XYZ|F\r\n");
        QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);
        QVERIFY(QFile::remove(d.listPath()));
    } else {
        d.prompter.answerMsgDialog(u' ');
        QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::LeftMissing);
    }

    // Every new identity reports the failure, stays in memory and still reaches the capture file.
    QVERIFY(d.list.SaveNewIdentity(identity("Brown", "Tom"), d.prompter));
    QVERIFY(d.list.SaveNewIdentity(identity("Adams", "Ann", "F"), d.prompter));
    QCOMPARE(d.prompter.notices(), (QStringList{"Update failed", "Update failed"}));
    QVERIFY(!QFileInfo::exists(d.listPath()));
    // Adams sorts ahead of Brown in memory although it was added second, while the capture file
    // keeps the order of the calls.
    QStringList items{"Adams|Ann|NON|F", "Brown|Tom|NON|M"};
    if (loadedFirst)
        items.append("Zorn|Eva|XYZ|F");
    QCOMPARE(d.list.items(), items);
    QCOMPARE(readBytes(d.capturePath()), QByteArray("Brown|Tom|NON|M|1990|AB1 2CD\r\n"
                                                    "Adams|Ann|NON|F|1990|AB1 2CD\r\n"));
}

// A directory at the list path cannot be read, so loading shows one Error! message and reports
// LeftMissing without the Locate or Create question. A later save leaves that directory in place
// and only writes the capture file.
void TestMemberList::unreadableListIsNeverOverwritten()
{
    ListDir d;
    QVERIFY(QDir().mkpath(d.listPath()));
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::LeftMissing);
    QCOMPARE(d.prompter.messages().size(), 1);
    QCOMPARE(d.prompter.messages().front().caption, "Error!");
    QVERIFY(d.prompter.messages().front().message.startsWith("Unable to read " +
                                                             QDir::toNativeSeparators(d.listPath()) + ";"));

    QVERIFY(d.list.SaveNewIdentity(identity("Brown", "Tom"), d.prompter));
    QCOMPARE(d.prompter.notices(), QStringList{"Update failed"});
    QVERIFY(QFileInfo(d.listPath()).isDir());
    QCOMPARE(readBytes(d.capturePath()), QByteArray("Brown|Tom|NON|M|1990|AB1 2CD\r\n"));
}

// The load succeeded but the file is then replaced by a directory. The save therefore fails with
// one Error! message rather than an Update failed notice, yet SaveNewIdentity returns true, memory
// holds both entries and the capture line is written.
void TestMemberList::listWriteFailureStillCaptures()
{
    ListDir d;
    writeBytes(d.listPath(), "Zorn|Eva|XYZ|F\r\n");
    QCOMPARE(d.list.LoadMemberList(d.prompter), registration::MemberList::LoadOutcome::Loaded);
    // A directory in the file's place cannot be replaced, whoever runs the test.
    QVERIFY(QFile::remove(d.listPath()));
    QVERIFY(QDir().mkpath(d.listPath()));

    QVERIFY(d.list.SaveNewIdentity(identity("Brown", "Tom"), d.prompter));
    QCOMPARE(d.prompter.messages().size(), 1);
    const ScriptedPrompter::Message &error = d.prompter.messages().front();
    QCOMPARE(error.caption, "Error!");
    QCOMPARE(error.buttons, "OK");
    QVERIFY2(error.message.startsWith("Unable to write to " + QDir::toNativeSeparators(d.listPath()) + ";"),
             qPrintable(error.message));
    QCOMPARE(d.list.items(), (QStringList{"Brown|Tom|NON|M", "Zorn|Eva|XYZ|F"}));
    QCOMPARE(readBytes(d.capturePath()), QByteArray("Brown|Tom|NON|M|1990|AB1 2CD\r\n"));
}

// Runs the slots without creating an application object, and the moc include supplies the
// meta-object code for the Q_OBJECT class defined in this source.
QTEST_APPLESS_MAIN(TestMemberList)
#include "tst_memberlist.moc"
