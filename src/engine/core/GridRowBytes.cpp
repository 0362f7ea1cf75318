// A row as bytes, for the journal and the history it keeps: every row a command touches is
// written, so the layout is compact. A byte of 1 begins it; lengths and numbers are unsigned
// LEB128 ("varints"); a text is its UTF-8 byte count plus one (0 for a null text) and its bytes.
//
//   1, cell count, each cell's text,
//   the row colour: 0, or 1 and red, green, blue,
//   the count of cell decorations, each: column, flags (1 button, 2 check box, 4 checked,
//   8 colour), the button's caption, width and height, and the colour's red, green, blue.
//
// Rows written in the earlier layout (a data stream, which always begins with a byte of 0) are
// still read.

#include "Grid.h"

#include <QtEndian>

#include <algorithm>

namespace core {

namespace {

constexpr char compactMark = 1;

enum DecorationFlag : quint8 { HasButton = 1, HasCheckBox = 2, Checked = 4, HasColour = 8 };

class CompactWriter
{
public:
    explicit CompactWriter(char *out) : m_out(out) {}

    char *end() const { return m_out; }

    void byte(quint8 value) { *m_out++ = char(value); }
    void number(quint32 value)
    {
        while (value >= 0x80) {
            *m_out++ = char(value | 0x80);
            value >>= 7;
        }
        *m_out++ = char(value);
    }
    void text(const QString &text)
    {
        if (text.isNull()) {
            number(0);
            return;
        }
        // Nearly every cell is ASCII, copied byte for byte; any other text is converted whole.
        const qsizetype size = text.size();
        const QChar *units = text.constData();
        qsizetype ascii = 0;
        while (ascii < size && units[ascii].unicode() < 0x80)
            ++ascii;
        if (ascii == size) {
            number(quint32(size) + 1);
            for (qsizetype i = 0; i < size; ++i)
                *m_out++ = char(units[i].unicode());
            return;
        }
        const QByteArray utf8 = text.toUtf8();
        number(quint32(utf8.size()) + 1);
        m_out = std::copy(utf8.begin(), utf8.end(), m_out);
    }
    void colour(const Colour &colour)
    {
        number(quint32(colour.red));
        number(quint32(colour.green));
        number(quint32(colour.blue));
    }

    // The most a number, a text and a colour can take.
    static constexpr qsizetype numberBound = 5;
    static qsizetype textBound(const QString &text) { return numberBound + 3 * text.size(); }
    static constexpr qsizetype colourBound = 3 * numberBound;

private:
    char *m_out;
};

// Reads the compact layout, refusing anything that runs past the end or out of range.
class CompactReader
{
public:
    explicit CompactReader(const QByteArray &bytes) : m_at(bytes.constData()), m_end(m_at + bytes.size()) {}

    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_end; }

    quint8 byte()
    {
        if (m_at == m_end)
            return fail();
        return quint8(*m_at++);
    }
    quint32 number()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            const quint8 b = byte();
            value |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return value > 0xffffffffu ? fail() : quint32(value);
        }
        return fail();
    }
    QString text()
    {
        const quint32 stored = number();
        if (stored == 0)
            return {};
        const quint32 size = stored - 1;
        if (quint64(m_end - m_at) < size) {
            fail();
            return {};
        }
        QString text = size == 0 ? QString(QLatin1String("")) : QString::fromUtf8(m_at, size);
        m_at += size;
        return text;
    }
    Colour colour()
    {
        const int red = int(number());
        const int green = int(number());
        const int blue = int(number());
        return Colour{red, green, blue};
    }

private:
    quint8 fail()
    {
        m_ok = false;
        m_at = m_end;
        return 0;
    }

    const char *m_at;
    const char *m_end;
    bool m_ok = true;
};

// The most the row's bytes can take.
qsizetype rowBound(const Grid::Row &r)
{
    qsizetype bound = 1 + 3 * CompactWriter::numberBound + 1 + CompactWriter::colourBound;
    for (const QString &cell : r.cells)
        bound += CompactWriter::textBound(cell);
    for (const Grid::Decoration &d : r.decorations)
        bound += 1 + 3 * CompactWriter::numberBound + CompactWriter::colourBound +
                 (d.button ? CompactWriter::textBound(d.button->caption) : 0);
    return bound;
}

// Writes the row's bytes from `to` on; returns their end.
char *writeRow(const Grid::Row &r, char *to)
{
    CompactWriter out(to);
    out.byte(compactMark);
    out.number(quint32(r.cells.size()));
    for (const QString &cell : r.cells)
        out.text(cell);
    out.byte(r.colour ? 1 : 0);
    if (r.colour)
        out.colour(*r.colour);
    out.number(quint32(r.decorations.size()));
    for (const Grid::Decoration &d : r.decorations) {
        out.number(quint32(d.column));
        out.byte((d.button ? HasButton : 0) | (d.checked ? HasCheckBox : 0) |
                 (d.checked.value_or(false) ? Checked : 0) | (d.colour ? HasColour : 0));
        if (d.button) {
            out.text(d.button->caption);
            out.number(quint32(d.button->width));
            out.number(quint32(d.button->height));
        }
        if (d.colour)
            out.colour(*d.colour);
    }
    // The participant's identity ends the row; a row that stands for no one ends without it, as
    // rows did before identities were kept.
    if (r.identity != 0)
        out.number(r.identity);
    return out.end();
}

} // namespace

QByteArray Grid::rowBytes(int row) const
{
    if (row < 0 || row >= rowCount())
        return {};
    return bytesOfRow(m_rows[size_t(row)]);
}

QByteArray Grid::bytesOfRow(const Row &r)
{
    QByteArray bytes(rowBound(r), Qt::Uninitialized);
    bytes.truncate(writeRow(r, bytes.data()) - bytes.constData());
    return bytes;
}

void Grid::appendRowRunBytes(QByteArray &out, const RowRun &rows)
{
    // A data stream's list: its count, then each row's bytes after their size, all big-endian.
    constexpr qsizetype sizeBytes = sizeof(quint32);
    qsizetype bound = sizeBytes;
    for (const Row &row : rows)
        bound += sizeBytes + rowBound(row);
    qsizetype at = out.size();
    out.resize(at + bound);
    qToBigEndian(quint32(rows.size()), out.data() + at);
    at += sizeBytes;
    for (const Row &row : rows) {
        char *bytes = out.data() + at + sizeBytes;
        const qsizetype size = writeRow(row, bytes) - bytes;
        qToBigEndian(quint32(size), out.data() + at);
        at += sizeBytes + size;
    }
    out.truncate(at);
}

std::optional<Grid::Row> Grid::rowFromBytes(const QByteArray &bytes, int columns)
{
    if (bytes.isEmpty() || bytes.front() != compactMark)
        return rowFromEarlierBytes(bytes, columns);
    CompactReader in(bytes);
    in.byte();
    Row row = newRow();
    const quint32 cells = in.number();
    if (columns == anyWidth && cells <= quint32(maxColumns))
        columns = int(cells);
    if (columns < 0 || cells != quint32(columns))
        return std::nullopt;
    row.cells.reserve(columns);
    for (quint32 i = 0; i < cells && in.ok(); ++i)
        row.cells.append(in.text());
    if (in.byte())
        row.colour = in.colour();
    const quint32 decorations = in.number();
    if (decorations > quint32(columns))
        return std::nullopt;
    for (quint32 i = 0; i < decorations && in.ok(); ++i) {
        Decoration d;
        d.column = int(in.number());
        const quint8 flags = in.byte();
        if (d.column < 0 || d.column >= columns || flags > (HasButton | HasCheckBox | Checked | HasColour))
            return std::nullopt;
        if (flags & HasButton) {
            CellButton button;
            button.caption = in.text();
            button.width = int(in.number());
            button.height = int(in.number());
            d.button = button;
        }
        if (flags & HasCheckBox)
            d.checked = bool(flags & Checked);
        if (flags & HasColour)
            d.colour = in.colour();
        row.decorations.push_back(std::move(d));
    }
    if (in.ok() && !in.atEnd()) {
        row.identity = in.number();
        if (row.identity == 0)
            return std::nullopt;
    }
    if (!in.ok() || !in.atEnd())
        return std::nullopt;
    return row;
}

} // namespace core
