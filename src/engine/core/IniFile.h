#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace core {

// The configuration file: sections in square brackets, each followed by key=value entries.
// Section names match without regard to case; each value is the text after the first "=" of its
// line, and a key counts only where it pairs an entry with one of another section. The file is
// read anew for every use, so that nothing of it is kept stale between uses.
class IniFile
{
public:
    enum class Order {
        Sorted,    // by the whole key=value line, ignoring case (Map1, Map10, Map2, ...)
        FileOrder, // as the lines stand in the file
    };

    using Entry = std::pair<QString, QString>; // key, value

    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }
    bool exists() const;

    // The values of a section; empty for a missing file or section.
    QStringList values(const QString &section, Order order) const;
    // The same entries with their keys.
    std::vector<Entry> entries(const QString &section, Order order) const;

    // Replaces each named section by the given entries, or erases it when it has none, and
    // keeps every other line of the file as it was. The file is replaced as a whole; on failure
    // it is left untouched and error says why.
    bool replaceSections(const std::vector<std::pair<QString, std::vector<Entry>>> &sections, QString &error) const;

private:
    QString m_path;
};

} // namespace core
