/*
 * Names a run's journal from the event's file-name root and the run's start, lists the journals in
 * a folder, renames a journal together with its SQLite companion files, and puts journals aside
 * under a dated note. The kept-in-place text file in the folder is the shared state: keepInPlace
 * appends to it, while journalsIn and recoveredAside leave out every name it lists. folderProblem
 * and problem turn failures into the operator's words, and recordChecksum gives the checksum kept
 * beside each record.
 */
#include "JournalFiles.h"

#include "SqliteDatabase.h"
#include "engine/core/Event.h"
#include "engine/core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include <sqlite3.h>

namespace journal {

namespace {

// SQLite's own files beside a database.
const QStringList companions = {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};

// The same stamp is used in journal names and aside notes; the pattern in recoveredAside expects
// exactly this form, with dots between hours, minutes and seconds.
QString stampText(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
}

} // namespace

namespace JournalFiles {

QString fileName(const QString &fileRoot, const QDateTime &runStarted)
{
    // An empty root gives "New event journal <stamp>.qfj"; a root "Rivers" gives "Rivers journal
    // <stamp>.qfj".
    const QString root = fileRoot.isEmpty() ? QStringLiteral("New event") : fileRoot;
    return root + QStringLiteral(" journal ") + stampText(runStarted) + extension;
}

QStringList journalsIn(const QString &folder)
{
    QStringList paths;
    const QDir dir(folder);
    const QStringList kept = keptInPlace(folder);
    // QDir::Time orders the entries newest first, and the kept-in-place list is matched by bare
    // file name.
    for (const QFileInfo &info :
         dir.entryInfoList({QLatin1Char('*') + extension}, QDir::Files | QDir::Hidden, QDir::Time))
        if (!kept.contains(info.fileName()))
            paths.append(info.absoluteFilePath());
    return paths;
}

QStringList recoveredAside(const QString &folder)
{
    // Only matches a name whose last note, just before ".qfjold", is "(recovered <stamp>)";
    // journals put aside for any other reason are left out.
    static const QRegularExpression recovered(
        QStringLiteral("\\(recovered \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\)") +
        QRegularExpression::escape(asideExtension) + u'$');
    QStringList paths;
    const QStringList kept = keptInPlace(folder);
    for (const QFileInfo &info :
         QDir(folder).entryInfoList({QLatin1Char('*') + asideExtension}, QDir::Files | QDir::Hidden, QDir::Time))
        if (recovered.match(info.fileName()).hasMatch() && !kept.contains(info.fileName()))
            paths.append(info.absoluteFilePath());
    return paths;
}

QStringList everyJournalIn(const QString &folder)
{
    QStringList paths;
    for (const QFileInfo &info : QDir(folder).entryInfoList(
             {QLatin1Char('*') + extension, QLatin1Char('*') + asideExtension}, QDir::Files | QDir::Hidden))
        paths.append(info.absoluteFilePath());
    return paths;
}

bool move(const QString &from, const QString &to, QString &error)
{
    QStringList moved;
    // The empty suffix is the database itself, followed by its -wal and -shm files; a companion
    // that does not exist is skipped.
    for (const QString &suffix : companions) {
        if (!QFileInfo::exists(from + suffix))
            continue;
        QFile file(from + suffix);
        // An existing target is never overwritten; on any failure, the files already moved are
        // renamed back to their old names.
        if (QFileInfo::exists(to + suffix) || !file.rename(to + suffix)) {
            error = QFileInfo::exists(to + suffix) ? QStringLiteral("A file of that name is in the way")
                                                   : file.errorString();
            for (const QString &back : moved)
                QFile::rename(to + back, from + back);
            return false;
        }
        moved.append(suffix);
    }
    return true;
}

QString setAside(const QString &path, const QString &why, const QDateTime &now, QString &error)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    // The extension is cut before the note is added, so "X (recovered s1).qfjold" set aside again
    // becomes "X (recovered s1) (why s2).qfjold".
    const QString base = name.chopped(name.endsWith(extension)        ? extension.size()
                                      : name.endsWith(asideExtension) ? asideExtension.size()
                                                                      : 0);
    const QString aside = info.dir().filePath(base + QStringLiteral(" (") + why + QLatin1Char(' ') + stampText(now) +
                                              QLatin1Char(')') + asideExtension);
    return move(path, aside, error) ? aside : QString();
}

QStringList keptInPlace(const QString &folder)
{
    QByteArray bytes;
    QString error;
    // A list that is missing or cannot be read means no journal is kept in place.
    if (!core::readWholeFile(QDir(folder).filePath(keptInPlaceList), bytes, error))
        return {};
    return QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

bool keepInPlace(const QString &path, QString &error)
{
    const QFileInfo info(path);
    QStringList names = keptInPlace(info.absolutePath());
    names.append(info.fileName());
    // The whole list is rewritten with the new name appended, and a name already listed is not
    // checked for.
    return core::writeFileAtomically(info.dir().filePath(keptInPlaceList),
                                     (names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), error);
}

QString folderProblem(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("A file of that name is in the way");
    // The nearest folder that exists is where the journal, or the folder for it, must be made.
    QFileInfo existing = info;
    // Climbs through the parent folders until one exists, stopping at the root or at a path that
    // is its own parent.
    while (!existing.exists() && !existing.isRoot() && existing.absolutePath() != existing.absoluteFilePath())
        existing = QFileInfo(existing.absolutePath());
    if (existing.exists() && !core::folderTakesNewFiles(existing.absoluteFilePath()))
        return existing.absoluteFilePath() == info.absoluteFilePath()
                   ? QStringLiteral("There is no permission to write in it")
                   : QStringLiteral("There is no permission to make it in ") +
                         QDir::toNativeSeparators(existing.absoluteFilePath());
    const QStorageInfo storage(existing.absoluteFilePath());
    // When the storage cannot be queried, the full-disk check is skipped.
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return QStringLiteral("The disk is full");
    return {};
}

QString problem(const QString &folder, const SqliteDatabase &db)
{
    // SQLite's full-disk code wins; otherwise a problem seen in the folder is preferred to
    // SQLite's own message.
    if (db.errorCode() == SQLITE_FULL)
        return QStringLiteral("The disk is full");
    const QString seen = folderProblem(folder);
    return seen.isEmpty() ? db.error() : seen;
}

} // namespace JournalFiles

qint64 recordChecksum(const QByteArray &bytes)
{
    // FNV-1a: the same on every machine and every build, unlike Qt's seeded hashes.
    quint64 hash = 14695981039346656037ull;
    for (char byte : bytes) {
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return qint64(hash);
}

} // namespace journal
