#pragma once

#include <QByteArray>
#include <QHash>

#include <unordered_map>
#include <vector>

namespace journal {

// The journal keeps its row records in blocks: the rows one record writes go into blocks of up to
// RowsPerBlock rows, each block one record of the database, so that an action that writes or
// drops thousands of rows costs SQLite the work of a few dozen records, not of thousands. A block
// stays while a table uses any of its rows. A row that comes back into a table while its block
// stays is used again where it is, without a write: an Undo puts back the very rows its command
// took out.
inline constexpr size_t RowsPerBlock = 128;

// A block as the journal writes it: for each row its stamp (8 bytes), the size of its bytes (4
// bytes), both little-endian, and its bytes.
QByteArray blockBytes(const std::vector<std::pair<quint64, QByteArray>> &rows, size_t first, size_t count);
// The rows of a block, by stamp, into rows; false when the bytes are not a block.
bool rowsOfBlock(const QByteArray &block, QHash<qint64, QByteArray> &rows);
// A block's checksum: FNV-1a taken eight bytes at a time, as a block is tens of kilobytes.
qint64 blockChecksum(const QByteArray &block);

// The blocks a journal holds while it runs: which block holds each row, and how many of each
// block's rows the tables use. A record tells which rows came into use and which went out of use
// (place), and once it is committed keep() makes that what the file holds.
class RowBlockStore
{
public:
    struct Change
    {
        struct NewBlock
        {
            quint64 key;
            QByteArray bytes;
            std::vector<quint64> stamps;
        };
        std::vector<std::pair<quint64, QByteArray>> newRows; // rows held by no block, to be written
        std::vector<NewBlock> added;
        std::vector<quint64> dropped;               // the blocks no table uses any more
        std::unordered_map<quint64, int> useChange; // of the blocks held, by key
    };

    // Whether a block holds the row of that stamp: it is used again, not written.
    bool holds(quint64 stamp) const { return m_blockOf.contains(stamp); }
    // Puts the change's new rows into new blocks, and counts the rows of the blocks held that go
    // back into use (usedAgain) and out of use (unused): a block left with none in use is dropped.
    void place(Change &change, const std::vector<quint64> &usedAgain, const std::vector<quint64> &unused) const;
    void keep(Change &&change);
    void clear();

private:
    struct Block
    {
        std::vector<quint64> stamps;
        int used;
    };

    QHash<quint64, quint64> m_blockOf; // the key of the block that holds each row
    std::unordered_map<quint64, Block> m_blocks;
    quint64 m_lastKey = 0;
};

} // namespace journal
