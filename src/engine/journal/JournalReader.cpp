#include "JournalReader.h"

#include "EventFields.h"
#include "JournalFiles.h"
#include "SqliteDatabase.h"
#include "core/EventData.h"
#include "registration/Groups.h"
#include "timing/Starting.h"

#include <QFileInfo>
#include <QHash>
#include <QtEndian>

namespace {

JournalImage damaged(const QString &problem)
{
    JournalImage image;
    image.problem = problem;
    return image;
}

bool checked(const QByteArray &bytes, const QVariant &checksum)
{
    return checksum.typeId() == QMetaType::LongLong && recordChecksum(bytes) == checksum.toLongLong();
}

// The meta records: the file must say it is a journal of this program, in a format it knows.
bool readMeta(SqliteDatabase &db, JournalSummary &summary, QString &problem)
{
    QHash<QString, QVariant> meta;
    if (!db.query("SELECT key, value FROM journal", {}, [&meta](const QVariantList &row) {
            meta.insert(row.value(0).toString(), row.value(1));
            return true;
        })) {
        problem = QStringLiteral("It is not a journal of this program");
        return false;
    }
    if (meta.value(QStringLiteral("format")).toString() != QLatin1String("Quillfen event journal")) {
        problem = QStringLiteral("It is not a journal of this program");
        return false;
    }
    if (meta.value(QStringLiteral("version")).toLongLong() != 1) {
        problem = QStringLiteral("It was written by another version of the program");
        return false;
    }
    summary.ended = meta.value(QStringLiteral("ended")).toLongLong() == 1;
    summary.recovered = meta.value(QStringLiteral("origin")).toString() == QLatin1String("recovered");
    return true;
}

} // namespace

JournalImage readJournal(const QString &path)
{
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::Mode::ReadOnly))
        return damaged(db.error());

    JournalImage image;
    // A run that ended before its journal was set up leaves a database without tables.
    qint64 tables = -1;
    db.query("SELECT count(*) FROM sqlite_master", {}, [&tables](const QVariantList &row) {
        tables = row.value(0).toLongLong();
        return false;
    });
    if (tables == 0) {
        // Unless its log holds pages the database does not take: then something was lost.
        constexpr qint64 logHeaderBytes = 32;
        if (QFileInfo(path + QStringLiteral("-wal")).size() > logHeaderBytes)
            return damaged(QStringLiteral("It holds no complete action"));
        image.status = JournalImage::Status::Empty;
        return image;
    }
    if (!readMeta(db, image.summary, image.problem))
        return image;
    if (image.summary.ended) {
        image.status = JournalImage::Status::Ended;
        return image;
    }

    // SQLite's own check of its pages and indexes, before any record is believed.
    QString verdict;
    if (!db.query("PRAGMA quick_check", {}, [&verdict](const QVariantList &row) {
            verdict = row.value(0).toString();
            return false;
        }))
        return damaged(db.error());
    if (verdict != QLatin1String("ok"))
        return damaged(QStringLiteral("Its pages are damaged"));

    bool hasAction = false;
    const bool actionRead = db.query(
        "SELECT number, at, elapsed, event, entered, started, finished FROM action", {}, [&](const QVariantList &row) {
            JournalSummary &s = image.summary;
            s.actions = row.value(0).toLongLong();
            s.lastActionAt = QDateTime::fromString(row.value(1).toString(), Qt::ISODateWithMs);
            image.elapsedMs = row.value(2).toLongLong();
            s.eventName = row.value(3).toString();
            s.entered = row.value(4).toInt();
            s.started = row.value(5).toInt();
            s.finished = row.value(6).toInt();
            hasAction = true;
            return false;
        });
    if (!actionRead)
        return damaged(db.error());
    if (!hasAction) {
        image.status = JournalImage::Status::Empty;
        return image;
    }
    if (!image.summary.lastActionAt.isValid() || image.summary.actions < 1)
        return damaged(QStringLiteral("The record of the last action is damaged"));

    bool fieldsFound = false;
    bool fieldsSound = true;
    if (!db.query("SELECT data, checksum FROM fields", {}, [&](const QVariantList &row) {
            image.fields = row.value(0).toByteArray();
            fieldsFound = true;
            fieldsSound = checked(image.fields, row.value(1));
            return false;
        }))
        return damaged(db.error());
    if (!fieldsFound || !fieldsSound)
        return damaged(QStringLiteral("The event's details are damaged"));

    QHash<qint64, QByteArray> rows;
    bool rowsSound = true;
    if (!db.query("SELECT stamp, data, checksum FROM rows", {}, [&](const QVariantList &row) {
            const QByteArray data = row.value(1).toByteArray();
            rowsSound = checked(data, row.value(2));
            rows.insert(row.value(0).toLongLong(), data);
            return rowsSound;
        }))
        return damaged(db.error());
    if (!rowsSound)
        return damaged(QStringLiteral("A row of a table is damaged"));

    image.tables.resize(JournalTableCount, Grid::withoutHeader(0, 0));
    std::vector<bool> found(JournalTableCount, false);
    QString tableProblem;
    if (!db.query("SELECT slot, settings, layout, checksum FROM tables", {}, [&](const QVariantList &row) {
            const qint64 slot = row.value(0).toLongLong();
            const QByteArray settings = row.value(1).toByteArray();
            const QByteArray layout = row.value(2).toByteArray();
            if (slot < 0 || slot >= JournalTableCount || found[size_t(slot)] ||
                !checked(settings + layout, row.value(3)) || layout.size() % qsizetype(sizeof(quint64)) != 0) {
                tableProblem = QStringLiteral("A table is damaged");
                return false;
            }
            QList<QByteArray> tableRows;
            for (qsizetype at = 0; at < layout.size(); at += qsizetype(sizeof(quint64))) {
                const auto stamp = qint64(qFromLittleEndian<quint64>(layout.constData() + at));
                const auto data = rows.constFind(stamp);
                if (data == rows.cend()) {
                    tableProblem = QStringLiteral("A row of a table is missing");
                    return false;
                }
                tableRows.append(*data);
            }
            std::optional<Grid> table = Grid::fromBytes(settings, tableRows);
            if (!table) {
                tableProblem = QStringLiteral("A table cannot be read");
                return false;
            }
            image.tables[size_t(slot)] = std::move(*table);
            found[size_t(slot)] = true;
            return true;
        }))
        return damaged(db.error());
    if (!tableProblem.isEmpty())
        return damaged(tableProblem);
    if (std::find(found.begin(), found.end(), false) != found.end())
        return damaged(QStringLiteral("A table is missing"));

    // The fields are taken once on a scratch event, so that taking them for real cannot fail.
    EventData scratch;
    if (!takeEventFields(scratch, image.fields, image.elapsedMs))
        return damaged(QStringLiteral("The event's details cannot be read"));

    image.status = JournalImage::Status::Complete;
    return image;
}

void takeJournalImage(EventData &event, JournalImage &&image)
{
    takeEventFields(event, image.fields, image.elapsedMs);
    const auto tables = journalTables(event);
    for (int slot = 0; slot < JournalTableCount; ++slot)
        *tables[size_t(slot)] = std::move(image.tables[size_t(slot)]);
    // The journal records the group panel's list by name alone: each line is tied again to its
    // row of the Entered table recorded with it.
    tieGroupSelectionToRows(event);
    AbandonPendingStart(event);
}
