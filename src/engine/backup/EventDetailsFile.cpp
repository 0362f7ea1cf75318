/*
 * Writes and reads the event-details file of a set: a fixed run of value lines, then the comments,
 * then one digest line per table file. eventDetailsBytes flattens a record into CR LF lines.
 * splitEventDetailsLines turns bytes back into lines and refuses anything that is not whole text.
 * parseEventDetails maps the lines to a record by position, shifted by one when the version mark
 * opens the file. tableFileDigest produces the hex digests that writers put in the record and that
 * readers get back from the digest lines. The device helpers chain these steps, each stopping at
 * the first failure.
 */
#include "EventDetailsFile.h"

#include "TableFile.h"
#include "engine/core/TextFile.h"
#include "engine/core/TextHelpers.h"

#include <QIODevice>

#include <sodium.h>

#include <algorithm>
#include <optional>

namespace backup {

const QString EventDetailsRecord::versionMark = QStringLiteral("Version5");

namespace {

// Lines 2 to 23 of the current layout, before the comments.
constexpr int valueLines = 22;

// A line counts as a digest line only when it starts with exactly this word.
const QString digestName = QStringLiteral("BLAKE2b-256");
constexpr size_t digestBytes = 32;
// 32 bytes give 64 hex characters, the only length isHexDigest accepts.
constexpr int digestHexLength = 2 * digestBytes;

// Lower-case hex, as tableFileDigest gives it.
bool isHexDigest(const QString &text)
{
    // Upper-case hex is refused, matching the lower case that toHex writes.
    return text.size() == digestHexLength && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// The digest on a line after the comments, or nothing for a line of another form.
std::optional<TableDigest> digestOfLine(const QString &line)
{
    // A line must split on single blanks into exactly three parts: the name, a non-empty marker,
    // and the hex digest; a doubled blank leaves an empty part, so that line is passed over.
    const QStringList parts = line.split(u' ');
    if (parts.size() != 3 || parts[0] != digestName || parts[1].isEmpty() || !isHexDigest(parts[2]))
        return std::nullopt;
    return TableDigest{parts[1], parts[2].toLatin1()};
}

// A value on its line: line breaks become blanks, and no character the reader refuses is written.
QString oneLine(const QString &text)
{
    // Every CR or LF left after the refused characters are removed becomes a blank, so a value
    // never adds a line.
    QString line = core::withoutRefusedCharacters(text);
    for (QChar &c : line)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return line;
}

} // namespace

QByteArray tableFileDigest(const QByteArray &bytes)
{
    // libsodium picks the BLAKE2b code for this processor at its set-up; without it, it would take
    // its plain code. Digests are taken on several threads at once, so the set-up is a static's.
    [[maybe_unused]] static const int sodiumSetUp = sodium_init();
    unsigned char digest[digestBytes];
    // No key is given (null, length 0), so the digest depends only on the file's bytes.
    crypto_generichash_blake2b(digest, digestBytes, reinterpret_cast<const unsigned char *>(bytes.constData()),
                               static_cast<unsigned long long>(bytes.size()), nullptr, 0);
    // toHex gives lower case, so 32 raw bytes become the 64 characters that isHexDigest checks on
    // reading.
    return QByteArray(reinterpret_cast<const char *>(digest), digestBytes).toHex();
}

QString clockReadingText(qint64 elapsedMs)
{
    // Halves are rounded away from zero: 1250 ms gives (1250+50)/100 = 13, 1249 gives 12, and
    // -1250 gives -13.
    const qint64 tenths = elapsedMs >= 0 ? (elapsedMs + 50) / 100 : -((-elapsedMs + 50) / 100);
    // A width of 8 pads with blanks on the left; a wider number is not cut.
    return QStringLiteral("%1").arg(tenths, 8);
}

QByteArray eventDetailsBytes(const EventDetailsRecord &r)
{
    // This list's order is the file's layout: the version mark, then the 22 value lines as
    // parseEventDetails reads them, ending with the comment count.
    const QStringList values = {
        EventDetailsRecord::versionMark,
        r.clockAtBackup,
        r.backupTime,
        r.SWstarted,
        QString::number(r.np),
        QString::number(r.gps),
        QString::number(r.ncs),
        QString::number(r.evt),
        QString::number(r.nns),
        QString::number(r.ns),
        QString::number(r.nf),
        r.fn,
        r.fileRoot,
        r.dataFolder,
        r.eventName,
        r.eventType + QLatin1Char('[') + QString::number(r.eventTypeIndex) + QLatin1Char(']'),
        r.map,
        r.date,
        r.organiser,
        r.setter,
        r.club,
        QString::number(r.numberOfCourses),
        QString::number(r.comments.size()),
    };
    QString text;
    for (const QString &value : values)
        text += oneLine(value) + QLatin1String("\r\n");
    for (const QString &comment : r.comments)
        text += oneLine(comment) + QLatin1String("\r\n");
    for (const TableDigest &table : r.tableDigests)
        text += digestName + u' ' + oneLine(table.marker) + u' ' + QLatin1String(table.digest) + QLatin1String("\r\n");
    // UTF-8 with no byte-order mark, as the reader decodes it first.
    return text.toUtf8();
}

bool writeEventDetailsFile(const EventDetailsRecord &record, QIODevice &device, QString &error)
{
    return core::writeDeviceBytes(device, eventDetailsBytes(record), error);
}

bool readEventDetailsLines(QIODevice &device, QStringList &lines, QString &error)
{
    QByteArray bytes;
    // The split runs only when the whole device was read.
    return core::readDeviceBytes(device, bytes, error) && splitEventDetailsLines(bytes, lines, error);
}

bool splitEventDetailsLines(const QByteArray &bytes, QStringList &lines, QString &error)
{
    // lines is cleared on entry and on every failure, so a caller never sees part of a file.
    lines.clear();
    const QString text = core::decodeEightBitText(bytes);
    if (text.isEmpty()) {
        error = QStringLiteral("The file is empty");
        return false;
    }
    qsizetype start = 0;
    // Each LF ends a line, and a CR just before it is dropped: "A\r\nB\n" and "A\nB\n" both give
    // "A" and "B".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n') {
            // The i > start test keeps the look-back inside the current line, and off index -1 at
            // the start.
            const qsizetype end = i > start && text[i - 1] == u'\r' ? i - 1 : i;
            lines.append(text.mid(start, end - start));
            start = i + 1;
        } else if (core::isRefusedInText(c)) {
            lines.clear();
            error = QStringLiteral("The file does not hold text");
            return false;
        }
    }
    if (start < text.size()) {
        error = QStringLiteral("Line %1 is cut short: it has no line end").arg(lines.size() + 1);
        lines.clear();
        return false;
    }
    return true;
}

bool hasVersionMark(const QStringList &lines)
{
    // The first line must equal the mark exactly.
    return !lines.isEmpty() && lines.front() == EventDetailsRecord::versionMark;
}

bool parseEventDetails(const QStringList &lines, EventDetailsRecord &record, QString &error)
{
    EventDetailsRecord r;
    // Without the mark, the older layout is assumed and every value sits one line earlier.
    r.currentVersion = hasVersionMark(lines);
    const int first = r.currentVersion ? 1 : 0;
    const int needed = first + valueLines;
    // The current layout needs 23 lines before any comment, and the older one needs 22.
    if (lines.size() < needed) {
        error = QStringLiteral("The file is cut short: it has %1 lines where at least %2 belong")
                    .arg(lines.size())
                    .arg(needed);
        return false;
    }
    const auto line = [&lines, first](int item) -> const QString & { return lines[first + item - 1]; };

    r.clockAtBackup = line(1);
    r.backupTime = line(2);
    r.SWstarted = line(3);
    r.np = core::IntegerValue(line(4));
    r.gps = core::IntegerValue(line(5));
    r.ncs = core::IntegerValue(line(6));
    r.evt = core::IntegerValue(line(7));
    r.nns = core::IntegerValue(line(8));
    r.ns = core::IntegerValue(line(9));
    r.nf = core::IntegerValue(line(10));
    r.fn = line(11);
    r.fileRoot = line(12);
    r.dataFolder = line(13);
    r.eventName = line(14);
    const QString &type = line(15);
    // eventDetailsBytes writes the type as text[index]; a line without '[' is taken whole as the
    // text.
    r.eventType = type.contains(u'[') ? core::TextBefore(QStringLiteral("["), type) : type;
    r.eventTypeIndex = core::IntOfText(core::TextBetween(QStringLiteral("["), QStringLiteral("]"), type));
    r.map = line(16);
    r.date = line(17);
    r.organiser = line(18);
    r.setter = line(19);
    r.club = line(20);
    r.numberOfCourses = core::IntOfText(line(21));

    // A negative or unreadable comment count means no comments.
    const int comments = qMax(0, core::IntOfText(line(22)));
    // The comments named by the count must all be present, or the read fails.
    if (lines.size() < needed + comments) {
        error = QStringLiteral("The file is cut short: it has %1 lines where %2 belong")
                    .arg(lines.size())
                    .arg(needed + comments);
        return false;
    }
    // The comments follow the value lines directly: in the current layout, two comments are
    // lines[23] and lines[24].
    r.comments = lines.mid(needed, comments);
    // Only well-formed digest lines are kept; any other line after the comments is skipped, not
    // refused.
    for (qsizetype i = needed + comments; i < lines.size(); ++i)
        if (const std::optional<TableDigest> table = digestOfLine(lines[i]))
            r.tableDigests.append(*table);
    // record is replaced only here, so every failure leaves the caller's record as it was.
    record = std::move(r);
    return true;
}

bool ReadEventDetailsFile(QIODevice &device, EventDetailsRecord &record, QString &error)
{
    QStringList lines;
    // Parsing runs only on lines that split completely.
    return readEventDetailsLines(device, lines, error) && parseEventDetails(lines, record, error);
}

} // namespace backup
