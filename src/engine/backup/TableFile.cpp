#include "TableFile.h"

#include "core/Grid.h"
#include "core/TextFile.h"

#include <QIODevice>

#include <array>
#include <vector>

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");
const QString notText = QStringLiteral("The file does not hold text");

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

char *putField(char *out, const Grid &table, int column, int row, const QString &cellText)
{
    // A control character that reached a cell would make the file unreadable: it is left out.
    const QString text = withoutRefusedCharacters(cellText);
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
    // they were written.
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    char *const start = out;
    if (!isBlank(*begin)) {
        const QChar *p = begin;
        for (; p < end; ++p) {
            const char16_t u = p->unicode();
            if (u >= 0x80) {
                const QChar *run = p;
                while (p + 1 < end && p[1].unicode() >= 0x80)
                    ++p;
                out = putUtf8(out, run, p + 1, false);
            } else if (u == u',' || u == u'"' || u == u'\r' || u == u'\n') {
                break;
            } else {
                *out++ = char(u);
            }
        }
        if (p == end)
            return out;
    }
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
        if (isRefusedInText(c)) {
            error = notText;
            break;
        }
    }
    return false;
}

// Columns repeat their values (status, course, club, gender, year of birth, empty times): a cell
// equal to one met lately in its column shares that one's text instead of taking memory of its
// own. Each column remembers the last text of each of a few dozen hash slots.
class RecentCells
{
public:
    explicit RecentCells(int columns) : m_columns(size_t(qMax(0, columns))) {}

    QString text(size_t column, QStringView text)
    {
        if (column >= m_columns.size())
            return text.toString();
        QString &slot = m_columns[column][slotOf(text)];
        if (slot != text)
            slot = text.toString();
        return slot;
    }

private:
    static constexpr size_t SlotCount = 64;

    // A hash that costs a few instructions a character: cells are short, and most differ early.
    static size_t slotOf(QStringView text)
    {
        size_t hash = size_t(text.size());
        for (qsizetype i = 0, n = qMin<qsizetype>(text.size(), 12); i < n; ++i)
            hash = hash * 31 + text[i].unicode();
        return hash % SlotCount;
    }
    std::vector<std::array<QString, SlotCount>> m_columns;
};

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
        QStringList cells;
        cells.reserve(columns);
        bool lineEnded = false;
        while (!lineEnded) {
            while (p < end && isBlank(*p))
                ++p;
            QString cell;
            if (p < end && *p == u'"') {
                ++p;
                bool closed = false;
                while (p < end) {
                    const QChar *run = p;
                    while (p < end && *p != u'"') {
                        if (isRefusedInText(*p)) {
                            error = notText;
                            return false;
                        }
                        if (*p == u'\n')
                            ++line;
                        ++p;
                    }
                    cell.append(run, p - run);
                    if (p == end)
                        break;
                    if (p + 1 < end && p[1] == u'"') {
                        cell += u'"';
                        p += 2;
                    } else {
                        ++p;
                        closed = true;
                        break;
                    }
                }
                if (!closed)
                    return failed(text, error,
                                  QStringLiteral("Line %1 is cut short: a quoted cell is not closed").arg(recordLine));
            }
            // Unquoted text, or text after a closing quote, runs to the comma or the line end.
            const QChar *run = p;
            while (p < end && *p != u',' && *p != u'\r' && *p != u'\n') {
                if (isRefusedInText(*p)) {
                    error = notText;
                    return false;
                }
                ++p;
            }
            const qsizetype length = p - run;
            const size_t column = size_t(cells.size());
            if (!cell.isEmpty()) {
                cell.append(run, length);
            } else {
                cell = recent.text(column, QStringView(run, length));
            }
            cells.append(std::move(cell));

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
        if (cells.size() != columns)
            return failed(text, error,
                          QStringLiteral("Line %1 holds %2 %3 where %4 belong")
                              .arg(recordLine)
                              .arg(cells.size())
                              .arg(cells.size() == 1 ? QStringLiteral("cell") : QStringLiteral("cells"))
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

QByteArray tableFileBytes(const Grid &table)
{
    // Written straight into a buffer as large as the longest the file can be, then cut to size.
    const int columns = table.columnCount();
    qsizetype bound = byteOrderMark.size();
    for (int row = 0; row < table.rowCount(); ++row) {
        const QStringList &cells = table.rowCells(row);
        for (int column = 0; column < columns; ++column)
            bound += 3 * cells[column].size() + 3;
        bound += 2;
    }
    QByteArray bytes(bound, Qt::Uninitialized);
    char *const begin = bytes.data();
    char *out = std::copy(byteOrderMark.cbegin(), byteOrderMark.cend(), begin);
    for (int row = 0; row < table.rowCount(); ++row) {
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

bool WriteTableFile(const Grid &table, QIODevice &device, QString &error)
{
    return writeDeviceBytes(device, tableFileBytes(table), error);
}

bool ReadTableFile(QIODevice &device, int columns, QList<QStringList> &rows, QString &error)
{
    QByteArray bytes;
    return readDeviceBytes(device, bytes, error) && parseTableFile(bytes, columns, rows, error);
}

bool parseTableFile(const QByteArray &bytes, int columns, QList<QStringList> &rows, QString &error)
{
    // The mark goes before decoding, so that a marked file that falls back to Windows-1252 does
    // not begin with its three bytes as letters.
    const bool marked = bytes.startsWith(byteOrderMark);
    const QString text = decodeEightBitText(marked ? bytes.mid(byteOrderMark.size()) : bytes);
    return splitTable(text, columns, rows, error);
}
