#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

namespace core {

// Text files the way the program keeps them: read whole, written whole or not at all.

// A character no text file of the program holds: a control character other than tab and the
// line ends. A reader refuses a file that holds one, so no writer may write one.
inline bool isRefusedInText(QChar c)
{
    return c.unicode() < 0x20 && c != u'\t' && c != u'\r' && c != u'\n';
}

// A control character: below the blank, or DEL.
inline bool isControlCharacter(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// The text without the characters isRefusedInText refuses.
QString withoutRefusedCharacters(const QString &text);

// Text as it may enter a cell or a field from the keyboard or a file: a tab or a line break
// (CR LF among them) becomes a blank, and every other control character (DEL included) goes.
QString withoutControlCharacters(const QString &text);

// Bytes of an 8-bit text file as text: UTF-8 when they are valid UTF-8 (a byte-order mark
// dropped), else Windows-1252, the code page older files were written in.
QString decodeEightBitText(const QByteArray &bytes);

// Everything a device holds from its position on (opened for reading when it is not open yet);
// false, with the reason, when it cannot be read to its end.
bool readDeviceBytes(QIODevice &device, QByteArray &bytes, QString &error);

// Writes the bytes to the device; false, with the reason, when it does not take all of them.
bool writeDeviceBytes(QIODevice &device, const QByteArray &bytes, QString &error);

// The whole file, or nothing and the reason in error.
bool readWholeFile(const QString &path, QByteArray &bytes, QString &error);

// Whether a file can be made in the folder. Tried rather than read from the mode bits: those do
// not tell for root, for an immutable folder, or for the access lists of other systems.
bool folderTakesNewFiles(const QString &folder);

// Whether a file whose folder takes no new files may be written in place instead.
enum class InPlaceFallback {
    Never,
    WhenFolderIsReadOnly, // for a file the program must be able to rewrite wherever it was put
};

// Replaces the file with the bytes: written to a temporary beside it and renamed into place,
// so that a failure leaves the old file as it was. On failure the reason is in error.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString &error,
                         InPlaceFallback fallback = InPlaceFallback::Never);

} // namespace core
