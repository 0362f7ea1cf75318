#pragma once

#include <QDataStream>
#include <QIODevice>

namespace core {

// Reads a list QDataStream wrote (its count, then each item) without making room for more items
// than the bytes left could hold: every item takes four bytes at least (a text's or a byte
// array's length), so a damaged count, or one another station made up, fails the stream instead
// of asking for gigabytes.
template<typename List> QDataStream &readBoundedList(QDataStream &in, List &list)
{
    quint32 count = 0;
    in >> count;
    const qint64 left = in.device() ? in.device()->bytesAvailable() : 0;
    if (in.status() != QDataStream::Ok || qint64(count) > left / 4) {
        in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    list.clear();
    list.reserve(count);
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        typename List::value_type item;
        in >> item;
        list.append(std::move(item));
    }
    return in;
}

} // namespace core
