#include "TableFile.h"

#include "EventDetailsFile.h"
#include "engine/core/Grid.h"
#include "engine/core/TextFile.h"

#include <QIODevice>
#include <QtConcurrent>

#include <algorithm>
#include <array>
#include <vector>

namespace backup {

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");
const QString notText = QStringLiteral("The file does not hold text");

// Every character that ends an unquoted run or is refused in a file sorts at or below the comma,
// and every one that ends a quoted run or is refused at or below the quote, so most characters
// cost one comparison.
constexpr char16_t lastRunEnd = u',';
constexpr char16_t lastQuotedRunEnd = u'"';

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Writes text as UTF-8 at out, a quote doubled where asked; returns the end. Takes at most three
// bytes per UTF-16 unit, a doubled quote included.
char *putUtf8(char *out, const QChar *p, const QChar *end, bool doubleQuotes)
{
    while (p < end) {
        const char16_t u = p->unicode();
        ++p;
        if (u < 0x80) {
            if (doubleQuotes && u == u'"')
                *out++ = '"';
            *out++ = char(u);
        } else if (u < 0x800) {
            *out++ = char(0xC0 | (u >> 6));
            *out++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && p < end && p->isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(u, p->unicode());
            ++p;
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
        } else {
            // A lone surrogate is no character: it is written as the replacement character.
            const char16_t c = QChar::isSurrogate(u) ? char16_t(0xFFFD) : u;
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

char *putField(char *out, const core::Grid &table, int column, int row, const QString &text)
{
    if (text.isEmpty()) {
        const std::optional<bool> box = table.checkBox(column, row);
        if (box) {
            *out++ = *box ? 'Y' : 'N';
        } else {
            *out++ = '"';
            *out++ = '"';
        }
        return out;
    }
    // Most cells need no quotes: they are copied in one pass that starts again quoted at the
    // first character that needs them. Blanks at the start of a cell are dropped when it is read,
    // unless they are quoted: course numbers and speeds begin with blanks and must come back as
    // they were written. A control character that reached a cell would make the file unreadable:
    // the cell is written again without it, which the pass finds on its way.
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    char *const start = out;
    if (!isBlank(*begin)) {
        const QChar *p = begin;
        for (; p < end; ++p) {
            const char16_t u = p->unicode();
            if (u > lastRunEnd && u < 0x80) {
                *out++ = char(u);
            } else if (u >= 0x80) {
                const QChar *run = p;
                while (p + 1 < end && p[1].unicode() >= 0x80)
                    ++p;
                out = putUtf8(out, run, p + 1, false);
            } else if (u == u',' || u == u'"' || u == u'\r' || u == u'\n') {
                break;
            } else if (core::isRefusedInText(*p)) {
                return putField(start, table, column, row, core::withoutRefusedCharacters(text));
            } else {
                *out++ = char(u);
            }
        }
        if (p == end)
            return out;
    }
    const QString kept = core::withoutRefusedCharacters(text);
    if (kept.size() != text.size())
        return putField(start, table, column, row, kept);
    out = start;
    *out++ = '"';
    out = putUtf8(out, begin, end, true);
    *out++ = '"';
    return out;
}

// Binary bytes make lines of any shape: a file that holds control characters anywhere is reported as
// not text rather than by the first line they spoil.
bool failed(const QString &text, QString &error, const QString &reason)
{
    error = reason;
    for (const QChar c : text) {
        if (core::isRefusedInText(c)) {
            error = notText;
            break;
        }
    }
    return false;
}

// Columns repeat their values (status, course, club, gender, year of birth, empty times): a cell
// equal to one met lately in its column shares that one's text instead of taking memory of its
// own. Each column remembers, for each of a few dozen hash slots, the last cell placed there, with
// its hash, so that a cell unlike the slot's text is told from it without comparing the two. A slot
// points at the cell itself, which stays where it is in its row while the file is read: a new text
// is made once, for its cell, and only a shared one is counted again.
class RecentCells
{
public:
    explicit RecentCells(int columns) : m_columns(size_t(qMax(0, columns))) {}

    void place(QString &cell, size_t column, QStringView text)
    {
        const size_t hash = hashOf(text);
        Slot &slot = m_columns[column][hash % SlotCount];
        if (slot.hash == hash && (slot.cell ? sameText(*slot.cell, text) : text.isEmpty())) {
            if (slot.cell)
                cell = QString(*slot.cell);
            return;
        }
        cell = text.toString();
        slot = {hash, &cell};
    }

private:
    static constexpr size_t SlotCount = 64;
    // A slot that holds no cell yet stands for the null text of hash 0: an empty cell met there
    // stays null.
    struct Slot
    {
        size_t hash = 0;
        const QString *cell = nullptr;
    };

    // Compared in place: cells are a few characters long, shorter than a call.
    static bool sameText(const QString &held, QStringView text)
    {
        return held.size() == text.size() && std::equal(text.begin(), text.end(), held.cbegin());
    }

    // A hash of the length and the first and last few characters: cells are short, and those of
    // a column that differ mostly differ at one end (names, numbers, times).
    static size_t hashOf(QStringView text)
    {
        const qsizetype size = text.size();
        size_t hash = size_t(size);
        if (size > 0)
            hash = hash * 31 + text.front().unicode();
        for (qsizetype i = qMax<qsizetype>(1, size - 4); i < size; ++i)
            hash = hash * 31 + text[i].unicode();
        return hash;
    }
    std::vector<std::array<Slot, SlotCount>> m_columns;
};

enum class QuotedRun { Closed, Refused, NotClosed };

// Reads a quoted cell after its opening quote and leaves p on its closing quote, counting the line
// breaks it holds. Its text is a view of the run where it holds no doubled quote, else joined from
// the pieces.
QuotedRun readQuoted(const QChar *&p, const QChar *end, int &line, QStringView &quoted, QString &joined)
{
    const QChar *run = p;
    while (p < end) {
        const char16_t u = p->unicode();
        if (u > lastQuotedRunEnd) {
            ++p;
        } else if (u != u'"') {
            if (core::isRefusedInText(*p))
                return QuotedRun::Refused;
            if (u == u'\n')
                ++line;
            ++p;
        } else if (p + 1 < end && p[1] == u'"') {
            joined.append(run, p + 1 - run); // the run and one of the two quotes
            p += 2;
            run = p;
        } else {
            if (joined.isEmpty())
                quoted = QStringView(run, p - run);
            else
                joined.append(run, p - run);
            return QuotedRun::Closed;
        }
    }
    return QuotedRun::NotClosed;
}

// Unquoted text, or text after a closing quote, runs to the comma or the line end, where p is
// left. False when it holds a character refused in a file.
bool readUnquoted(const QChar *&p, const QChar *end, QStringView &unquoted)
{
    const QChar *run = p;
    for (; p < end; ++p) {
        const char16_t u = p->unicode();
        if (u > lastRunEnd)
            continue;
        if (u == u',' || u == u'\r' || u == u'\n')
            break;
        if (core::isRefusedInText(*p))
            return false;
    }
    unquoted = QStringView(run, p - run);
    return true;
}

// A cell that is one run of the text is taken as a view of it and shared with an equal cell met
// lately in its column; a cell of a quoted part and text after it is joined from the pieces.
void placeCell(QString &cell, RecentCells &recent, size_t column, QStringView quoted, QString &&joined,
               QStringView unquoted)
{
    if (joined.isEmpty() && (quoted.isEmpty() || unquoted.isEmpty()))
        return recent.place(cell, column, quoted.isEmpty() ? unquoted : quoted);
    if (joined.isEmpty())
        joined = quoted.toString();
    joined.append(unquoted);
    cell = std::move(joined);
}

// Splits the text into rows of cells, checking every line as it ends. Line numbers in the
// reasons are those of the file; a quoted line break keeps its row on one record.
bool splitTable(const QString &text, int columns, QList<QStringList> &rows, QString &error)
{
    rows.clear();
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    const QChar *p = begin;
    int line = 1;
    RecentCells recent(columns);
    while (p < end) {
        const int recordLine = line;
        // The row is made at its full width and its cells placed in it, which costs less than
        // appending them one by one; a line holding more cells counts them only.
        QStringList cells(qMax(0, columns));
        QString *const placed = cells.data();
        int cellCount = 0;
        bool lineEnded = false;
        while (!lineEnded) {
            while (p < end && isBlank(*p))
                ++p;
            // Most cells are one run of the text and are taken as a view of it; only a quoted cell
            // with a doubled quote, or with text after its closing quote, is joined from pieces.
            QString joined;
            QStringView quoted;
            if (p < end && *p == u'"') {
                ++p;
                const QuotedRun read = readQuoted(p, end, line, quoted, joined);
                if (read == QuotedRun::Refused) {
                    error = notText;
                    return false;
                }
                if (read == QuotedRun::NotClosed)
                    return failed(text, error,
                                  QStringLiteral("Line %1 is cut short: a quoted cell is not closed").arg(recordLine));
                ++p;
            }
            QStringView unquoted;
            if (!readUnquoted(p, end, unquoted)) {
                error = notText;
                return false;
            }
            if (cellCount < columns)
                placeCell(placed[cellCount], recent, size_t(cellCount), quoted, std::move(joined), unquoted);
            ++cellCount;

            if (p == end)
                return failed(text, error, QStringLiteral("Line %1 is cut short: it has no line end").arg(recordLine));
            if (*p == u',') {
                ++p;
                continue;
            }
            if (*p == u'\r' && p + 1 < end && p[1] == u'\n')
                ++p;
            ++p;
            ++line;
            lineEnded = true;
        }
        if (cellCount != columns)
            return failed(text, error,
                          QStringLiteral("Line %1 holds %2 %3 where %4 belong")
                              .arg(recordLine)
                              .arg(cellCount)
                              .arg(cellCount == 1 ? QStringLiteral("cell") : QStringLiteral("cells"))
                              .arg(columns));
        rows.append(std::move(cells));
    }
    if (rows.isEmpty()) {
        error = QStringLiteral("The file is empty");
        return false;
    }
    if (rows.size() < 2) {
        error = QStringLiteral("The file is cut short: it ends after its header line");
        return false;
    }
    return true;
}

} // namespace

namespace {

// Rows first to end of the file's lines, the byte-order mark before them where asked. Written
// straight into a buffer as large as the longest they can be, then cut to size.
QByteArray linesOfRows(const core::Grid &table, int first, int end, bool withMark)
{
    const int columns = table.columnCount();
    qsizetype bound = withMark ? byteOrderMark.size() : 0;
    for (int row = first; row < end; ++row) {
        const QStringList &cells = table.rowCells(row);
        for (int column = 0; column < columns; ++column)
            bound += 3 * cells[column].size() + 3;
        bound += 2;
    }
    QByteArray bytes(bound, Qt::Uninitialized);
    char *const begin = bytes.data();
    char *out = withMark ? std::copy(byteOrderMark.cbegin(), byteOrderMark.cend(), begin) : begin;
    for (int row = first; row < end; ++row) {
        const QStringList &cells = table.rowCells(row);
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                *out++ = ',';
            out = putField(out, table, column, row, cells[column]);
        }
        *out++ = '\r';
        *out++ = '\n';
    }
    bytes.truncate(out - begin);
    return bytes;
}

// A part of a table's file: its rows first to end.
struct Lines
{
    size_t table = 0;
    int first = 0;
    int end = 0;
};

} // namespace

QByteArray tableFileBytes(const core::Grid &table)
{
    return linesOfRows(table, 0, table.rowCount(), true);
}

std::vector<TableFileBytes> tableFilesWithDigests(const std::vector<const core::Grid *> &tables)
{
    // A part of a thousand rows is a fraction of a millisecond's work: the Finished table of a
    // large event, over half the set, no longer keeps one core busy while the other waits.
    constexpr int partRows = 1000;
    std::vector<Lines> parts;
    for (size_t table = 0; table < tables.size(); ++table) {
        const int rows = tables[table]->rowCount();
        for (int first = 0; first == 0 || first < rows; first += partRows)
            parts.push_back({table, first, qMin(rows, first + partRows)});
    }
    const QList<QByteArray> lines =
        QtConcurrent::blockingMapped<QList<QByteArray>>(parts, [&tables](const Lines &part) {
            return linesOfRows(*tables[part.table], part.first, part.end, part.first == 0);
        });
    std::vector<qsizetype> sizes(tables.size(), 0);
    for (size_t part = 0; part < parts.size(); ++part)
        sizes[parts[part].table] += lines[qsizetype(part)].size();
    std::vector<TableFileBytes> files(tables.size());
    for (size_t table = 0; table < tables.size(); ++table)
        files[table].bytes.reserve(sizes[table]);
    for (size_t part = 0; part < parts.size(); ++part)
        files[parts[part].table].bytes.append(lines[qsizetype(part)]);
    QtConcurrent::blockingMap(files, [](TableFileBytes &file) { file.digest = tableFileDigest(file.bytes); });
    return files;
}

bool writeTableFile(const core::Grid &table, QIODevice &device, QString &error)
{
    return core::writeDeviceBytes(device, tableFileBytes(table), error);
}

bool readTableFile(QIODevice &device, int columns, QList<QStringList> &rows, QString &error)
{
    QByteArray bytes;
    return core::readDeviceBytes(device, bytes, error) && parseTableFile(bytes, columns, rows, error);
}

bool parseTableFile(const QByteArray &bytes, int columns, QList<QStringList> &rows, QString &error)
{
    // The mark goes before decoding, so that a marked file that falls back to Windows-1252 does
    // not begin with its three bytes as letters.
    const bool marked = bytes.startsWith(byteOrderMark);
    const QString text = core::decodeEightBitText(marked ? bytes.mid(byteOrderMark.size()) : bytes);
    return splitTable(text, columns, rows, error);
}

} // namespace backup
