/*
 * Writes a station's place as a mark followed by its fields under a fixed stream version, and
 * reads it back in the same field order, which both functions must keep in step.
 */
#include "Place.h"

#include <QDataStream>
#include <QIODevice>

namespace share {

namespace {

constexpr quint32 placeMark = 0x51535031; // "QSP1"

} // namespace

QByteArray Place::bytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << placeMark << database << event << station << qint32(index) << lastSequence << confirmed << nextNumber;
    return bytes;
}

std::optional<Place> Place::fromBytes(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    qint32 index = 0;
    Place place;
    in >> mark >> place.database >> place.event >> place.station >> index >> place.lastSequence >> place.confirmed >>
        place.nextNumber;
    // Gives nothing for a stream error, a wrong mark, trailing bytes, an index outside 1 to 2047,
    // or an empty event or station, so a short or foreign record never yields a partial place.
    if (in.status() != QDataStream::Ok || mark != placeMark || !in.atEnd() || index < 1 || index > 2047 ||
        place.event.isEmpty() || place.station.isEmpty())
        return std::nullopt;
    place.index = index;
    return place;
}

} // namespace share
