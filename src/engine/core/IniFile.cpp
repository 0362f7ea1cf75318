#include "IniFile.h"

#include "TextFile.h"
#include "TextHelpers.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace core {

namespace {

// The section a line opens, if it is a section header.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || !trimmed.startsWith(u'[') || !trimmed.endsWith(u']'))
        return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool isEntry(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.contains(u'=') && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#');
}

QStringList linesOf(const QByteArray &bytes)
{
    QString text = decodeEightBitText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(u'\n');
}

// Entries sort by their whole line, ignoring case, with the "=" before every other character:
// a key sorts before any longer key it begins (Map1, Map10, Map11, Map2).
bool entryPrecedes(const QString &a, const QString &b)
{
    const int byKey =
        TextBefore(QStringLiteral("="), a).compare(TextBefore(QStringLiteral("="), b), Qt::CaseInsensitive);
    return byKey != 0 ? byKey < 0 : a.compare(b, Qt::CaseInsensitive) < 0;
}

bool sameSection(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool IniFile::exists() const
{
    return QFileInfo(m_path).isFile();
}

QStringList IniFile::values(const QString &section, Order order) const
{
    QStringList result;
    for (const Entry &entry : entries(section, order))
        result.append(entry.second);
    return result;
}

std::vector<IniFile::Entry> IniFile::entries(const QString &section, Order order) const
{
    QStringList lines;
    bool inSection = false;
    QByteArray bytes;
    QString error;
    if (!readWholeFile(m_path, bytes, error))
        return {};
    for (const QString &line : linesOf(bytes)) {
        if (const std::optional<QString> name = sectionName(line))
            inSection = sameSection(*name, section);
        else if (inSection && isEntry(line))
            lines.append(line.trimmed());
    }
    if (order == Order::Sorted)
        std::stable_sort(lines.begin(), lines.end(), entryPrecedes);

    std::vector<Entry> result;
    result.reserve(size_t(lines.size()));
    for (const QString &line : std::as_const(lines))
        result.emplace_back(TextBefore(QStringLiteral("="), line).trimmed(), TextAfter(QStringLiteral("="), line));
    return result;
}

bool IniFile::replaceSections(const std::vector<std::pair<QString, std::vector<Entry>>> &sections, QString &error) const
{
    QByteArray original;
    if (exists() && !readWholeFile(m_path, original, error))
        return false;
    const bool crlf = original.contains("\r\n");
    const bool byteOrderMark = original.startsWith("\xEF\xBB\xBF");
    QStringList lines = linesOf(original);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast(); // the newline that ends the last line

    for (const auto &[section, entries] : sections) {
        // Take out every occurrence of the section; the new one goes where the first stood.
        QStringList kept;
        qsizetype insertAt = -1;
        bool inSection = false;
        for (const QString &line : std::as_const(lines)) {
            if (const std::optional<QString> name = sectionName(line)) {
                inSection = sameSection(*name, section);
                if (inSection && insertAt < 0)
                    insertAt = kept.size();
            }
            if (!inSection)
                kept.append(line);
        }
        if (!entries.empty()) {
            QStringList block{QLatin1Char('[') + section + QLatin1Char(']')};
            for (const auto &[key, value] : entries)
                block.append(key + QLatin1Char('=') + value);
            if (insertAt < 0)
                insertAt = kept.size();
            for (qsizetype i = 0; i < block.size(); ++i)
                kept.insert(insertAt + i, block[i]);
        }
        lines = kept;
    }

    const QString newline = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QByteArray bytes = byteOrderMark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString &line : std::as_const(lines))
        bytes += (line + newline).toUtf8();
    // The program's folder may be closed to new files while the file itself stays writable; the
    // file is then rewritten in place, as nothing else could write it.
    return writeFileAtomically(m_path, bytes, error, InPlaceFallback::WhenFolderIsReadOnly);
}

} // namespace core
