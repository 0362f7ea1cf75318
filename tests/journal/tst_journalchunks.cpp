#include "CrashImage.h"
#include "EventState.h"
#include "JournaledEvent.h"
#include "ProgramDir.h"
#include "engine/core/ParticipantTables.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/JournalReader.h"
#include "engine/journal/LayoutChunks.h"
#include "engine/journal/SqliteDatabase.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <numeric>

namespace {

constexpr int Participants = 10000;

// The stamps of a table of 10,000 rows made one after another, as a pre-entry load makes them.
std::vector<quint64> countedLayout()
{
    std::vector<quint64> layout(Participants);
    std::iota(layout.begin(), layout.end(), quint64(1));
    return layout;
}

void addChunks(const journal::ChunkStore::Change &change, QHash<qint64, QByteArray> &chunks)
{
    for (const auto &[key, stamps] : change.added)
        chunks.insert(qint64(key), journal::stampBytes(stamps));
}

// Every record of a table of the journal at path: its first column's value with its second's.
QHash<qint64, QByteArray> recordsOf(const QString &path, const char *sql)
{
    QHash<qint64, QByteArray> records;
    journal::SqliteDatabase db;
    if (!db.open(path, journal::SqliteDatabase::Mode::ReadOnly))
        return records;
    db.query(sql, {}, [&records](const QVariantList &row) {
        records.insert(row.value(0).toLongLong(), row.value(1).toByteArray());
        return true;
    });
    return records;
}

} // namespace

class TestJournalChunks : public QObject
{
    Q_OBJECT

private slots:
    void chunksEndWhereTheirStampsSay();
    void aRowInOrOutChangesOnlyTheChunkThatHoldsIt_data();
    void aRowInOrOutChangesOnlyTheChunkThatHoldsIt();
    void theJournalKeepsOnlyTheChunksItsTablesUse_data();
    void theJournalKeepsOnlyTheChunksItsTablesUse();
    void damagedChunksAreRefused_data();
    void damagedChunksAreRefused();
    void aJournalOfWholeLayoutsIsRead();
};

void TestJournalChunks::chunksEndWhereTheirStampsSay()
{
    const std::vector<quint64> layout = countedLayout();
    const std::vector<size_t> ends = journal::chunkEnds(layout);
    QVERIFY(!ends.empty());
    QCOMPARE(ends.back(), layout.size());
    size_t start = 0;
    for (size_t end : ends) {
        QVERIFY(end > start);
        QVERIFY(end - start <= journal::MaxChunkStamps);
        start = end;
    }
    // One stamp in 64 ends a chunk: far fewer chunks than stamps, far more than a few.
    QVERIFY(ends.size() > Participants / journal::ChunkStampsOnAverage / 2);
    QVERIFY(ends.size() < Participants / journal::ChunkStampsOnAverage * 2);
    // The same stamps after fewer others end their chunks at the same stamps, from the first end
    // on that both layouts share.
    constexpr size_t cut = 4321;
    const std::vector<size_t> laterEnds = journal::chunkEnds({layout.begin() + cut, layout.end()});
    for (size_t i = 1; i < laterEnds.size(); ++i)
        QVERIFY(std::find(ends.begin(), ends.end(), cut + laterEnds[i]) != ends.end());
}

void TestJournalChunks::aRowInOrOutChangesOnlyTheChunkThatHoldsIt_data()
{
    QTest::addColumn<bool>("putIn"); // a new row put in at the place, or the row there taken out
    QTest::addColumn<int>("at");
    for (int at : {0, 1, 2500, 4999, Participants - 1})
        QTest::addRow("row %d taken out", at) << false << at;
    for (int at : {0, 5000, Participants})
        QTest::addRow("a row put in at %d", at) << true << at;
    // A row whose stamp ends a chunk: the chunks on both sides of it become one.
    const int chunkEnd = int(journal::chunkEnds(countedLayout())[5]) - 1;
    QTest::addRow("row %d, the end of a chunk, taken out", chunkEnd) << false << chunkEnd;
}

void TestJournalChunks::aRowInOrOutChangesOnlyTheChunkThatHoldsIt()
{
    QFETCH(bool, putIn);
    QFETCH(int, at);
    journal::ChunkStore store;
    const std::vector<quint64> layout = countedLayout();
    journal::ChunkStore::Change first;
    const std::vector<quint64> keys = store.keysFor(layout, {}, first);
    QCOMPARE(first.added.size(), keys.size());
    QHash<qint64, QByteArray> chunks;
    addChunks(first, chunks);
    store.keep(std::move(first));

    std::vector<quint64> changed = layout;
    if (putIn)
        changed.insert(changed.begin() + at, quint64(Participants) * 2);
    else
        changed.erase(changed.begin() + at);
    journal::ChunkStore::Change change;
    const std::vector<quint64> changedKeys = store.keysFor(changed, keys, change);
    const std::vector<quint64> dropped = store.dropped(change);
    // One chunk written in place of one, or two in place of one (a new stamp that ends a
    // chunk), or one in place of two (the stamp taken out ended one), or one and none (a row
    // put in after the end of the last chunk).
    QVERIFY2(change.added.size() >= 1 && change.added.size() <= 2, qPrintable(QString::number(change.added.size())));
    QVERIFY2(dropped.size() <= 2, qPrintable(QString::number(dropped.size())));
    QCOMPARE(changedKeys.size(), keys.size() + change.added.size() - dropped.size());
    for (const auto &[key, stamps] : change.added)
        QVERIFY(stamps.size() <= journal::MaxChunkStamps);
    addChunks(change, chunks);
    QByteArray rebuilt;
    QCOMPARE(journal::layoutFromChunks(journal::stampBytes(changedKeys), chunks, rebuilt), QString());
    QCOMPARE(rebuilt, journal::stampBytes(changed));

    // Once kept, the chunks given up are gone, and taking the change back writes them again.
    store.keep(std::move(change));
    journal::ChunkStore::Change back;
    store.keysFor(layout, changedKeys, back);
    QCOMPARE(store.dropped(back).size(), size_t(changedKeys.size() + dropped.size() - keys.size()));
    QCOMPARE(back.added.size(), dropped.size());
}

void TestJournalChunks::theJournalKeepsOnlyTheChunksItsTablesUse_data()
{
    QTest::addColumn<int>("actions");
    QTest::newRow("pre-entries loaded") << 5;
    QTest::newRow("entrants and a group added") << 154;
    QTest::newRow("starts, finishes, a DNF, a reset") << 320;
    QTest::newRow("Confirm Finishers, corrections") << 600;
}

// Chunks that a record leaves no table using are dropped in the same record, and every chunk a
// table names is there.
void TestJournalChunks::theJournalKeepsOnlyTheChunksItsTablesUse()
{
    QFETCH(int, actions);
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(actions);
    const QString image = dir.filePath(QStringLiteral("image.qfj"));
    copyCrashImage(journaled.journal.path(), image);

    const QHash<qint64, QByteArray> chunks = recordsOf(image, "SELECT key, stamps FROM chunks");
    QSet<qint64> named;
    for (const QByteArray &keys : recordsOf(image, "SELECT slot, chunks FROM tables"))
        for (qsizetype at = 0; at < keys.size(); at += qsizetype(sizeof(quint64)))
            named.insert(qFromLittleEndian<qint64>(keys.constData() + at));
    QVERIFY(!named.isEmpty());
    QCOMPARE(QSet<qint64>(chunks.keyBegin(), chunks.keyEnd()), named);
    for (const QByteArray &stamps : chunks)
        QVERIFY(stamps.size() <= qsizetype(journal::MaxChunkStamps * sizeof(quint64)));
}

void TestJournalChunks::damagedChunksAreRefused_data()
{
    // "chunk": the longest chunk; "list": the longest list of a table's chunk keys (where chunks end
    // depends on the rows' stamps, so which table has the most is left open)
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("damage");   // "removed", "cut", "emptied", "zeroed"
    QTest::addColumn<bool>("checksummed"); // the damaged bytes given a checksum of their own
    QTest::addColumn<QString>("problem");

    const QString chunkMissing = QStringLiteral("A part of a table's list of rows is missing");
    const QString chunkDamaged = QStringLiteral("A part of a table's list of rows is damaged");
    const QString tableDamaged = QStringLiteral("A table is damaged");
    QTest::newRow("a chunk missing") << "chunk"
                                     << "removed" << false << chunkMissing;
    QTest::newRow("a chunk's bytes changed") << "chunk"
                                             << "zeroed" << false << chunkDamaged;
    QTest::newRow("a chunk cut inside a stamp") << "chunk"
                                                << "cut" << true << chunkDamaged;
    QTest::newRow("an empty chunk") << "chunk"
                                    << "emptied" << true << chunkDamaged;
    QTest::newRow("a chunk of stamps of no row") << "chunk"
                                                 << "zeroed" << true << QStringLiteral("A row of a table is missing");
    QTest::newRow("a list's bytes changed") << "list"
                                            << "zeroed" << false << tableDamaged;
    QTest::newRow("a list cut inside a key") << "list"
                                             << "cut" << true << tableDamaged;
    QTest::newRow("a list of chunks not kept") << "list"
                                               << "zeroed" << true << chunkMissing;
}

void TestJournalChunks::damagedChunksAreRefused()
{
    QFETCH(QString, record);
    QFETCH(QString, damage);
    QFETCH(bool, checksummed);
    QFETCH(QString, problem);
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(320);
    const QString image = dir.filePath(QStringLiteral("damaged.qfj"));
    copyCrashImage(journaled.journal.path(), image);
    QCOMPARE(journal::readJournal(image).status, journal::JournalImage::Status::Complete);
    {
        journal::SqliteDatabase db;
        QVERIFY(db.open(image, journal::SqliteDatabase::Mode::ReadWriteCreate));
        const bool onChunk = record == QLatin1String("chunk");
        qint64 key = 0;
        QByteArray settings;
        QByteArray bytes;
        qint64 checksum = 0;
        QVERIFY(db.query(
            onChunk ? "SELECT key, x'', stamps, checksum FROM chunks ORDER BY length(stamps) DESC LIMIT 1"
                    : "SELECT slot, settings, chunks, checksum FROM tables ORDER BY length(chunks) DESC LIMIT 1",
            {}, [&](const QVariantList &row) {
                key = row.value(0).toLongLong();
                settings = row.value(1).toByteArray();
                bytes = row.value(2).toByteArray();
                checksum = row.value(3).toLongLong();
                return false;
            }));
        QVERIFY(bytes.size() > 2 * qsizetype(sizeof(quint64)));
        if (damage == QLatin1String("cut"))
            bytes.chop(3);
        else if (damage == QLatin1String("emptied"))
            bytes.clear();
        else if (damage == QLatin1String("zeroed"))
            bytes.fill('\0');
        if (checksummed)
            checksum = journal::recordChecksum(settings + bytes);
        if (damage == QLatin1String("removed"))
            QVERIFY(db.run("DELETE FROM chunks WHERE key = ?", {key}));
        else if (onChunk)
            QVERIFY(db.run("UPDATE chunks SET stamps = ?, checksum = ? WHERE key = ?", {bytes, checksum, key}));
        else
            QVERIFY(db.run("UPDATE tables SET chunks = ?, checksum = ? WHERE slot = ?", {bytes, checksum, key}));
    }
    const journal::JournalImage read = journal::readJournal(image);
    QCOMPARE(read.status, journal::JournalImage::Status::Damaged);
    QCOMPARE(read.problem, problem);
}

// A table as the scripted event left it when that journal was written: before identities were
// kept, and before its Start Event gave the participant tables their course lists (the window
// alone did then).
core::Grid asWrittenThen(core::Grid table)
{
    for (int row = 0; row < table.rowCount(); ++row)
        table.setIdentity(row, 0);
    if (table.columnCount() > core::EntrantColumn::Course)
        table.setColumnItems(core::EntrantColumn::Course, {});
    return table;
}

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
    QCOMPARE(image.summary.started, journaled.event.counters.started);
    QCOMPARE(image.summary.finished, journaled.event.counters.finished);
    const auto tables = core::eventTables(journaled.event);
    for (int slot = 0; slot < journal::JournalTableCount; ++slot)
        QCOMPARE(tableStateBytes(image.tables[size_t(slot)]), tableStateBytes(asWrittenThen(*tables[size_t(slot)])));
}

QTEST_GUILESS_MAIN(TestJournalChunks)
#include "tst_journalchunks.moc"
