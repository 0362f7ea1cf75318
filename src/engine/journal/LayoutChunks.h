#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <map>
#include <unordered_map>
#include <vector>

namespace journal {

// A table's layout, the stamps of its rows in order, is kept in chunks, each a record of its
// own, and the table as the short list of its chunks' keys. A chunk ends after a stamp whose
// mixed bits say so (one stamp in ChunkStampsOnAverage) or when it is MaxChunkStamps long: where
// chunks end depends on the stamps themselves, not on their places, so a row put in or taken out
// changes only the chunk that holds it (or splits one, or joins two, when its stamp ends one).
// A START at 10,000 participants then writes two chunks of a few hundred bytes and two lists of
// about a hundred and fifty keys, not the two tables' whole lists of 80 KB each.
inline constexpr size_t ChunkStampsOnAverage = 64;
inline constexpr size_t MaxChunkStamps = 256;

// Where each chunk of the layout ends (one past its last stamp), in order.
std::vector<size_t> chunkEnds(const std::vector<quint64> &layout);

// Stamps and chunk keys as the journal writes them: 8 bytes each, little-endian.
QByteArray stampBytes(const quint64 *stamps, size_t count);
inline QByteArray stampBytes(const std::vector<quint64> &stamps)
{
    return stampBytes(stamps.data(), stamps.size());
}

// The layout bytes of a table from its list of chunk keys and the chunks read by key, their
// bytes checked against their checksums already. Empty when the list and every chunk it names
// are sound.
QString layoutFromChunks(const QByteArray &keys, const QHash<qint64, QByteArray> &chunks, QByteArray &layout);

// The chunks a journal holds while it runs, each with the number of tables that use it. A record
// asks for the keys of each changed table's new layout: chunks held already are used again, the
// others get new keys and are listed in the record's change, which also counts the chunks the
// old layouts gave up. Once the record is committed, keep() makes the change what the file holds.
class ChunkStore
{
public:
    struct Change
    {
        std::vector<std::pair<quint64, std::vector<quint64>>> added; // each new chunk's key and stamps
        std::map<quint64, int> useChange;                            // by chunk key
        std::unordered_map<quint64, size_t> addedByContent;          // places in added by content hash
    };

    // The keys of the chunks of the layout that replaces the one of oldKeys.
    std::vector<quint64> keysFor(const std::vector<quint64> &layout, const std::vector<quint64> &oldKeys,
                                 Change &change) const;
    // The chunks no table uses once the change is made.
    std::vector<quint64> dropped(const Change &change) const;
    void keep(Change &&change);
    void clear();

private:
    struct Chunk
    {
        std::vector<quint64> stamps;
        quint64 contentHash;
        int uses;
    };

    // The key of a chunk held or added with these stamps; 0 when there is none.
    quint64 keyOf(const quint64 *stamps, size_t count, quint64 contentHash, const Change &change) const;

    std::unordered_map<quint64, Chunk> m_chunks;
    std::unordered_map<quint64, quint64> m_byContent; // a chunk's key by its content hash
    quint64 m_lastKey = 0;
};

} // namespace journal
