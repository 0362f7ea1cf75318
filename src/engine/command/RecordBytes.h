#pragma once

#include <QByteArray>

#include <optional>

namespace command {

struct Record;

// A record of the history as bytes for the journal, and back. Rows read back are rows of this
// run, with stamps of their own; nothing when the bytes are not a whole record.
QByteArray recordBytes(const Record &record);
std::optional<Record> recordFromBytes(const QByteArray &bytes);

} // namespace command
