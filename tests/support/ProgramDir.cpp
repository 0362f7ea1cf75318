#include "ProgramDir.h"

#include "core/EventData.h"

#include <QDir>
#include <QFile>

ProgramDir::ProgramDir(bool withConfiguration)
{
    const QString members = m_dir.filePath(QStringLiteral("membernameList.txt"));
    QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/membernameList.txt"), members);
    QFile::setPermissions(members, QFile::ReadOwner | QFile::WriteOwner);
    if (withConfiguration) {
        QFile::copy(QStringLiteral(QUILLFEN_TEST_DATA "/Quillfen.ini"), iniPath());
        QFile::setPermissions(iniPath(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

QByteArray ProgramDir::iniBytes() const
{
    QFile file(iniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void placeEventIn(core::EventData &event, const QString &programDir)
{
    const QDir dir(programDir);
    event.pathname = dir.absolutePath();
    event.inifilename = dir.absoluteFilePath(QStringLiteral("Quillfen.ini"));
    event.backuppath = dir.absoluteFilePath(QStringLiteral("Backup Files"));
    event.datapath = dir.absoluteFilePath(QStringLiteral("Result Files"));
    QDir().mkpath(event.backuppath);
}

void ProgramDir::placeEvent(core::EventData &event) const
{
    placeEventIn(event, path());
}
