#pragma once

#include "SetRestore.h"

#include <QByteArray>

#include <optional>

namespace backup {

// The set a Restore or LoadSetup command carries, as its payload: the details, the version and
// kind, the course names and every table's rows, in QDataStream's layout (Qt 6.0). The journal
// and the history keep these bytes, so they never change; a set read back is the one written, a
// null cell apart from an empty one.
QByteArray readSetBytes(const ReadSet &read);
// A table as those bytes hold it: QDataStream's layout of a QList<QStringList> (each list's size,
// then each text's length in bytes, 0xFFFFFFFF for a null text, and its UTF-16 units, all most
// significant byte first).
QByteArray tableBytes(const QList<QStringList> &table);
// Nothing when the bytes are not such a set.
std::optional<ReadSet> readSetFromBytes(const QByteArray &bytes);

} // namespace backup
