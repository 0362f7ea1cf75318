#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace registration {

// Reads comma-separated text by the common rules: quoted fields with doubled quotes, delimiters
// and line breaks inside quotes, a UTF-8 byte-order mark, CR LF or LF line ends; files separated
// by semicolons or tabs throughout are recognised; bytes that are not valid UTF-8 are read as
// Windows-1252; no field holds a control character. False, with the reason in error, for a device that cannot be read
// or does not hold text.
bool readDelimitedText(QIODevice &device, QList<QStringList> &rows, QString &error);

} // namespace registration
