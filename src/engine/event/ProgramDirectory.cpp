/*
 * Picks the folder the program keeps its files in: the executable's folder when it takes new
 * files, otherwise an application-data folder that is made and then given the sample files. A
 * failure does not stop the choice; it is collected as a problem alongside the path.
 */
#include "ProgramDirectory.h"

#include "engine/core/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace event {

namespace {

// What a new program directory is given from the sample folder.
const QStringList &sampleFileNames()
{
    static const QStringList names{QStringLiteral("Quillfen.ini"), QStringLiteral("membernameList.txt")};
    return names;
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

void seed(ProgramDirectory &directory, const QString &sampleDir)
{
    const QDir samples(sampleDir);
    if (!samples.exists()) {
        directory.problems.append(
            QStringLiteral("The sample configuration folder %1 is missing").arg(nativePath(sampleDir)));
        return;
    }
    const QDir target(directory.path);
    for (const QString &name : sampleFileNames()) {
        const QString destination = target.filePath(name);
        // A file already there is skipped and counted neither as seeded nor as a problem.
        if (QFileInfo::exists(destination))
            continue;
        QByteArray bytes;
        QString error;
        // A failed read or write records its error and moves on to the next sample file.
        if (!core::readWholeFile(samples.filePath(name), bytes, error) ||
            !core::writeFileAtomically(destination, bytes, error)) {
            directory.problems.append(
                QStringLiteral("%1 was not copied to %2: %3").arg(name, nativePath(directory.path), error));
            continue;
        }
        directory.seeded.append(name);
    }
}

} // namespace

ProgramDirectory chooseProgramDirectory(const QString &executableDir, const QString &appDataDir,
                                        const QString &sampleDir)
{
    ProgramDirectory directory;
    if (core::folderTakesNewFiles(executableDir)) {
        directory.path = QDir::cleanPath(executableDir);
        return directory;
    }
    directory.path = QDir::cleanPath(appDataDir);
    // mkpath also succeeds when the folder already exists; a failure here skips the seeding.
    if (!QDir().mkpath(directory.path)) {
        directory.problems.append(QStringLiteral("The folder %1 could not be made").arg(nativePath(directory.path)));
        return directory;
    }
    seed(directory, sampleDir);
    return directory;
}

} // namespace event
