#include "EventState.h"
#include "JournaledEvent.h"
#include "ProgramDir.h"
#include "journal/JournalFiles.h"
#include "journal/JournalReader.h"

#include <QFile>
#include <QTest>

class TestJournalChunks : public QObject
{
    Q_OBJECT

private slots:
    void aJournalOfWholeLayoutsIsRead();
};

// A journal that kept each table's list of row stamps whole, as the version before chunks wrote
// it when the scripted event had done 320 actions (starts, finishes, a DNF, a reset), is read to
// the same tables.
void TestJournalChunks::aJournalOfWholeLayoutsIsRead()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(320);
    const QString earlier = dir.filePath(QStringLiteral("whole layouts.qfj"));
    QVERIFY(QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/journal-whole-layouts.qfj"), earlier));

    journal::JournalImage image = journal::readJournal(earlier);
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    QCOMPARE(image.summary.actions, journaled.journal.actions());
    QCOMPARE(image.summary.started, journaled.event.counters.ns);
    QCOMPARE(image.summary.finished, journaled.event.counters.nf);
    const auto tables = journal::journalTables(journaled.event);
    for (int slot = 0; slot < journal::JournalTableCount; ++slot)
        QCOMPARE(tableStateBytes(image.tables[size_t(slot)]), tableStateBytes(*tables[size_t(slot)]));
}

QTEST_GUILESS_MAIN(TestJournalChunks)
#include "tst_journalchunks.moc"
