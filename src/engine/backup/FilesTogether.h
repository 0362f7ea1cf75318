#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace backup {

// One file of a set, and what it is to hold.
struct SetFile
{
    QString path;
    QByteArray bytes;
};

// Replaces the files together: each is written to a temporary beside it, then all are renamed
// into place; a rename that fails puts back the files already replaced. False, with the file
// that failed and the reason, when any step failed; the files are then as they were before.
bool writeFilesTogether(const QList<SetFile> &files, QString &failedPath, QString &error);

} // namespace backup
