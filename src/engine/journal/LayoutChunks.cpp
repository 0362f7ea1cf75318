/*
 * Splits a table's layout of row stamps into chunks whose ends depend on the stamps, writes stamps
 * as little-endian bytes, rebuilds a layout from a list of chunk keys, and counts how many tables
 * use each chunk. ChunkStore::keysFor and dropped only read the store and gather everything into a
 * Change. keep() then applies that same Change. New keys are counted on from m_lastKey, so until
 * keep() runs, another Change would hand out the same keys.
 */
#include "LayoutChunks.h"

#include <QtEndian>

#include <algorithm>

namespace journal {

namespace {

// The mask ChunkStampsOnAverage - 1 picks out the low bits only for a power of two: 64 gives mask
// 63, so one mixed stamp in 64 ends a chunk.
static_assert((ChunkStampsOnAverage & (ChunkStampsOnAverage - 1)) == 0, "chunks end on the low bits of a stamp");

// Stamps are counted up one at a time: their bits are mixed (SplitMix64's finaliser) before any
// of them decides where a chunk ends.
quint64 mixed(quint64 x)
{
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
}

quint64 contentHash(const quint64 *stamps, size_t count)
{
    // Starting from the count puts the chunk's length into its hash as well as its stamps.
    quint64 hash = count;
    for (size_t i = 0; i < count; ++i)
        hash = mixed(hash ^ stamps[i]);
    return hash;
}

} // namespace

std::vector<size_t> chunkEnds(const std::vector<quint64> &layout)
{
    std::vector<size_t> ends;
    size_t start = 0;
    for (size_t i = 0; i < layout.size(); ++i) {
        // With start 0 and no stamp ending a chunk earlier, i = 255 makes the chunk 256 stamps
        // long, so it ends at 256.
        if ((mixed(layout[i]) & (ChunkStampsOnAverage - 1)) == 0 || i + 1 - start == MaxChunkStamps) {
            ends.push_back(i + 1);
            start = i + 1;
        }
    }
    // The stamps after the last end form a final, shorter chunk; an empty layout gives no ends.
    if (start < layout.size())
        ends.push_back(layout.size());
    return ends;
}

QByteArray stampBytes(const quint64 *stamps, size_t count)
{
    QByteArray bytes(qsizetype(count * sizeof(quint64)), Qt::Uninitialized);
    for (size_t i = 0; i < count; ++i)
        qToLittleEndian(stamps[i], bytes.data() + i * sizeof(quint64));
    return bytes;
}

QString layoutFromChunks(const QByteArray &keys, const QHash<qint64, QByteArray> &chunks, QByteArray &layout)
{
    constexpr auto keySize = qsizetype(sizeof(quint64));
    if (keys.size() % keySize != 0)
        return QStringLiteral("A table is damaged");
    // On an error, layout keeps the chunks joined so far.
    layout.clear();
    for (qsizetype at = 0; at < keys.size(); at += keySize) {
        const auto chunk = chunks.constFind(qFromLittleEndian<qint64>(keys.constData() + at));
        if (chunk == chunks.cend())
            return QStringLiteral("A part of a table's list of rows is missing");
        // The journal writes no empty chunk, and a chunk holds whole stamps.
        if (chunk->isEmpty() || chunk->size() % keySize != 0)
            return QStringLiteral("A part of a table's list of rows is damaged");
        layout += *chunk;
    }
    return {};
}

quint64 ChunkStore::keyOf(const quint64 *stamps, size_t count, quint64 contentHash, const Change &change) const
{
    const auto holds = [stamps, count](const std::vector<quint64> &chunk) {
        return std::equal(chunk.begin(), chunk.end(), stamps, stamps + count);
    };
    // Equal hashes alone prove nothing, so the stamps are compared too. Chunks added by this
    // Change are searched first, so a chunk repeated within one record gets one key.
    if (const auto added = change.addedByContent.find(contentHash);
        added != change.addedByContent.end() && holds(change.added[added->second].second))
        return change.added[added->second].first;
    if (const auto held = m_byContent.find(contentHash);
        held != m_byContent.end() && holds(m_chunks.at(held->second).stamps))
        return held->second;
    // No chunk ever has key 0, because new keys start at m_lastKey + 1.
    return 0;
}

std::vector<quint64> ChunkStore::keysFor(const std::vector<quint64> &layout, const std::vector<quint64> &oldKeys,
                                         Change &change) const
{
    std::vector<quint64> keys;
    size_t start = 0;
    for (size_t end : chunkEnds(layout)) {
        const quint64 *stamps = layout.data() + start;
        const size_t count = end - start;
        const quint64 hash = contentHash(stamps, count);
        quint64 key = keyOf(stamps, count, hash, change);
        if (key == 0) {
            // With m_lastKey 40 and two chunks already added, this key is 43; keep() later raises
            // m_lastKey by the number added, which stays in step.
            key = m_lastKey + change.added.size() + 1;
            // A chunk whose content hash another chunk has already is kept, but not found again.
            change.addedByContent.emplace(hash, change.added.size());
            change.added.emplace_back(key, std::vector<quint64>(stamps, stamps + count));
        }
        ++change.useChange[key];
        keys.push_back(key);
        start = end;
    }
    // A chunk that both the old and the new layout use nets zero change.
    for (quint64 key : oldKeys)
        --change.useChange[key];
    return keys;
}

std::vector<quint64> ChunkStore::dropped(const Change &change) const
{
    std::vector<quint64> keys;
    for (const auto &[key, useChange] : change.useChange) {
        const auto held = m_chunks.find(key);
        // Chunks added by this Change are not in m_chunks yet, so they are never listed here.
        if (held != m_chunks.end() && held->second.uses + useChange <= 0)
            keys.push_back(key);
    }
    return keys;
}

void ChunkStore::keep(Change &&change)
{
    for (auto &[key, stamps] : change.added) {
        const quint64 hash = contentHash(stamps.data(), stamps.size());
        // emplace leaves an existing entry for this hash alone, so the chunk indexed first stays
        // the one found.
        m_byContent.emplace(hash, key);
        m_chunks.emplace(key, Chunk{std::move(stamps), hash, 0});
    }
    m_lastKey += change.added.size();
    for (const auto &[key, useChange] : change.useChange) {
        Chunk &chunk = m_chunks.at(key);
        chunk.uses += useChange;
        if (chunk.uses > 0)
            continue;
        // The index entry is erased only when it names this key, because another chunk may own
        // that hash.
        if (const auto indexed = m_byContent.find(chunk.contentHash);
            indexed != m_byContent.end() && indexed->second == key)
            m_byContent.erase(indexed);
        m_chunks.erase(key);
    }
}

void ChunkStore::clear()
{
    m_chunks.clear();
    m_byContent.clear();
    m_lastKey = 0;
}

} // namespace journal
