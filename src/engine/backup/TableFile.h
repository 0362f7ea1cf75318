#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class QIODevice;
namespace core {
class Grid;
}

namespace backup {

// The table files of a backup or setup set: the whole table as comma-separated text, one line
// per row from the header row on, every column of the table, UTF-8 with a byte-order mark and
// CR LF after every line. Buttons, colours and check boxes are not kept; a check box on an
// empty cell is written as "Y" or "N".

// The whole file, mark included. A cell is written as its text; an empty cell as "Y" or "N" when
// it carries a check box, else as ""; a text holding a comma, a double quote or a line break, or
// beginning with a blank, goes in double quotes with its own quotes doubled. Any other text is
// written as it is, blanks included.
QByteArray tableFileBytes(const core::Grid &table);

// A table file's bytes and their digest (see tableFileDigest).
struct TableFileBytes
{
    QByteArray bytes;
    QByteArray digest;
};
// The files of the tables, in their order, each with its digest: made on every core at once, the
// rows of each table in parts.
std::vector<TableFileBytes> tableFilesWithDigests(const std::vector<const core::Grid *> &tables);

// Writes the file to an open device; false, with the reason in error, when the device did not
// take every byte.
bool writeTableFile(const core::Grid &table, QIODevice &device, QString &error);

// Reads a table file: the byte-order mark skipped, each line one row, cells split at the commas
// outside double quotes, a doubled quote inside quotes standing for one, blanks at the start of
// a cell dropped. False, with the reason in error, when the device cannot be read, when it does
// not hold text, when a line does not hold exactly `columns` cells (the line is named), when the
// last line has no line end (the file was cut short), or when there is no data row under the
// header.
bool readTableFile(QIODevice &device, int columns, QList<QStringList> &rows, QString &error);
bool parseTableFile(const QByteArray &bytes, int columns, QList<QStringList> &rows, QString &error);

} // namespace backup
