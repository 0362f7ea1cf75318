// A table as bytes, for the journal: one record per row (GridRowBytes.cpp), so that a change
// writes only the rows it touched, and one record for the rest of the table.

#include "Grid.h"

#include "BoundedLists.h"

#include <QDataStream>
#include <QIODevice>

namespace core {

namespace {

constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_4;

bool readColour(QDataStream &in, std::optional<Colour> &colour)
{
    bool present = false;
    in >> present;
    if (!present) {
        colour.reset();
        return true;
    }
    qint32 red = 0;
    qint32 green = 0;
    qint32 blue = 0;
    in >> red >> green >> blue;
    colour = Colour{red, green, blue};
    return in.status() == QDataStream::Ok;
}

// The byte layout of the journal's records is fixed, whatever Qt's default becomes.
struct Writer : QDataStream
{
    explicit Writer(QByteArray &bytes) : QDataStream(&bytes, QIODevice::WriteOnly) { setVersion(streamVersion); }
};

struct Reader : QDataStream
{
    explicit Reader(const QByteArray &bytes) : QDataStream(bytes) { setVersion(streamVersion); }
};

// Read to its last byte and no further: anything else is not what was written.
bool readWhole(const QDataStream &in)
{
    return in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace

QByteArray Grid::settingsBytes() const
{
    QByteArray bytes;
    Writer out(bytes);
    out << qint32(m_columns) << m_hasHeader << m_keepsBlankRow;
    writeColumns(out, m_columnSettings);
    return bytes;
}

void Grid::writeColumns(QDataStream &out, const ColumnSettings &columns)
{
    for (const Column &column : columns)
        out << qint32(column.editor) << column.items;
}

bool Grid::readColumns(QDataStream &in, ColumnSettings &columns)
{
    for (Column &column : columns) {
        qint32 editor = 0;
        in >> editor;
        readBoundedList(in, column.items);
        if (editor < int(CellEditor::None) || editor > int(CellEditor::EditableList))
            return false;
        column.editor = CellEditor(editor);
    }
    return in.status() == QDataStream::Ok;
}

QByteArray Grid::columnSettingsBytes(const ColumnSettings &columns)
{
    QByteArray bytes;
    Writer out(bytes);
    out << quint32(columns.size());
    writeColumns(out, columns);
    return bytes;
}

std::optional<Grid::ColumnSettings> Grid::columnSettingsFromBytes(const QByteArray &bytes)
{
    Reader in(bytes);
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(maxColumns))
        return std::nullopt;
    ColumnSettings columns(count);
    if (!readColumns(in, columns) || !readWhole(in))
        return std::nullopt;
    return columns;
}

std::optional<Grid::RowRun> Grid::rowRunFromBytes(const QList<QByteArray> &rows, int columns)
{
    RowRun run;
    run.reserve(size_t(rows.size()));
    for (const QByteArray &bytes : rows) {
        std::optional<Row> row = rowFromBytes(bytes, columns);
        if (!row)
            return std::nullopt;
        run.push_back(std::move(*row));
    }
    return run;
}

std::optional<Grid> Grid::fromBytes(const QByteArray &settings, const QList<QByteArray> &rows)
{
    Reader in(settings);
    qint32 columns = 0;
    bool hasHeader = true;
    bool keepsBlankRow = true;
    in >> columns >> hasHeader >> keepsBlankRow;
    if (in.status() != QDataStream::Ok || columns < 0 || columns > maxColumns)
        return std::nullopt;
    Grid grid(columns, 0, hasHeader);
    grid.m_keepsBlankRow = keepsBlankRow;
    if (!readColumns(in, grid.m_columnSettings) || !readWhole(in) || rows.size() < grid.minimumRows())
        return std::nullopt;

    std::optional<RowRun> read = rowRunFromBytes(rows, columns);
    // An Undo of a file read in at another width, in versions before the records held both
    // widths, put back the rows of the width before and kept the column settings of the width
    // after. A table whose rows agree on their width is read at that width, which its settings
    // are cut or widened to.
    if (!read && !rows.isEmpty()) {
        if (const std::optional<Row> first = rowFromBytes(rows.front(), anyWidth)) {
            read = rowRunFromBytes(rows, int(first->cells.size()));
            grid.m_columns = int(first->cells.size());
            grid.m_columnSettings.resize(size_t(grid.m_columns));
        }
    }
    if (!read)
        return std::nullopt;
    grid.m_rows = std::move(*read);
    grid.touch();
    return grid;
}

// A row in the layout journals and histories written before the compact one hold.
std::optional<Grid::Row> Grid::rowFromEarlierBytes(const QByteArray &bytes, int columns)
{
    Reader rowIn(bytes);
    Row row = newRow();
    quint32 decorations = 0;
    readBoundedList(rowIn, row.cells);
    if (columns == anyWidth && row.cells.size() <= maxColumns)
        columns = int(row.cells.size());
    if (columns < 0 || row.cells.size() != columns || !readColour(rowIn, row.colour))
        return std::nullopt;
    rowIn >> decorations;
    if (decorations > quint32(columns))
        return std::nullopt;
    for (quint32 i = 0; i < decorations; ++i) {
        Decoration d;
        qint32 column = 0;
        bool hasButton = false;
        rowIn >> column >> hasButton;
        if (hasButton) {
            CellButton button;
            qint32 width = 0;
            qint32 height = 0;
            rowIn >> button.caption >> width >> height;
            button.width = width;
            button.height = height;
            d.button = button;
        }
        bool hasBox = false;
        bool checked = false;
        rowIn >> hasBox >> checked;
        if (hasBox)
            d.checked = checked;
        if (column < 0 || column >= columns || !readColour(rowIn, d.colour))
            return std::nullopt;
        d.column = column;
        row.decorations.push_back(std::move(d));
    }
    if (!readWhole(rowIn))
        return std::nullopt;
    return row;
}

} // namespace core
