/*
 * Packs rows into blocks of stamped, length-prefixed bytes, reads blocks back, checksums them, and
 * tracks which block holds each row. RowBlockStore works in two steps: place() is const and only
 * fills a Change from the store as it stands, and keep() makes that Change the store's state once
 * it is committed, so the store is untouched until keep() is called.
 */
#include "RowBlocks.h"

#include <QtEndian>

#include <algorithm>

namespace journal {

namespace {

constexpr qsizetype stampSize = sizeof(quint64);
constexpr qsizetype sizeSize = sizeof(quint32);

} // namespace

QByteArray blockBytes(const std::vector<std::pair<quint64, QByteArray>> &rows, size_t first, size_t count)
{
    // Sizes are summed first so the buffer is allocated once; Qt::Uninitialized is enough because
    // every byte is written below. Requires first + count <= rows.size().
    qsizetype size = 0;
    for (size_t i = first; i < first + count; ++i)
        size += stampSize + sizeSize + rows[i].second.size();
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (size_t i = first; i < first + count; ++i) {
        const auto &[stamp, row] = rows[i];
        qToLittleEndian(stamp, out);
        qToLittleEndian(quint32(row.size()), out + stampSize);
        out = std::copy(row.begin(), row.end(), out + stampSize + sizeSize);
    }
    return bytes;
}

bool rowsOfBlock(const QByteArray &block, QHash<qint64, QByteArray> &rows)
{
    // The journal writes no empty block.
    if (block.isEmpty())
        return false;
    for (qsizetype at = 0; at < block.size();) {
        if (block.size() - at < stampSize + sizeSize)
            return false;
        // Stamps are read back as qint64; a repeated stamp overwrites the earlier row, and rows
        // read before a bad entry stay in rows when false is returned.
        const auto stamp = qFromLittleEndian<qint64>(block.constData() + at);
        const quint32 size = qFromLittleEndian<quint32>(block.constData() + at + stampSize);
        at += stampSize + sizeSize;
        // The cast keeps the comparison unsigned, and a size running past the block's end rejects
        // it before mid() is called.
        if (quint64(block.size() - at) < size)
            return false;
        rows.insert(stamp, block.mid(at, qsizetype(size)));
        at += qsizetype(size);
    }
    return true;
}

qint64 blockChecksum(const QByteArray &block)
{
    constexpr quint64 prime = 1099511628211ull;
    // The block's length goes into the start value; whole eight-byte words are read little-endian,
    // so the checksum is the same on any host, and the last up to seven bytes are taken one at a
    // time.
    quint64 hash = 14695981039346656037ull ^ quint64(block.size());
    const char *at = block.constData();
    const char *const end = at + block.size();
    for (; end - at >= qsizetype(sizeof(quint64)); at += sizeof(quint64))
        hash = (hash ^ qFromLittleEndian<quint64>(at)) * prime;
    for (; at != end; ++at)
        hash = (hash ^ quint8(*at)) * prime;
    return qint64(hash);
}

void RowBlockStore::place(Change &change, const std::vector<quint64> &usedAgain,
                          const std::vector<quint64> &unused) const
{
    // Every stamp in usedAgain and unused must be held by a block, since the key found for it is
    // passed to at() below.
    for (quint64 stamp : usedAgain)
        ++change.useChange[m_blockOf.value(stamp)];
    for (quint64 stamp : unused)
        --change.useChange[m_blockOf.value(stamp)];
    for (const auto &[key, useChange] : change.useChange)
        if (m_blocks.at(key).used + useChange <= 0)
            change.dropped.push_back(key);
    // The new rows in the order of their stamps, so that the same record makes the same blocks.
    std::sort(change.newRows.begin(), change.newRows.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    for (size_t first = 0; first < change.newRows.size(); first += RowsPerBlock) {
        const size_t count = std::min(RowsPerBlock, change.newRows.size() - first);
        std::vector<quint64> stamps(count);
        for (size_t i = 0; i < count; ++i)
            stamps[i] = change.newRows[first + i].first;
        // Keys follow on from m_lastKey: with m_lastKey 5 and 300 new rows, blocks 6 and 7 take
        // 128 rows each and block 8 the last 44.
        change.added.push_back(
            {m_lastKey + change.added.size() + 1, blockBytes(change.newRows, first, count), std::move(stamps)});
    }
}

void RowBlockStore::keep(Change &&change)
{
    for (Change::NewBlock &block : change.added) {
        for (quint64 stamp : block.stamps)
            m_blockOf[stamp] = block.key;
        const int used = int(block.stamps.size());
        m_blocks.emplace(block.key, Block{std::move(block.stamps), used});
    }
    // m_lastKey moves on by the number of new blocks, matching the keys place() gave them.
    m_lastKey += change.added.size();
    for (const auto &[key, useChange] : change.useChange) {
        const auto block = m_blocks.find(key);
        block->second.used += useChange;
        if (block->second.used > 0)
            continue;
        // Only stamps still mapped to this block are removed, so a stamp that a new block took
        // over above keeps its mapping.
        for (quint64 stamp : block->second.stamps)
            if (m_blockOf.value(stamp) == key)
                m_blockOf.remove(stamp);
        m_blocks.erase(block);
    }
}

void RowBlockStore::clear()
{
    m_blockOf.clear();
    m_blocks.clear();
    // Keys start again at 1 after a clear.
    m_lastKey = 0;
}

} // namespace journal
