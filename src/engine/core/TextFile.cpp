/*
 * Turns file bytes into text and text into files. Decoding tries UTF-8 and falls back to
 * Windows-1252 for the whole input, and two filters strip control characters. The device helpers
 * loop until a read reaches its end or a write has placed every byte. writeFileAtomically uses
 * QSaveFile unless the caller permits the in-place fallback and the folder refuses new files.
 */
#include "TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTemporaryFile>

#include <algorithm>

namespace core {

namespace {

// The characters of Windows-1252 at 0x80 to 0x9F; the rest of the page is Latin-1. The five
// unassigned bytes keep their code, as Windows itself does.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// One byte gives one UTF-16 unit, so the lengths match: 0x93 is looked up at
// windows1252High[0x13], while 0xE9 stays U+00E9.
QString fromWindows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte < 0xA0 ? QChar(windows1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

} // namespace

QString withoutRefusedCharacters(const QString &text)
{
    // When there is nothing to remove, the input is returned as given.
    if (std::none_of(text.cbegin(), text.cend(), isRefusedInText))
        return text;
    QString kept = text;
    kept.removeIf(isRefusedInText);
    return kept;
}

QString withoutControlCharacters(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isControlCharacter))
        return text;
    QString cleaned;
    cleaned.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A CR directly followed by LF is skipped, so the pair yields one blank: "a", CR, LF, "b"
        // gives "a b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            continue; // one line break, one blank
        if (c == u'\t' || c == u'\r' || c == u'\n')
            cleaned += u' ';
        else if (!isControlCharacter(c))
            cleaned += c;
    }
    return cleaned;
}

QString decodeEightBitText(const QByteArray &bytes)
{
    // The decoder is stateless and decodes the whole input at once, so one invalid sequence
    // anywhere sends every byte to Windows-1252. Bytes that are all ASCII decode the same either
    // way.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return fromWindows1252(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

bool readWholeFile(const QString &path, QByteArray &bytes, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    return readDeviceBytes(file, bytes, error);
}

bool folderTakesNewFiles(const QString &folder)
{
    // Opening creates a uniquely named file, which QTemporaryFile deletes when it goes out of
    // scope. A missing folder also gives false.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".quillfen-probe-XXXXXX")));
    return probe.open();
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString &error, InPlaceFallback fallback)
{
    const QFileInfo info(path);
    // A missing or read-only file, or a folder that takes new files, goes to QSaveFile below.
    if (fallback == InPlaceFallback::WhenFolderIsReadOnly && info.exists() && info.isWritable() &&
        !folderTakesNewFiles(info.absolutePath())) {
        // No temporary can be made beside it, so the file is rewritten where it stands.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !writeDeviceBytes(file, bytes, error) ||
            !file.flush()) {
            // writeDeviceBytes fills in error itself. The device's message is used when open or
            // flush failed instead.
            if (error.isEmpty())
                error = file.errorString();
            return false;
        }
        return true;
    }
    QSaveFile file(path);
    // QSaveFile renames its temporary over the file only at commit. A short write counts as
    // failure and skips the commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool readDeviceBytes(QIODevice &device, QByteArray &bytes, QString &error)
{
    // An already open device is read from its current position.
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly)) {
        error = device.errorString();
        return false;
    }
    if (!device.isReadable()) {
        error = QStringLiteral("The file cannot be read");
        return false;
    }
    bytes.clear();
    // The size is only a capacity hint: sequential devices give none, and a 100-byte file at
    // position 40 reserves 60.
    const qint64 known = device.isSequential() ? 0 : device.size() - device.pos();
    if (known > 0)
        bytes.reserve(qsizetype(known));
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = device.read(buffer, qint64(sizeof buffer));
        if (got < 0) {
            error = device.errorString();
            if (error.isEmpty() || error == QLatin1String("Unknown error"))
                error = QStringLiteral("The file could not be read to its end");
            return false;
        }
        if (got == 0)
            return true;
        bytes.append(buffer, qsizetype(got));
    }
}

bool writeDeviceBytes(QIODevice &device, const QByteArray &bytes, QString &error)
{
    if (!device.isWritable()) {
        error = QStringLiteral("The file cannot be written");
        return false;
    }
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 put = device.write(bytes.constData() + written, bytes.size() - written);
        // A write that places nothing counts as a failure, so the loop cannot spin.
        if (put <= 0) {
            error = device.errorString();
            if (error.isEmpty() || error == QLatin1String("Unknown error"))
                error = QStringLiteral("The file could not be written to its end");
            return false;
        }
        written += put;
    }
    return true;
}

} // namespace core
