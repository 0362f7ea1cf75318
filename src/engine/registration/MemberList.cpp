#include "MemberList.h"

#include "engine/core/Prompter.h"
#include "engine/core/TextFile.h"
#include "engine/core/TextHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace registration {

const QString MemberList::fileName = QStringLiteral("membernameList.txt");
const QString MemberList::captureFileName = QStringLiteral("NonMemberCapture.txt");

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF");
const QByteArray utf16LEMark("\xFF\xFE");
const QByteArray utf16BEMark("\xFE\xFF");

bool precedes(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// Lines split at LF, a CR before it dropped; the line end of the last line makes no empty line.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QString decodeUtf16(QStringConverter::Encoding encoding, const QByteArray &bytes)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

QByteArray encodeUtf16(QStringConverter::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

// Windows-1252 bytes of a text; nothing when the text holds a character the code page cannot
// (a Polish L with stroke, an emoji).
std::optional<QByteArray> toWindows1252(const QString &text)
{
    // The characters of bytes 0x80 to 0x9F, taken from the decoder so that reading and writing
    // share one table: each byte on its own is not UTF-8 and so is read as Windows-1252.
    static const std::array<char16_t, 32> high = [] {
        QByteArray bytes;
        for (int byte = 0x80; byte < 0xA0; ++byte)
            bytes.append(char(byte));
        const QString chars = core::decodeEightBitText(bytes);
        std::array<char16_t, 32> table{};
        for (int i = 0; i < 32; ++i)
            table[size_t(i)] = chars.at(i).unicode();
        return table;
    }();

    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(char(u));
            continue;
        }
        const auto found = std::find(high.begin(), high.end(), u);
        if (found != high.end()) {
            bytes.append(char(0x80 + (found - high.begin())));
            continue;
        }
        return std::nullopt;
    }
    return bytes;
}

// Trailing blanks, and the control characters that an editor may leave behind, go.
QString withoutTrailingBlanksAndControls(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.left(end);
}

} // namespace

std::optional<MemberEntry> splitMemberEntry(const QString &entry, core::Prompter &prompter)
{
    const QChar separator = QLatin1Char('|');
    if (!entry.contains(separator))
        return std::nullopt;

    QString text = entry;
    const qsizetype apostrophe = text.indexOf(QLatin1Char('\''));
    if (apostrophe >= 0) {
        prompter.notice(QStringLiteral("found an apostrophe"));
        // ProperCase breaks words at "*" but not at an apostrophe: o'neill becomes O*Neill, and
        // the entrant is written with the apostrophe put back.
        text[apostrophe] = QLatin1Char('*');
    }

    const QStringList fields = text.split(separator);
    MemberEntry result;
    result.surname = core::ProperCase(fields.value(0));
    result.firstName = core::ProperCase(fields.value(1));
    result.club = fields.value(2);
    const QString gender = fields.value(3).toUpper();
    if (gender == u"F" || gender == u"M" || gender == u"O")
        result.gender = gender;
    // The year is the rest of the line, separators and all: a line with more fields than this
    // program writes keeps them there rather than losing them.
    if (fields.size() > 4) {
        qsizetype at = -1;
        for (int i = 0; i < 4; ++i)
            at = text.indexOf(separator, at + 1);
        result.yearOfBirth = withoutTrailingBlanksAndControls(text.mid(at + 1));
    }
    return result;
}

MemberList::MemberList(const QString &directory) : m_directory(directory) {}

QString MemberList::path(const QString &name) const
{
    return QDir(m_directory).filePath(name);
}

void MemberList::insertSorted(const QString &line)
{
    // After any equal entries, so that a name added twice stands after its twin.
    m_items.insert(std::upper_bound(m_items.cbegin(), m_items.cend(), line, precedes), line);
}

bool MemberList::readFile(core::Prompter &prompter)
{
    const QString filePath = path(fileName);
    QByteArray bytes;
    QString error;
    if (!core::readWholeFile(filePath, bytes, error)) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("Unable to read %1;%2").arg(QDir::toNativeSeparators(filePath), error),
                           QStringLiteral("OK"));
        m_unread = true;
        return false;
    }

    QString text;
    if (bytes.startsWith(utf8Mark)) {
        m_encoding = Encoding::Utf8WithMark;
        // Bytes after the mark that are not UTF-8 are still read, as Windows-1252, rather than
        // turned into replacement characters; the file is written back as proper UTF-8.
        text = core::decodeEightBitText(bytes.mid(utf8Mark.size()));
    } else if (bytes.startsWith(utf16LEMark)) {
        m_encoding = Encoding::Utf16LEWithMark;
        text = decodeUtf16(QStringConverter::Utf16LE, bytes.mid(utf16LEMark.size()));
    } else if (bytes.startsWith(utf16BEMark)) {
        m_encoding = Encoding::Utf16BEWithMark;
        text = decodeUtf16(QStringConverter::Utf16BE, bytes.mid(utf16BEMark.size()));
    } else {
        // Without a mark the file is 8-bit text: UTF-8 where the bytes allow it, else the
        // Windows code page older lists were kept in.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            m_encoding = Encoding::Windows1252;
            text = core::decodeEightBitText(bytes);
        } else {
            m_encoding = Encoding::Utf8;
        }
    }

    m_items = linesOf(text);
    // The list is searched and extended as a sorted list. A file edited by hand may not be in
    // order; it is put in order here (equal entries keeping their file order) and so written
    // sorted at the next save.
    if (!std::is_sorted(m_items.cbegin(), m_items.cend(), precedes))
        std::stable_sort(m_items.begin(), m_items.end(), precedes);
    m_unread = false;
    return true;
}

MemberList::LoadOutcome MemberList::LoadMemberList(core::Prompter &prompter)
{
    const QString filePath = path(fileName);
    if (QFileInfo::exists(filePath)) {
        // A file that is there but cannot be read is treated like one left missing: the list
        // stays as it was and saving reports "Update failed" instead of overwriting its entries.
        return readFile(prompter) ? LoadOutcome::Loaded : LoadOutcome::LeftMissing;
    }

    const QChar answer = prompter.msgDialog(
        QStringLiteral("Data Error"), QStringLiteral("!"),
        QStringLiteral("The Member Name List file is missing!;Locate File and Restart or;Create Empty List"),
        QStringLiteral("Locate Create"));
    if (answer == u'C') {
        prompter.msgDialog(QStringLiteral("Create Option"), QStringLiteral("I"),
                           QStringLiteral("A new empty namelist will be created;As new names are enterered they;"
                                          "will be saved in the file"),
                           QStringLiteral("OK"));
        QString error;
        if (!core::writeFileAtomically(filePath, {}, error)) {
            prompter.msgDialog(
                QStringLiteral("Error!"), QStringLiteral("!"),
                QStringLiteral("Unable to write to %1;%2").arg(QDir::toNativeSeparators(filePath), error),
                QStringLiteral("OK"));
            return LoadOutcome::LeftMissing;
        }
        return readFile(prompter) ? LoadOutcome::Created : LoadOutcome::LeftMissing;
    }
    if (answer == u'L') {
        prompter.msgDialog(QStringLiteral("Restarting Option"), QStringLiteral("I"),
                           QStringLiteral("Locate the missing file: membernamelist.txt;Make sure it is in the root "
                                          "directory;Restart the program"),
                           QStringLiteral("OK"));
        return LoadOutcome::Terminate;
    }
    return LoadOutcome::LeftMissing;
}

bool MemberList::SaveMemberList(core::Prompter &prompter)
{
    const QString filePath = path(fileName);
    // A list that has gone is not created again: the operator chose not to have one, or it was
    // moved away while the program ran. The new entries stay in memory for this run.
    if (m_unread || !QFileInfo::exists(filePath)) {
        prompter.notice(QStringLiteral("Update failed"));
        return false;
    }

    QString text;
    for (const QString &item : std::as_const(m_items)) {
        text += item;
        text += QLatin1String("\r\n");
    }
    QByteArray bytes;
    switch (m_encoding) {
    case Encoding::Utf8WithMark:
        bytes = utf8Mark + text.toUtf8();
        break;
    case Encoding::Utf16LEWithMark:
        bytes = utf16LEMark + encodeUtf16(QStringConverter::Utf16LE, text);
        break;
    case Encoding::Utf16BEWithMark:
        bytes = utf16BEMark + encodeUtf16(QStringConverter::Utf16BE, text);
        break;
    case Encoding::Utf8:
        bytes = text.toUtf8();
        break;
    case Encoding::Windows1252:
        // A name the old code page cannot hold would be lost in it: the list moves to UTF-8, with
        // the mark that tells the next reading so.
        bytes = toWindows1252(text).value_or(utf8Mark + text.toUtf8());
        break;
    }

    QString error;
    if (!core::writeFileAtomically(filePath, bytes, error)) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("Unable to write to %1;%2").arg(QDir::toNativeSeparators(filePath), error),
                           QStringLiteral("OK"));
        return false;
    }
    return LoadMemberList(prompter) == LoadOutcome::Loaded;
}

bool MemberList::appendCaptureLine(const QString &line, core::Prompter &prompter) const
{
    const QString filePath = path(captureFileName);
    QFile file(filePath);
    const QByteArray bytes = (line + QLatin1String("\r\n")).toUtf8();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush()) {
        prompter.msgDialog(
            QStringLiteral("Error!"), QStringLiteral("!"),
            QStringLiteral("Unable to write to %1;%2").arg(QDir::toNativeSeparators(filePath), file.errorString()),
            QStringLiteral("OK"));
        return false;
    }
    return true;
}

bool MemberList::SaveNewIdentity(const NewIdentity &identity, core::Prompter &prompter)
{
    const QChar separator = QLatin1Char('|');
    QString identityLine =
        identity.surname + separator + identity.firstName + separator + identity.club + separator + identity.gender;
    insertSorted(identityLine);
    // Whether the list could be written or not, the operator has been told, and the identity is
    // still kept in the capture file: only a failure there stops the dialog's operation.
    SaveMemberList(prompter);

    identityLine += separator + identity.yearOfBirth + separator + identity.postCode;
    return appendCaptureLine(identityLine, prompter);
}

} // namespace registration
