// A table as bytes, for the journal: one record per row, so that a change writes only the rows it
// touched, and one record for the rest of the table.

#include "Grid.h"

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

// Writes a row in the layout the stream above writes (big-endian numbers, a bool as one byte, a
// text as its byte count and UTF-16, a null text as the count 0xFFFFFFFF), straight into a buffer
// large enough for it: a row is written after every change to it, and going through a stream and
// its device cost most of a large record's time.
class RowWriter
{
public:
    explicit RowWriter(char *out) : m_out(out) {}

    char *end() const { return m_out; }

    void number(quint32 value)
    {
        *m_out++ = char(value >> 24);
        *m_out++ = char(value >> 16);
        *m_out++ = char(value >> 8);
        *m_out++ = char(value);
    }
    void flag(bool value) { *m_out++ = char(value ? 1 : 0); }
    void text(const QString &text)
    {
        if (text.isNull()) {
            number(0xFFFFFFFFu);
            return;
        }
        number(quint32(text.size() * 2));
        for (const QChar c : text) {
            *m_out++ = char(c.unicode() >> 8);
            *m_out++ = char(c.unicode());
        }
    }
    void colour(const std::optional<Colour> &colour)
    {
        flag(bool(colour));
        if (colour) {
            number(quint32(colour->red));
            number(quint32(colour->green));
            number(quint32(colour->blue));
        }
    }

    // The most a text, a colour and a control other than its caption can take.
    static qsizetype textBound(const QString &text) { return 4 + 2 * text.size(); }
    static constexpr qsizetype colourBound = 13;
    static constexpr qsizetype controlBound = 4 + 1 + 8 + 2 + colourBound;

private:
    char *m_out;
};

} // namespace

QByteArray Grid::rowBytes(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return bytesOfRow(m_rows[size_t(row)]);
}

QByteArray Grid::bytesOfRow(const Row &r)
{
    qsizetype bound = 4 + RowWriter::colourBound + 4;
    for (const QString &cell : r.cells)
        bound += RowWriter::textBound(cell);
    for (const Decoration &d : r.decorations)
        bound += RowWriter::controlBound + (d.button ? RowWriter::textBound(d.button->caption) : 0);
    QByteArray bytes(bound, Qt::Uninitialized);
    RowWriter out(bytes.data());
    out.number(quint32(r.cells.size()));
    for (const QString &cell : r.cells)
        out.text(cell);
    out.colour(r.colour);
    out.number(quint32(r.decorations.size()));
    for (const Decoration &d : r.decorations) {
        out.number(quint32(d.column));
        out.flag(bool(d.button));
        if (d.button) {
            out.text(d.button->caption);
            out.number(quint32(d.button->width));
            out.number(quint32(d.button->height));
        }
        out.flag(bool(d.checked));
        out.flag(d.checked.value_or(false));
        out.colour(d.colour);
    }
    bytes.truncate(out.end() - bytes.constData());
    return bytes;
}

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
        in >> editor >> column.items;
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
    if (in.status() != QDataStream::Ok || count > 1000)
        return std::nullopt;
    ColumnSettings columns(count);
    if (!readColumns(in, columns) || !readWhole(in))
        return std::nullopt;
    return columns;
}

QList<QByteArray> Grid::rowRunBytes(const RowRun &rows)
{
    QList<QByteArray> bytes;
    bytes.reserve(qsizetype(rows.size()));
    for (const Row &row : rows)
        bytes.append(bytesOfRow(row));
    return bytes;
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
    if (in.status() != QDataStream::Ok || columns < 0 || columns > 1000)
        return std::nullopt;
    Grid grid(columns, 0, hasHeader);
    grid.m_keepsBlankRow = keepsBlankRow;
    if (!readColumns(in, grid.m_columnSettings) || !readWhole(in) || rows.size() < grid.minimumRows())
        return std::nullopt;

    std::optional<RowRun> read = rowRunFromBytes(rows, columns);
    if (!read)
        return std::nullopt;
    grid.m_rows = std::move(*read);
    grid.touch();
    return grid;
}

std::optional<Grid::Row> Grid::rowFromBytes(const QByteArray &bytes, int columns)
{
    Reader rowIn(bytes);
    Row row = newRow();
    quint32 decorations = 0;
    rowIn >> row.cells;
    if (row.cells.size() != columns || !readColour(rowIn, row.colour))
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
