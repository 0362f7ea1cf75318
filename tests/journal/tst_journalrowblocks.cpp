#include "EarlierJournals.h"
#include "EventState.h"
#include "JournaledEvent.h"
#include "ProgramDir.h"
#include "engine/core/ParticipantTables.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/JournalReader.h"
#include "engine/journal/RowBlocks.h"
#include "engine/journal/SqliteDatabase.h"

#include <QTest>

#include <algorithm>

namespace {

// The blocks of rows the journal at path holds, by key.
QHash<qint64, QByteArray> blocksOf(const QString &path)
{
    QHash<qint64, QByteArray> blocks;
    journal::SqliteDatabase db;
    if (!db.open(path, journal::SqliteDatabase::Mode::ReadOnly))
        return blocks;
    db.query("SELECT key, data FROM rowblocks", {}, [&blocks](const QVariantList &row) {
        blocks.insert(row.value(0).toLongLong(), row.value(1).toByteArray());
        return true;
    });
    return blocks;
}

void compareTables(const journal::JournalImage &image, const core::Event &event)
{
    QCOMPARE(image.status, journal::JournalImage::Status::Complete);
    const auto tables = core::eventTables(event);
    for (int slot = 0; slot < journal::JournalTableCount; ++slot)
        QCOMPARE(tableStateBytes(image.tables[size_t(slot)]), tableStateBytes(*tables[size_t(slot)]));
}

} // namespace

class TestJournalRowBlocks : public QObject
{
    Q_OBJECT

private slots:
    void rowsPutBackWhileTheirBlockStaysAreNotWrittenAgain();
    void aBlockNoTableUsesIsDropped();
    void aJournalOfARecordPerRowIsRead();
};

// A row a table gives up and takes back (an Undo puts back the rows its command took out) is used
// again in the block that holds it: the record writes no block and drops none.
void TestJournalRowBlocks::rowsPutBackWhileTheirBlockStaysAreNotWrittenAgain()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(154);
    // A row of the Entered table whose block holds other rows, which keep the block.
    QHash<qint64, qsizetype> blockSizes;
    for (const QByteArray &block : blocksOf(journaled.journal.path())) {
        QHash<qint64, QByteArray> rows;
        QVERIFY(journal::rowsOfBlock(block, rows));
        for (auto row = rows.keyBegin(); row != rows.keyEnd(); ++row)
            blockSizes.insert(*row, rows.size());
    }
    core::Grid &entered = journaled.event.EntList;
    int row = entered.firstDataRow();
    while (row < entered.rowCount() && blockSizes.value(qint64(entered.rowStamp(row))) < 2)
        ++row;
    QVERIFY(row < entered.rowCount());
    const core::Grid before = entered;
    entered.deleteRow(row);
    journaled.record();
    const QHash<qint64, QByteArray> blocks = blocksOf(journaled.journal.path());

    entered = before;
    journaled.record();
    QCOMPARE(blocksOf(journaled.journal.path()), blocks);
    compareTables(journal::readJournal(journaled.journal.path()), journaled.event);
}

// A block whose rows no table uses any more is dropped in the same record.
void TestJournalRowBlocks::aBlockNoTableUsesIsDropped()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(154);
    const QHash<qint64, QByteArray> blocks = blocksOf(journaled.journal.path());
    const int rows = journaled.event.EntList.rowCount();
    for (int row = journaled.event.EntList.firstDataRow(); row < rows; ++row)
        journaled.event.EntList.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Renamed"));
    journaled.record();
    // Every row of the Entered table is new; the blocks that held only its rows are gone.
    const QHash<qint64, QByteArray> after = blocksOf(journaled.journal.path());
    QHash<qint64, QByteArray> read;
    for (const QByteArray &block : after)
        QVERIFY(journal::rowsOfBlock(block, read));
    QVERIFY(after.size() > 0);
    int dropped = 0;
    for (auto block = blocks.cbegin(); block != blocks.cend(); ++block) {
        QHash<qint64, QByteArray> held;
        QVERIFY(journal::rowsOfBlock(block.value(), held));
        const bool used = std::any_of(held.keyBegin(), held.keyEnd(), [&](qint64 stamp) {
            const auto tables = core::eventTables(journaled.event);
            return std::any_of(tables.begin(), tables.end(), [stamp](const core::Grid *table) {
                for (int row = 0; row < table->rowCount(); ++row)
                    if (qint64(table->rowStamp(row)) == stamp)
                        return true;
                return false;
            });
        });
        QCOMPARE(after.contains(block.key()), used);
        dropped += used ? 0 : 1;
    }
    QVERIFY(dropped > 0);
    compareTables(journal::readJournal(journaled.journal.path()), journaled.event);
}

// A journal that kept every row as a record of its own, as version 4 wrote it, is read to the same
// tables.
void TestJournalRowBlocks::aJournalOfARecordPerRowIsRead()
{
    ProgramDir dir;
    JournaledEvent journaled(dir);
    journaled.runTo(320);
    const QString earlier = dir.filePath(QStringLiteral("rows apart.qfj"));
    copyInEarlierLayout(journaled.journal.path(), earlier, keepRowsApart);
    compareTables(journal::readJournal(earlier), journaled.event);
}

QTEST_GUILESS_MAIN(TestJournalRowBlocks)
#include "tst_journalrowblocks.moc"
