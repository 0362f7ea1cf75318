/*
 * Checks event::chooseProgramDirectory. It keeps the program's own folder when new files can be
 * written there. Otherwise it falls back to the operator's data folder, creating it and copying in
 * each sample file the operator does not already have. Each data row builds a fresh Installation
 * in a temporary folder and adds the sample folder, sample files and operator files the row asks
 * for; for the read-only rows it closes the program folder to new files. The test then checks the
 * chosen path, the seeded names and the start of each problem text. Both folders are listed
 * afterwards to show that nothing stray was written and no operator file was overwritten.
 */
#include "FileBytes.h"
#include "FolderClosedToNewFiles.h"
#include "engine/event/ProgramDirectory.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The two names the sample folder can hold; each row seeds, keeps or misses files by these names.
const QString configuration = QStringLiteral("Quillfen.ini");
const QString memberList = QStringLiteral("membernameList.txt");

// The bytes carry the file's name, so each seeded copy can be matched to the sample it came from.
QByteArray sampleBytes(const QString &name)
{
    return "sample " + name.toUtf8() + "\r\n";
}

// These bytes differ from sampleBytes for every name, so reading a file back tells a kept operator
// file from one a sample overwrote.
QByteArray operatorBytes(const QString &name)
{
    return "the operator's own " + name.toUtf8() + "\r\n";
}

// Takes the list by value and sorts the copy, so comparisons do not depend on the order a
// directory listing returns.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// Every name in a folder, hidden ones too, so that a leftover temporary shows.
QStringList entries(const QString &path)
{
    return sorted(QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// An installation laid out as a package lays it out (bin/ and share/quillfen/sample/), and the
// operator's data folder, not made yet.
struct Installation
{
    // Declared before the paths below because members are initialised in declaration order, so
    // root exists when filePath builds them; the folder and its contents go when the Installation
    // is destroyed.
    QTemporaryDir root;
    QString executableDir = root.filePath(QStringLiteral("bin"));
    QString sampleDir = root.filePath(QStringLiteral("share/quillfen/sample"));
    // Only a path: the test creates this folder just for rows with operator files, so in the other
    // rows its existence is the call's doing.
    QString appDataDir = root.filePath(QStringLiteral("home/.local/share/Quillfen"));

    Installation()
    {
        QDir().mkpath(executableDir);
        // The program file is the one entry the bin folder must still hold when the test ends.
        writeBytes(QDir(executableDir).filePath(QStringLiteral("quillfen")), "program");
    }
};

} // namespace

class TestProgramDirectory : public QObject
{
    Q_OBJECT

private slots:
    void choosesAndSeedsTheFolder_data();
    void choosesAndSeedsTheFolder();
};

void TestProgramDirectory::choosesAndSeedsTheFolder_data()
{
    QTest::addColumn<bool>("executableDirWritable");
    QTest::addColumn<bool>("sampleDirExists");
    QTest::addColumn<QStringList>("sampleFiles");
    QTest::addColumn<QStringList>("operatorFiles");
    QTest::addColumn<bool>("keepsExecutableDir");
    QTest::addColumn<QStringList>("seeded");
    // Each problem's expected beginning; %sample and %data stand for those folders.
    QTest::addColumn<QStringList>("problemStarts");

    const QStringList both{configuration, memberList};
    // The writable row expects no seeding and no problems, and the data folder must never come
    // into being.
    QTest::newRow("a folder the program may write in is kept, nothing added")
        << true << true << both << QStringList() << true << QStringList() << QStringList();
    QTest::newRow("a read-only folder: the data folder is made and seeded")
        << false << true << both << QStringList() << false << both << QStringList();
    QTest::newRow("the operator's configuration is kept, the member list added")
        << false << true << both << QStringList{configuration} << false << QStringList{memberList} << QStringList();
    QTest::newRow("the operator's files are all kept")
        << false << true << both << both << false << QStringList() << QStringList();
    // With no sample folder the result still points at the data folder, which is made empty;
    // exactly one problem names the missing folder.
    QTest::newRow("no sample folder: the data folder is made empty, and the problem named")
        << false << false << QStringList() << QStringList() << false << QStringList()
        << QStringList{QStringLiteral("The sample configuration folder %sample is missing")};
    // Only the configuration sample exists, so only it is seeded; the problem begins with the
    // missing name and the data folder, and its ending is not compared.
    QTest::newRow("a sample file missing: the others are seeded, the missing one named")
        << false << true << QStringList{configuration} << QStringList() << false << QStringList{configuration}
        << QStringList{QStringLiteral("membernameList.txt was not copied to %data: ")};
}

void TestProgramDirectory::choosesAndSeedsTheFolder()
{
    QFETCH(bool, executableDirWritable);
    QFETCH(bool, sampleDirExists);
    QFETCH(QStringList, sampleFiles);
    QFETCH(QStringList, operatorFiles);
    QFETCH(bool, keepsExecutableDir);
    QFETCH(QStringList, seeded);
    QFETCH(QStringList, problemStarts);

    Installation install;
    if (sampleDirExists)
        QVERIFY(QDir().mkpath(install.sampleDir));
    for (const QString &name : sampleFiles)
        writeBytes(QDir(install.sampleDir).filePath(name), sampleBytes(name));
    if (!operatorFiles.isEmpty())
        QVERIFY(QDir().mkpath(install.appDataDir));
    for (const QString &name : operatorFiles)
        writeBytes(QDir(install.appDataDir).filePath(name), operatorBytes(name));
    // Declared outside the if so the folder stays closed through the call below; for writable rows
    // it stays null.
    std::unique_ptr<FolderClosedToNewFiles> closed;
    if (!executableDirWritable) {
        closed = std::make_unique<FolderClosedToNewFiles>(install.executableDir);
        // On a machine that cannot refuse new files in a folder the read-only rows cannot be run,
        // so they are skipped rather than failed.
        if (!closed->isClosed())
            QSKIP("this machine cannot close a folder to new files");
    }

    const event::ProgramDirectory directory =
        event::chooseProgramDirectory(install.executableDir, install.appDataDir, install.sampleDir);

    QCOMPARE(directory.path, keepsExecutableDir ? install.executableDir : install.appDataDir);
    QCOMPARE(directory.seeded, seeded);
    QCOMPARE(directory.problems.size(), problemStarts.size());
    for (int i = 0; i < problemStarts.size(); ++i) {
        // The copy is made first because replace changes the string it is called on; the folders
        // go in native form, as the problems name them.
        const QString start = QString(problemStarts[i])
                                  .replace(QStringLiteral("%sample"), QDir::toNativeSeparators(install.sampleDir))
                                  .replace(QStringLiteral("%data"), QDir::toNativeSeparators(install.appDataDir));
        // Only the start is compared because the rest of a copy failure's text can vary; the
        // actual problem is printed on failure.
        QVERIFY2(directory.problems[i].startsWith(start), qPrintable(directory.problems[i]));
    }
    // Nothing is ever put beside the program, not even a trace of the probe.
    QCOMPARE(entries(install.executableDir), QStringList{QStringLiteral("quillfen")});
    // When the program folder is kept, nothing of the data folder may exist, not even an empty
    // folder.
    if (keepsExecutableDir) {
        QVERIFY(!QFileInfo::exists(install.appDataDir));
        return;
    }
    // The data folder holds exactly the operator's files plus the seeded ones, so no temporary
    // copy or other file was left behind.
    QCOMPARE(entries(install.appDataDir), sorted(operatorFiles + seeded));
    // Every operator file still holds its own bytes, and every seeded file holds the sample's
    // bytes.
    for (const QString &name : operatorFiles)
        QCOMPARE(readBytes(QDir(install.appDataDir).filePath(name)), operatorBytes(name));
    for (const QString &name : seeded)
        QCOMPARE(readBytes(QDir(install.appDataDir).filePath(name)), sampleBytes(name));
}

QTEST_APPLESS_MAIN(TestProgramDirectory)
#include "tst_programdirectory.moc"
