#include "ProgramDirectory.h"

#include "core/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// Whether a file can be made in the folder. Tried rather than read from the mode bits: those do
// not tell for root, for an immutable folder, or for the access lists of other systems.
bool takesNewFiles(const QString &dir)
{
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".quillfen-probe-XXXXXX")));
    return probe.open();
}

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
        if (QFileInfo::exists(destination))
            continue;
        QByteArray bytes;
        QString error;
        if (!readWholeFile(samples.filePath(name), bytes, error) || !writeFileAtomically(destination, bytes, error)) {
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
    if (takesNewFiles(executableDir)) {
        directory.path = QDir::cleanPath(executableDir);
        return directory;
    }
    directory.path = QDir::cleanPath(appDataDir);
    if (!QDir().mkpath(directory.path)) {
        directory.problems.append(QStringLiteral("The folder %1 could not be made").arg(nativePath(directory.path)));
        return directory;
    }
    seed(directory, sampleDir);
    return directory;
}
