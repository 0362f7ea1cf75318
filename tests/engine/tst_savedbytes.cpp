// What the program saves of one scripted event of 300 participants, and what its journal keeps,
// each part as the digest of its bytes, against the digests kept in tests/data/saved-bytes.txt:
// the backup and setup sets' files, the journal's fields, every table it holds and the lines of the
// history. Work that makes the program faster leaves every part as it was; a format changed on
// purpose takes the new digests this test prints.

#include "ProgramDir.h"
#include "ScriptedEvent.h"
#include "ScriptedPrompter.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/SetFiles.h"
#include "engine/command/History.h"
#include "engine/core/ParticipantTables.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <map>

namespace {

using Digests = std::map<QString, QByteArray>;

// The digest of the bytes with the test's temporary program folder named the same on every run,
// as text and as QDataStream writes a string.
QByteArray digestOf(QByteArray bytes, const QString &programFolder)
{
    const QString native = QDir::toNativeSeparators(programFolder);
    for (const QString &folder : {native, programFolder}) {
        bytes.replace(folder.toUtf8(), "<program folder>");
        QByteArray utf16(reinterpret_cast<const char *>(folder.utf16()), folder.size() * 2);
        for (qsizetype at = 0; at < utf16.size(); at += 2)
            std::swap(utf16[at], utf16[at + 1]);
        bytes.replace(utf16, "<program folder>");
    }
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The digests as the data file keeps them: a part's name, a blank, its digest, a line each.
Digests readDigests(const QString &path)
{
    Digests digests;
    for (const QByteArray &line : fileBytes(path).split('\n')) {
        const qsizetype blank = line.lastIndexOf(' ');
        if (blank > 0)
            digests[QString::fromUtf8(line.left(blank))] = line.mid(blank + 1).trimmed();
    }
    return digests;
}

QString digestLines(const Digests &digests)
{
    QStringList lines;
    for (const auto &[part, digest] : digests)
        lines << part + u' ' + QString::fromLatin1(digest);
    return lines.join(u'\n');
}

} // namespace

class TestSavedBytes : public QObject
{
    Q_OBJECT

private slots:
    void theSavedFilesAndTheJournalAreAsBefore();
};

void TestSavedBytes::theSavedFilesAndTheJournalAreAsBefore()
{
    ProgramDir dir;
    core::RunData run;
    dir.placeEvent(run);
    ScriptedEvent script(run, dir.path());
    journal::EventJournal journal(run.paths.backupFolder, script.time().wall, QStringLiteral("fresh"));
    journal.setDurability(journal::EventJournal::Durability::SurvivesCrash);
    command::History history(run);
    script.recordIn(history);
    const auto record = [&] {
        QString error;
        QVERIFY2(script.writeInto(journal, history, error), qPrintable(error));
    };
    record();
    while (script.next())
        record();

    Digests made;
    const journal::JournalImage image = journal::readJournal(journal.path());
    QCOMPARE(int(image.status), int(journal::JournalImage::Status::Complete));
    made[QStringLiteral("journal fields")] = digestOf(image.fields, dir.path());
    for (size_t slot = 0; slot < image.tables.size(); ++slot) {
        const core::Grid &table = image.tables[slot];
        QByteArray bytes = table.settingsBytes();
        for (int row = 0; row < table.rowCount(); ++row)
            bytes += table.rowBytes(row);
        made[QStringLiteral("journal table %1").arg(slot)] = digestOf(bytes, dir.path());
    }
    QByteArray lines;
    for (const QByteArray &line : image.history)
        lines += line;
    made[QStringLiteral("journal history")] = digestOf(lines, dir.path());

    const QDateTime written(QDate(2026, 11, 14), QTime(20, 0));
    for (const backup::SetKind kind : {backup::SetKind::Backup, backup::SetKind::Setup}) {
        const QString folder = dir.filePath(backup::setExtension(kind));
        QVERIFY(QDir().mkpath(folder));
        const core::RunPaths paths{run.paths.programFolder, folder, run.paths.configFile};
        ScriptedPrompter prompter;
        QVERIFY(backup::writeSet(run.event, paths, kind, prompter, written));
        for (const QString &name : backup::setFileNames(run.event.fileRoot, kind))
            made[backup::setExtension(kind) + u' ' + name] =
                digestOf(fileBytes(QDir(folder).filePath(name)), dir.path());
    }

    const Digests before = readDigests(QStringLiteral(QUILLFEN_TEST_DATA "/saved-bytes.txt"));
    if (made != before)
        qInfo().noquote() << "made:\n" + digestLines(made);
    QVERIFY2(made == before, "the saved bytes differ from the build before's (what this build made is above)");
}

QTEST_GUILESS_MAIN(TestSavedBytes)
#include "tst_savedbytes.moc"
