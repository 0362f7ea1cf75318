/*
 * Tests core::IniFile against a Windows-style ini file that init writes afresh before each test,
 * so every test starts from the same bytes and may change them freely. Reads cover a section's
 * values and key-value entries in sorted or file order, section names in any case, values split at
 * the first '=', a missing file or section giving nothing, and bytes that are not UTF-8. Writes
 * through replaceSections cover lines outside the replaced section keeping their bytes and line
 * endings, an empty entry list removing a section, an absent section being appended, and a failed
 * write giving an error and leaving the file as it was.
 */
#include "FileBytes.h"
#include "engine/core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void values_data();
    void values();
    void missingFileGivesNothing();
    void replaceKeepsEveryOtherLine();
    void emptyEntriesEraseTheSection();
    void absentSectionIsAppended();
    void bytesOutsideUtf8ReadAsWindows1252();
    void failedWriteLeavesFileUntouched();
    void unwritablePathReportsWhy();

private:
    // Replaced in each init; resetting the pointer destroys the previous QTemporaryDir, which
    // removes the last test's files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Quillfen.ini"));
    // The [setters] section holds a value with a second '=', an empty value and a line with no '='
    // at all; its name is lower case while the tests ask for "Setters" or "SETTERS".
    writeBytes(m_path, "; comment line\r\n"
                       "[EventMapName]\r\n"
                       "Map1=Riverside Park\r\n"
                       "Map2=Brackenholt Woods\r\n"
                       "Map10=Tidewater Dunes\r\n"
                       "Map11=Yarrowmere\r\n"
                       "Map12=Millbrook Gardens\r\n"
                       "\r\n"
                       "[setters]\r\n"
                       "Sett1=Bob Hart\r\n"
                       "Sett2=Ann = Bell\r\n"
                       "Sett3=\r\n"
                       "not an entry\r\n"
                       "[Organisers]\r\n"
                       "Orgs1=Cath Lomax\r\n");
}

void TestIniFile::values_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("keys");

    // Passed through an int column and cast back to the enum in values().
    const int sorted = int(core::IniFile::Order::Sorted);
    const int fileOrder = int(core::IniFile::Order::FileOrder);
    // Map2 comes after Map12 here, so Sorted orders the lines as text, not by the number in the
    // key.
    QTest::newRow("sorted by the whole line")
        << "EventMapName" << sorted
        << QStringList{"Riverside Park", "Tidewater Dunes", "Yarrowmere", "Millbrook Gardens", "Brackenholt Woods"}
        << QStringList{"Map1", "Map10", "Map11", "Map12", "Map2"};
    QTest::newRow("file order") << "EventMapName" << fileOrder
                                << QStringList{"Riverside Park", "Brackenholt Woods", "Tidewater Dunes", "Yarrowmere",
                                               "Millbrook Gardens"}
                                << QStringList{"Map1", "Map2", "Map10", "Map11", "Map12"};
    QTest::newRow("section name in any case, value after the first =")
        << "SETTERS" << fileOrder << QStringList{"Bob Hart", "Ann = Bell", ""}
        << QStringList{"Sett1", "Sett2", "Sett3"};
    // A section the file lacks gives empty lists from both values() and entries().
    QTest::newRow("missing section") << "ClubInits" << fileOrder << QStringList() << QStringList();
}

void TestIniFile::values()
{
    QFETCH(QString, section);
    QFETCH(int, order);
    QFETCH(QStringList, values);
    QFETCH(QStringList, keys);
    const core::IniFile ini(m_path);
    QCOMPARE(ini.values(section, core::IniFile::Order(order)), values);
    QStringList keysRead;
    QStringList valuesRead;
    // entries() must give the same values, in the same order, as values() for the same section and
    // order.
    for (const auto &[key, value] : ini.entries(section, core::IniFile::Order(order))) {
        keysRead << key;
        valuesRead << value;
    }
    QCOMPARE(keysRead, keys);
    QCOMPARE(valuesRead, values);
}

void TestIniFile::missingFileGivesNothing()
{
    const core::IniFile ini(m_dir->filePath(QStringLiteral("absent.ini")));
    QVERIFY(!ini.exists());
    QVERIFY(ini.values(QStringLiteral("Setters"), core::IniFile::Order::Sorted).isEmpty());
}

void TestIniFile::replaceKeepsEveryOtherLine()
{
    QString error;
    // The whole section is rewritten: the "not an entry" line and the old Sett2 and Sett3 go, the
    // header takes the case given here, and "A=B" is written as it stands and read back whole.
    QVERIFY(core::IniFile(m_path).replaceSections(
        {{QStringLiteral("Setters"), {{QStringLiteral("Sett1"), QStringLiteral("A=B")}}}}, error));
    QCOMPARE(readBytes(m_path), QByteArray("; comment line\r\n"
                                           "[EventMapName]\r\n"
                                           "Map1=Riverside Park\r\n"
                                           "Map2=Brackenholt Woods\r\n"
                                           "Map10=Tidewater Dunes\r\n"
                                           "Map11=Yarrowmere\r\n"
                                           "Map12=Millbrook Gardens\r\n"
                                           "\r\n"
                                           "[Setters]\r\n"
                                           "Sett1=A=B\r\n"
                                           "[Organisers]\r\n"
                                           "Orgs1=Cath Lomax\r\n"));
    QCOMPARE(core::IniFile(m_path).values(QStringLiteral("Setters"), core::IniFile::Order::Sorted), QStringList{"A=B"});
}

void TestIniFile::emptyEntriesEraseTheSection()
{
    QString error;
    QVERIFY(core::IniFile(m_path).replaceSections({{QStringLiteral("Organisers"), {}}}, error));
    const QByteArray bytes = readBytes(m_path);
    QVERIFY(!bytes.contains("Organisers"));
    QVERIFY(!bytes.contains("Cath Lomax"));
    // Organisers is the last section, so removing it leaves the file ending on the last line of
    // [setters].
    QVERIFY(bytes.endsWith("not an entry\r\n"));
}

void TestIniFile::absentSectionIsAppended()
{
    const QString path = m_dir->filePath(QStringLiteral("plain.ini"));
    // A file with bare "\n" endings: the appended section uses the same ending.
    writeBytes(path, "[ClubInits]\nInit1=BRK\n");
    QString error;
    QVERIFY(core::IniFile(path).replaceSections(
        {{QStringLiteral("Organisers"),
          {{QStringLiteral("Orgs1"), QStringLiteral("Ann")}, {QStringLiteral("Orgs2"), QStringLiteral("Ann")}}}},
        error));
    QCOMPARE(readBytes(path), QByteArray("[ClubInits]\nInit1=BRK\n[Organisers]\nOrgs1=Ann\nOrgs2=Ann\n"));
}

void TestIniFile::bytesOutsideUtf8ReadAsWindows1252()
{
    const QString path = m_dir->filePath(QStringLiteral("old.ini"));
    // These bytes are not valid UTF-8, so the file is read as Windows-1252 to give the expected
    // text.
    writeBytes(path, "[Setters]\r\nSett1=Ren\xe9\x20M\x9Aller\r\n");
    QCOMPARE(core::IniFile(path).values(QStringLiteral("Setters"), core::IniFile::Order::FileOrder),
             QStringList{QString::fromUtf8("René Mšller")});
}

void TestIniFile::failedWriteLeavesFileUntouched()
{
    const QByteArray before = readBytes(m_path);
    // Only the directory loses write permission; the ini file itself keeps its own.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    QString error;
    const bool written = core::IniFile(m_path).replaceSections({{QStringLiteral("Setters"), {}}}, error);
    // Restored before any check, since a failing QVERIFY returns at once and would leave the
    // directory closed for cleanup.
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Permission bits do not stop root, so there the write succeeds and nothing can be checked.
    if (written)
        QSKIP("the directory stays writable for this user (running as root)");
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(m_path), before);
}

void TestIniFile::unwritablePathReportsWhy()
{
    const QString path = m_dir->filePath(QStringLiteral("folder.ini"));
    // A directory stands at the path the ini file would take.
    QVERIFY(QDir().mkpath(path));
    QString error;
    QVERIFY(!core::IniFile(path).replaceSections(
        {{QStringLiteral("Setters"), {{QStringLiteral("Sett1"), QStringLiteral("A")}}}}, error));
    QVERIFY(!error.isEmpty());
    // The failed write must leave the directory in place.
    QVERIFY(QFileInfo(path).isDir());
}

// No application object is made, as IniFile needs no event loop here.
QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
