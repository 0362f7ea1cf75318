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

namespace journal {

namespace {

// Version 1 kept no reading of the monotonic clock and no identity; it is read still, its race
// clock taken up by the time of day.
constexpr qint64 newestVersion = 2;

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
bool readMeta(SqliteDatabase &db, JournalImage &image, qint64 &version, qint64 &identity)
{
    QHash<QString, QVariant> meta;
    if (!db.query("SELECT key, value FROM journal", {}, [&meta](const QVariantList &row) {
            meta.insert(row.value(0).toString(), row.value(1));
            return true;
        })) {
        image.problem = QStringLiteral("It is not a journal of this program");
        return false;
    }
    if (meta.value(QStringLiteral("format")).toString() != QLatin1String("Quillfen event journal")) {
        image.problem = QStringLiteral("It is not a journal of this program");
        return false;
    }
    version = meta.value(QStringLiteral("version")).toLongLong();
    if (version > newestVersion) {
        image.status = JournalImage::Status::Newer;
        image.problem = QStringLiteral("It was written by a newer version of the program");
        return false;
    }
    if (version < 1) {
        image.problem = QStringLiteral("It is not a journal of this program");
        return false;
    }
    identity = meta.value(QStringLiteral("identity")).toLongLong();
    image.summary.ended = meta.value(QStringLiteral("ended")).toLongLong() == 1;
    image.summary.recovered = meta.value(QStringLiteral("origin")).toString() == QLatin1String("recovered");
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
    qint64 version = 0;
    qint64 identity = 0;
    if (!readMeta(db, image, version, identity))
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
    qint64 actionIdentity = 0;
    const auto readAction = [&](const QVariantList &row) {
        JournalSummary &s = image.summary;
        s.actions = row.value(0).toLongLong();
        s.lastActionAt = QDateTime::fromString(row.value(1).toString(), Qt::ISODateWithMs);
        image.clock.elapsedMs = row.value(2).toLongLong();
        image.clock.timeOfDay = s.lastActionAt;
        s.eventName = row.value(3).toString();
        s.entered = row.value(4).toInt();
        s.started = row.value(5).toInt();
        s.finished = row.value(6).toInt();
        if (row.size() > 7) {
            image.clock.monotonicMs = row.value(7).toLongLong();
            image.clock.boot = row.value(8).toString();
            actionIdentity = row.value(9).toLongLong();
        }
        hasAction = true;
        return false;
    };
    const bool actionRead =
        version == 1
            ? db.query("SELECT number, at, elapsed, event, entered, started, finished FROM action", {}, readAction)
            : db.query("SELECT number, at, elapsed, event, entered, started, finished, monotonic, boot, "
                       "journal FROM action",
                       {}, readAction);
    if (!actionRead)
        return damaged(db.error());
    if (!hasAction) {
        image.status = JournalImage::Status::Empty;
        return image;
    }
    if (!image.summary.lastActionAt.isValid() || image.summary.actions < 1)
        return damaged(QStringLiteral("The record of the last action is damaged"));
    // Every action carries the identity its journal was made with; the log of another journal
    // beside this one would bring in actions of another run.
    if (version > 1 && actionIdentity != identity)
        return damaged(QStringLiteral("Its log belongs to another journal"));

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

    image.tables.resize(JournalTableCount, core::Grid::withoutHeader(0, 0));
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
            std::optional<core::Grid> table = core::Grid::fromBytes(settings, tableRows);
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
    core::EventData scratch;
    if (!takeEventFields(scratch, image.fields, image.clock))
        return damaged(QStringLiteral("The event's details cannot be read"));

    image.status = JournalImage::Status::Complete;
    return image;
}

core::RaceClock::Resumption takeJournalImage(core::EventData &event, JournalImage &&image)
{
    core::RaceClock::Resumption resumption;
    takeEventFields(event, image.fields, image.clock, &resumption);
    const auto tables = journalTables(event);
    for (int slot = 0; slot < JournalTableCount; ++slot)
        *tables[size_t(slot)] = std::move(image.tables[size_t(slot)]);
    // The journal records the group panel's list by name alone: each line is tied again to its
    // row of the Entered table recorded with it.
    registration::tieGroupSelectionToRows(event);
    timing::abandonPendingStart(event);
    return resumption;
}

} // namespace journal
