/*
 * Names the files of a backup or setup set and finds a set again from one file the user chose.
 * Each name is a root, a table marker and the kind's extension, with the tables in the order
 * setTables gives and the details file last. identifySet fills a FoundSet with the root, folder
 * and folder entries taken from the chosen name, and FoundSet::path then looks each marker up
 * among those entries.
 */
#include "SetFiles.h"

#include "engine/core/Event.h"

#include <QFileInfo>

namespace backup {

namespace {

// The file markers of the tables in the order the files of a set are written.
const QString courseMarker = QStringLiteral("_CT.");
const QString entryMarker = QStringLiteral("_EN.");
const QString startMarker = QStringLiteral("_ST.");
const QString finishMarker = QStringLiteral("_FN.");

} // namespace

const QString detailsMarker = QStringLiteral("_EDs.");

QString setExtension(SetKind kind)
{
    return kind == SetKind::Setup ? QStringLiteral("SET") : QStringLiteral("BAK");
}

QStringList setFileNames(const QString &fileRoot, SetKind kind)
{
    const QString extension = setExtension(kind);
    QStringList names;
    for (const SetTable &table : setTables(kind))
        names << fileRoot + table.marker + extension;
    // The details file is named after every table of the kind.
    names << fileRoot + detailsMarker + extension;
    return names;
}

std::vector<SetTable> setTables(SetKind kind)
{
    // Pointers to members let one list reach the tables of whichever event is passed in; a setup
    // set stops after the course and Entered tables.
    std::vector<SetTable> tables{{courseMarker, &core::Event::courseTable}, {entryMarker, &core::Event::EntList}};
    if (kind == SetKind::Backup) {
        tables.push_back({startMarker, &core::Event::StartList});
        tables.push_back({finishMarker, &core::Event::FinList});
    }
    return tables;
}

QString digestMarker(const QString &fileMarker)
{
    // Drops the first and last characters: "_CT." gives "CT", and "_EDs." gives "EDs".
    return fileMarker.mid(1, fileMarker.size() - 2);
}

QString setTimeText(const QDateTime &now)
{
    return now.time().toString(QStringLiteral("HH:mm:ss"));
}

QString setFileProblem(const QString &path, const QString &reason, const QString &consequence)
{
    return QDir::toNativeSeparators(path) + QLatin1Char(';') + reason + QLatin1Char(';') + consequence;
}

QString FoundSet::path(const QString &marker) const
{
    // The marker's "_" is dropped because the root already ends with one: root "Race_", marker
    // "_CT." and extension "BAK" give "Race_CT.BAK".
    const QString written = root + marker.mid(1) + extension;
    QString found;
    for (const QString &entry : entries) {
        if (entry == written)
            return dir.filePath(entry);
        // The first entry that differs only in case is kept, to be used if no exact match turns up
        // later in the list.
        if (found.isEmpty() && entry.compare(written, Qt::CaseInsensitive) == 0)
            found = entry;
    }
    return dir.filePath(found.isEmpty() ? written : found);
}

bool identifySet(const QString &chosen, SetKind kind, FoundSet &set)
{
    const QString extension = setExtension(kind);
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    QString marker;
    // There is no break, so a later candidate found in the name replaces an earlier one.
    for (const char *candidate : {"CT.", "ST.", "EDS.", "EN.", "FN."})
        if (name.contains(QLatin1String(candidate) + extension, Qt::CaseInsensitive))
            marker = QLatin1String(candidate);
    if (marker.isEmpty())
        return false;
    // The root ends with the "_" of the name; the markers are looked up after it.
    set.root = name.left(name.indexOf(marker + extension, 0, Qt::CaseInsensitive));
    set.dir = info.absoluteDir();
    set.extension = extension;
    // Hidden and system entries are listed too, so such files of the set can still be found by
    // path.
    set.entries = set.dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return true;
}

} // namespace backup
