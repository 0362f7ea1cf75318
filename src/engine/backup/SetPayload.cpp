/*
 * Turns a set that was read into the bytes a command carries, and those bytes back into a set. A
 * header of mark, details, version, kind, course names and table count goes through QDataStream at
 * a fixed stream version. Each table follows in the layout QDataStream gives a QList<QStringList>,
 * either built directly by tableBytes or taken from bytes made while the files were read.
 * readSetFromBytes reads the tables back with the stream itself.
 */
#include "SetPayload.h"

#include <QDataStream>
#include <QtEndian>

#include <cstring>
#include <utility>

namespace backup {

namespace {

// Written first and checked first on reading, so bytes of another kind are turned down before
// anything else is taken from them.
constexpr quint32 readSetMark = 0x51525331; // "QRS1"

QDataStream &operator<<(QDataStream &out, const EventDetailsRecord &r)
{
    // Every int goes out as qint32, so the layout does not depend on the width of int; the digests
    // end the record, after their count.
    out << r.currentVersion << r.clockAtBackup << r.backupTime << r.SWstarted << qint32(r.np) << qint32(r.gps)
        << qint32(r.ncs) << qint32(r.evt) << qint32(r.nns) << qint32(r.ns) << qint32(r.nf) << r.fn << r.fileRoot
        << r.dataFolder << r.eventName << r.eventType << qint32(r.eventTypeIndex) << r.map << r.date << r.organiser
        << r.setter << r.club << qint32(r.numberOfCourses) << r.comments << quint32(r.tableDigests.size());
    for (const TableDigest &digest : r.tableDigests)
        out << digest.marker << digest.digest;
    return out;
}

QDataStream &operator>>(QDataStream &in, EventDetailsRecord &r)
{
    // The counts are read into fixed-width numbers first, in the order operator<< wrote them, and
    // only then handed to the record's fields.
    qint32 numbers[9] = {};
    in >> r.currentVersion >> r.clockAtBackup >> r.backupTime >> r.SWstarted;
    for (int i = 0; i < 7; ++i)
        in >> numbers[i];
    in >> r.fn >> r.fileRoot >> r.dataFolder >> r.eventName >> r.eventType >> numbers[7] >> r.map >> r.date >>
        r.organiser >> r.setter >> r.club >> numbers[8] >> r.comments;
    r.np = numbers[0];
    r.gps = numbers[1];
    r.ncs = numbers[2];
    r.evt = numbers[3];
    r.nns = numbers[4];
    r.ns = numbers[5];
    r.nf = numbers[6];
    r.eventTypeIndex = numbers[7];
    r.numberOfCourses = numbers[8];
    quint32 digests = 0;
    in >> digests;
    r.tableDigests.clear();
    // Stopping at the first failed read keeps a damaged count from running on through empty
    // records.
    for (quint32 i = 0; i < digests && in.status() == QDataStream::Ok; ++i) {
        TableDigest digest;
        in >> digest.marker >> digest.digest;
        r.tableDigests.append(digest);
    }
    return in;
}

// Turns every 16-bit unit of the bytes most significant byte first, eight bytes at a time.
void unitsToBigEndian(uchar *bytes, qsizetype size)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
        return;
    // Swaps each byte with its neighbour across a whole 64-bit word at once: on a little-endian
    // host the unit 0x1234, held as 34 12, comes out as 12 34.
    constexpr quint64 lowBytes = 0x00FF00FF00FF00FFULL;
    qsizetype at = 0;
    for (; at + 8 <= size; at += 8) {
        const quint64 word = qFromUnaligned<quint64>(bytes + at);
        qToUnaligned(((word & lowBytes) << 8) | ((word >> 8) & lowBytes), bytes + at);
    }
    // The sizes tableBytes passes are always even, so this loop takes whatever bytes remain after
    // the last full group of eight.
    for (; at + 2 <= size; at += 2)
        std::swap(bytes[at], bytes[at + 1]);
}

} // namespace

QByteArray tableBytes(const QList<QStringList> &table)
{
    // The texts are copied as they are held and every unit turned at the end, a few instructions
    // for eight bytes where the stream's calls for each text cost hundreds; a number is put as its
    // two 16-bit halves, the high one first, for that turn to make it whole.
    qsizetype size = 4;
    // Four bytes for the row count, four for each row's cell count, and four plus two per unit for
    // each cell: one row holding "ab" and "" takes 4 + 4 + 8 + 4 = 20.
    for (const QStringList &row : table) {
        size += 4;
        for (const QString &cell : row)
            size += 4 + 2 * cell.size();
    }
    QByteArray bytes(size, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    const auto putNumber = [&out](quint32 number) {
        qToUnaligned(quint16(number >> 16), out);
        // On a little-endian host the number 6 is first put as 00 00 06 00, which the final swap
        // turns into 00 00 00 06.
        qToUnaligned(quint16(number), out + 2);
        out += 4;
    };
    putNumber(quint32(table.size()));
    for (const QStringList &row : table) {
        putNumber(quint32(row.size()));
        for (const QString &cell : row) {
            // A null text gets the 0xFFFFFFFF length and no units, while an empty one gets length
            // 0; this is how the two stay apart after reading back.
            putNumber(cell.isNull() ? 0xFFFFFFFF : quint32(2 * cell.size()));
            if (!cell.isEmpty())
                std::memcpy(out, cell.constData(), size_t(2 * cell.size()));
            out += 2 * cell.size();
        }
    }
    unitsToBigEndian(reinterpret_cast<uchar *>(bytes.data()), size);
    return bytes;
}

QByteArray readSetBytes(const ReadSet &read)
{
    QByteArray bytes;
    {
        // The stream lives only inside this block, so it is finished with the bytes before the
        // tables are appended directly to them.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << readSetMark << read.details << read.currentVersion << quint8(read.kind) << read.courseNames
            << quint32(read.tables.size());
    }
    std::vector<QByteArray> tables;
    qsizetype size = bytes.size();
    for (size_t i = 0; i < read.tables.size(); ++i) {
        // Bytes made while the files were read are used where they exist; a table without them is
        // laid out here.
        tables.push_back(i < read.tablesBytes.size() ? read.tablesBytes[i] : tableBytes(read.tables[i]));
        size += tables.back().size();
    }
    // The tables are sized first so the array grows only once.
    bytes.reserve(size);
    for (const QByteArray &table : tables)
        bytes.append(table);
    return bytes;
}

std::optional<ReadSet> readSetFromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    // The same stream version as writing, so the header is read exactly as it was laid out.
    in.setVersion(QDataStream::Qt_6_0);
    quint32 mark = 0;
    quint8 kind = 0;
    quint32 tables = 0;
    ReadSet read;
    in >> mark >> read.details >> read.currentVersion >> kind >> read.courseNames >> tables;
    if (in.status() != QDataStream::Ok || mark != readSetMark || kind > quint8(SetKind::Setup))
        return std::nullopt;
    read.kind = SetKind(kind);
    // A Backup must carry four tables and a Setup two, as setTables gives for each kind.
    if (tables != setTables(read.kind).size())
        return std::nullopt;
    read.tables.resize(tables);
    for (QList<QStringList> &table : read.tables)
        in >> table;
    // Trailing bytes reject the set, just as missing ones do.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return read;
}

} // namespace backup
