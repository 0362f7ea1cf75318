/*
 * Sets up a temporary program directory for tests. The constructor puts a writable copy of the
 * test member name list in it and, unless told not to, a copy of the test configuration file.
 * placeEventIn points a run's paths into any directory the way start-up does, and placeEvent is
 * that function applied to this temporary directory.
 */
#include "ProgramDir.h"

#include "engine/core/RunData.h"

#include <QDir>
#include <QFile>

ProgramDir::ProgramDir(bool withConfiguration)
{
    const QString members = m_dir.filePath(QStringLiteral("membernameList.txt"));
    QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/membernameList.txt"), members);
    // Owner read-write is set so tests can change the copy, whatever mode it came out of the copy
    // with.
    QFile::setPermissions(members, QFile::ReadOwner | QFile::WriteOwner);
    if (withConfiguration) {
        QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/Quillfen.ini"), iniPath());
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

QByteArray ProgramDir::iniBytes() const
{
    QFile file(iniPath());
    // A missing or unreadable file gives empty bytes, which is also what withConfiguration false
    // leads to.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void placeEventIn(core::RunData &run, const QString &programDir)
{
    const QDir dir(programDir);
    run.paths.programFolder = dir.absolutePath();
    run.paths.configFile = dir.absoluteFilePath(QStringLiteral("Quillfen.ini"));
    run.paths.backupFolder = dir.absoluteFilePath(QStringLiteral("Backup Files"));
    run.event.dataFolder = dir.absoluteFilePath(QStringLiteral("Result Files"));
    // Only the backup folder is created here; the result folder is given a path but not made.
    QDir().mkpath(run.paths.backupFolder);
}

void ProgramDir::placeEvent(core::RunData &run) const
{
    placeEventIn(run, path());
}
