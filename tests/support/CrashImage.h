#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

// What the files of an open journal hold at this moment, what a killed program leaves behind,
// copied under another name: the database and its log beside it.
inline void copyCrashImage(const QString &journal, const QString &to)
{
    for (const char *suffix : {"", "-wal"}) {
        QFile::remove(to + QLatin1String(suffix));
        if (QFileInfo::exists(journal + QLatin1String(suffix)))
            QVERIFY(QFile::copy(journal + QLatin1String(suffix), to + QLatin1String(suffix)));
    }
}
