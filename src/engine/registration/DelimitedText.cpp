#include "DelimitedText.h"

#include "engine/core/TextFile.h"

#include <QIODevice>

namespace registration {

namespace {

// Comma unless the first line, outside quotes, has no comma and does have semicolons or tabs:
// files saved by spreadsheets in regions that use the decimal comma come separated by ";".
QChar detectDelimiter(const QString &text)
{
    int semicolons = 0;
    int tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (quoted) {
            continue;
        } else if (c == u'\n' || c == u'\r') {
            break;
        } else if (c == u',') {
            return u',';
        } else if (c == u';') {
            ++semicolons;
        } else if (c == u'\t') {
            ++tabs;
        }
    }
    if (semicolons == 0 && tabs == 0)
        return u',';
    return tabs > semicolons ? u'\t' : u';';
}

// One pass over the text. A quote opens a quoted field only at the start of a field; inside it
// a doubled quote is a quote and everything else, delimiters and line breaks included, is kept.
// Text after the closing quote joins the field as it stands. Tabs and line breaks inside a field
// become blanks; other control characters are no part of any field (a DOS end-of-file mark, a
// stray vertical tab), and lines with nothing else are not rows.
QList<QStringList> splitRecords(const QString &text, QChar delimiter)
{
    QList<QStringList> rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    bool fieldStarted = false; // the field has had a character, so a quote there is plain text
    bool lineHasContent = false;

    const auto endField = [&] {
        fields.append(core::withoutControlCharacters(field));
        field.clear();
        fieldStarted = false;
    };
    const auto endLine = [&] {
        if (lineHasContent) {
            endField();
            rows.append(fields);
        }
        fields.clear();
        field.clear();
        fieldStarted = false;
        lineHasContent = false;
    };

    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field.append(c);
            } else if (i + 1 < size && text[i + 1] == u'"') {
                field.append(c);
                ++i;
            } else {
                quoted = false;
            }
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
                ++i;
            endLine();
            continue;
        }
        if (c != delimiter && c != u'\t' && core::isControlCharacter(c))
            continue;
        lineHasContent = true;
        if (c == delimiter) {
            endField();
        } else if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    // A quote left open at the end of the file keeps what followed it.
    endLine();
    return rows;
}

} // namespace

bool readDelimitedText(QIODevice &device, QList<QStringList> &rows, QString &error)
{
    QByteArray bytes;
    if (!core::readDeviceBytes(device, bytes, error))
        return false;
    // Text never holds a NUL; a spreadsheet or other binary file almost always does.
    if (bytes.contains('\0')) {
        error = QStringLiteral("The file does not hold text");
        return false;
    }
    // The mark goes first, so that a file marked UTF-8 that still falls back to Windows-1252
    // does not start with its three bytes as letters.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString text = core::decodeEightBitText(bytes);
    rows = splitRecords(text, detectDelimiter(text));
    return true;
}

} // namespace registration
