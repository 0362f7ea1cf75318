#pragma once

#include "CrashImage.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/RowBlocks.h"
#include "engine/journal/SqliteDatabase.h"

#include <QHash>
#include <QTest>

// Journals in the layouts earlier versions wrote, made from one this version wrote.

// Gives a journal the layout of version 4 back: every row a record of its own, under its stamp.
inline void keepRowsApart(journal::SqliteDatabase &db)
{
    QHash<qint64, QByteArray> rows;
    QVERIFY(db.query("SELECT data FROM rowblocks", {}, [&rows](const QVariantList &row) {
        return journal::rowsOfBlock(row.value(0).toByteArray(), rows);
    }));
    QVERIFY(!rows.isEmpty());
    QVERIFY2(db.exec("DROP TABLE rowblocks;"
                     "CREATE TABLE rows(stamp INTEGER PRIMARY KEY, data BLOB NOT NULL, checksum INTEGER NOT NULL);"
                     "UPDATE journal SET value = 4 WHERE key = 'version';"),
             qPrintable(db.error()));
    for (auto row = rows.cbegin(); row != rows.cend(); ++row)
        QVERIFY(
            db.run("INSERT INTO rows VALUES(?, ?, ?)", {row.key(), row.value(), journal::recordChecksum(row.value())}));
}

// A copy at `to` of the journal as a kill would leave it now, then given an earlier layout by
// `earlier`, which works on the copy's database.
template<typename Layout> void copyInEarlierLayout(const QString &journal, const QString &to, Layout earlier)
{
    copyCrashImage(journal, to);
    journal::SqliteDatabase db;
    QVERIFY(db.open(to, journal::SqliteDatabase::Mode::ReadWriteCreate));
    earlier(db);
}
