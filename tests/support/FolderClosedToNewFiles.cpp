/*
 * Drops the folder's write bit and probes it with a file, falling back to chattr +i only when the
 * probe can still be made; the destructor lifts that flag before giving the owner read, write and
 * execute back.
 */
#include "FolderClosedToNewFiles.h"

#include <QFile>
#include <QProcess>

FolderClosedToNewFiles::FolderClosedToNewFiles(const QString &path) : m_path(path)
{
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    if (!isClosed())
        m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

FolderClosedToNewFiles::~FolderClosedToNewFiles()
{
    // The flag comes off first, because the permissions of an immutable folder cannot be changed.
    if (m_immutable)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), m_path});
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool FolderClosedToNewFiles::isClosed() const
{
    QFile probe(m_path + QStringLiteral("/probe"));
    if (!probe.open(QIODevice::WriteOnly))
        return true;
    probe.remove();
    return false;
}
