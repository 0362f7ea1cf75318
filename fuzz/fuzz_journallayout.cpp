// A table's list of chunk keys and the chunks of a journal, damaged or made up: assembled into the
// table's row stamps, or refused. The first byte holds the number of keys (its low 7 bits) and
// whether the list is cut inside its last key (its top bit); a byte for each key follows, then the
// chunks, each a key byte, a length byte and that many bytes of stamps.
#include "FuzzSupport.h"
#include "engine/journal/LayoutChunks.h"

#include <QtEndian>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = inputBytes(data, size);
    const qsizetype keysEnd = qMin(bytes.size(), 1 + qsizetype(data[0] & 0x7f));
    QByteArray keys;
    for (qsizetype at = 1; at < keysEnd; ++at) {
        char key[sizeof(quint64)];
        qToLittleEndian(quint64(data[at]), key);
        keys.append(key, sizeof(key));
    }
    if (data[0] & 0x80)
        keys.chop(1);
    QHash<qint64, QByteArray> chunks;
    for (qsizetype at = keysEnd; at + 2 <= bytes.size(); at += 2 + data[at + 1])
        chunks.insert(data[at], bytes.mid(at + 2, data[at + 1]));
    QByteArray layout;
    if (journal::layoutFromChunks(keys, chunks, layout).isEmpty() && layout.size() % qsizetype(sizeof(quint64)) != 0)
        __builtin_trap();
    return 0;
}
