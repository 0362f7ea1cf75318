#include "JournalReader.h"

#include "EventFields.h"
#include "JournalFiles.h"
#include "LayoutChunks.h"
#include "RowBlocks.h"
#include "SqliteDatabase.h"
#include "engine/core/RunData.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Starting.h"

#include <QFileInfo>
#include <QHash>
#include <QtEndian>

namespace journal {

namespace {

// Version 1 kept no reading of the monotonic clock and no identity; it is read still, its race
// clock taken up by the time of day. Versions 1 and 2 kept each table's layout whole, where
// version 3 keeps it in chunks; they are read still. Version 4 added the inbox of inputs, which a
// program that does not know it would pass over. Up to version 4 each row was a record of its own;
// version 5 keeps rows in blocks.
constexpr qint64 newestVersion = 5;
constexpr qint64 firstChunkedVersion = 3;
constexpr qint64 firstBlockedVersion = 5;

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

// Whether the file holds no table at all, as a run that ended before its journal was set up
// leaves it; problem says when its log holds pages the database does not take, since then
// something was lost.
bool holdsNoTables(SqliteDatabase &db, const QString &path, QString &problem)
{
    qint64 tables = -1;
    db.query("SELECT count(*) FROM sqlite_master", {}, [&tables](const QVariantList &row) {
        tables = row.value(0).toLongLong();
        return false;
    });
    if (tables != 0)
        return false;
    constexpr qint64 logHeaderBytes = 32;
    if (QFileInfo(path + QStringLiteral("-wal")).size() > logHeaderBytes)
        problem = QStringLiteral("It holds no complete action");
    return true;
}

// SQLite's own check of its pages and indexes, before any record is believed. Empty when sound.
QString pageProblem(SqliteDatabase &db)
{
    QString verdict;
    if (!db.query("PRAGMA quick_check", {}, [&verdict](const QVariantList &row) {
            verdict = row.value(0).toString();
            return false;
        }))
        return db.error();
    return verdict == QLatin1String("ok") ? QString() : QStringLiteral("Its pages are damaged");
}

// The record of the last action, into the image's summary and clock. Empty when it is sound;
// hasAction is false when no action was recorded.
QString readLastAction(SqliteDatabase &db, qint64 version, qint64 identity, JournalImage &image, bool &hasAction)
{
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
        return db.error();
    if (!hasAction)
        return {};
    if (!image.summary.lastActionAt.isValid() || image.summary.actions < 1)
        return QStringLiteral("The record of the last action is damaged");
    // Every action carries the identity its journal was made with; the log of another journal
    // beside this one would bring in actions of another run.
    if (version > 1 && actionIdentity != identity)
        return QStringLiteral("Its log belongs to another journal");
    return {};
}

// The event's fields, into the image. Empty when they are there and sound.
QString readFields(SqliteDatabase &db, JournalImage &image)
{
    bool fieldsFound = false;
    bool fieldsSound = true;
    if (!db.query("SELECT data, checksum FROM fields", {}, [&](const QVariantList &row) {
            image.fields = row.value(0).toByteArray();
            fieldsFound = true;
            fieldsSound = checked(image.fields, row.value(1));
            return false;
        }))
        return db.error();
    if (!fieldsFound || !fieldsSound)
        return QStringLiteral("The event's details are damaged");
    return {};
}

// Whether the journal holds a table of that name: those added in later versions may be missing.
bool holdsTable(SqliteDatabase &db, const char *name)
{
    bool held = false;
    db.query("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {QString::fromLatin1(name)},
             [&held](const QVariantList &) {
                 held = true;
                 return false;
             });
    return held;
}

// The inputs the journal received and no recorded command applied, in the order they came. One
// whose checksum does not match is left out and counted. An earlier version kept no command with
// them.
void readInbox(SqliteDatabase &db, JournalImage &image)
{
    if (!holdsTable(db, "inbox"))
        return;
    bool commandsKept = false;
    db.query("SELECT 1 FROM pragma_table_info('inbox') WHERE name = 'command'", {},
             [&commandsKept](const QVariantList &) {
                 commandsKept = true;
                 return false;
             });
    db.query(commandsKept ? "SELECT kind, time, source, checksum, command FROM inbox WHERE applied = 0 ORDER BY number"
                          : "SELECT kind, time, source, checksum FROM inbox WHERE applied = 0 ORDER BY number",
             {}, [&image](const QVariantList &row) {
                 Input input{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                             row.value(4).toByteArray()};
                 if (checked(inputBytes(input), row.value(3)))
                     image.inputs.push_back(std::move(input));
                 else
                     ++image.damagedInputs;
                 return true;
             });
}

bool holdsWaitingInputs(SqliteDatabase &db)
{
    bool waiting = false;
    if (holdsTable(db, "inbox"))
        db.query("SELECT 1 FROM inbox WHERE applied = 0 LIMIT 1", {}, [&waiting](const QVariantList &) {
            waiting = true;
            return false;
        });
    return waiting;
}

// The history's lines in their order; none in a journal written before histories were kept. A line
// that is damaged or missing ends what is kept of it, with the reason.
void readHistory(SqliteDatabase &db, JournalImage &image)
{
    if (!holdsTable(db, "history"))
        return;
    bool sound = true;
    if (!db.query("SELECT line, data, checksum FROM history ORDER BY line", {}, [&](const QVariantList &row) {
            const QByteArray data = row.value(1).toByteArray();
            sound = row.value(0).toLongLong() == qint64(image.history.size()) && checked(data, row.value(2));
            if (sound)
                image.history.push_back(data);
            return sound;
        }))
        sound = false;
    if (!sound)
        image.historyProblem = QStringLiteral("The event history is damaged");
}

// Every record of a table of records (the rows, the layouts' chunks) by its key. Empty when all
// are sound, else the given problem.
QString readRecords(SqliteDatabase &db, const char *sql, const QString &damage, QHash<qint64, QByteArray> &records)
{
    bool sound = true;
    if (!db.query(sql, {}, [&](const QVariantList &row) {
            const QByteArray data = row.value(1).toByteArray();
            sound = checked(data, row.value(2));
            records.insert(row.value(0).toLongLong(), data);
            return sound;
        }))
        return db.error();
    return sound ? QString() : damage;
}

// Every row of every block of rows, by stamp. Empty when all are sound.
QString readRowBlocks(SqliteDatabase &db, QHash<qint64, QByteArray> &rows)
{
    bool sound = true;
    if (!db.query("SELECT data, checksum FROM rowblocks", {}, [&](const QVariantList &row) {
            const QByteArray data = row.value(0).toByteArray();
            sound = row.value(1).typeId() == QMetaType::LongLong && blockChecksum(data) == row.value(1).toLongLong() &&
                    rowsOfBlock(data, rows);
            return sound;
        }))
        return db.error();
    return sound ? QString() : QStringLiteral("A row of a table is damaged");
}

// One table from its settings and the stamps of its rows in order. Empty when it is whole.
QString assembleTable(const QByteArray &settings, const QByteArray &layout, const QHash<qint64, QByteArray> &rows,
                      core::Grid &table)
{
    QList<QByteArray> tableRows;
    for (qsizetype at = 0; at < layout.size(); at += qsizetype(sizeof(quint64))) {
        const auto stamp = qint64(qFromLittleEndian<quint64>(layout.constData() + at));
        const auto data = rows.constFind(stamp);
        if (data == rows.cend())
            return QStringLiteral("A row of a table is missing");
        tableRows.append(*data);
    }
    std::optional<core::Grid> read = core::Grid::fromBytes(settings, tableRows);
    if (!read)
        return QStringLiteral("A table cannot be read");
    table = std::move(*read);
    return {};
}

// Every table, into the image. Empty when all are there and whole.
QString readTables(SqliteDatabase &db, qint64 version, JournalImage &image)
{
    QHash<qint64, QByteArray> rows;
    if (const QString problem = version >= firstBlockedVersion
                                    ? readRowBlocks(db, rows)
                                    : readRecords(db, "SELECT stamp, data, checksum FROM rows",
                                                  QStringLiteral("A row of a table is damaged"), rows);
        !problem.isEmpty())
        return problem;
    const bool chunked = version >= firstChunkedVersion;
    QHash<qint64, QByteArray> chunks;
    if (chunked) {
        if (const QString problem = readRecords(db, "SELECT key, stamps, checksum FROM chunks",
                                                QStringLiteral("A part of a table's list of rows is damaged"), chunks);
            !problem.isEmpty())
            return problem;
    }
    image.tables.resize(JournalTableCount, core::Grid::withoutHeader(0, 0));
    std::vector<bool> found(JournalTableCount, false);
    QString tableProblem;
    const char *tablesQuery = chunked ? "SELECT slot, settings, chunks, checksum FROM tables"
                                      : "SELECT slot, settings, layout, checksum FROM tables";
    if (!db.query(tablesQuery, {}, [&](const QVariantList &row) {
            const qint64 slot = row.value(0).toLongLong();
            const QByteArray settings = row.value(1).toByteArray();
            const QByteArray recorded = row.value(2).toByteArray();
            if (slot < 0 || slot >= JournalTableCount || found[size_t(slot)] ||
                !checked(settings + recorded, row.value(3)) || recorded.size() % qsizetype(sizeof(quint64)) != 0) {
                tableProblem = QStringLiteral("A table is damaged");
                return false;
            }
            // A table's record holds the keys of its layout's chunks; before version 3, the stamps.
            QByteArray layout = recorded;
            if (chunked)
                tableProblem = layoutFromChunks(recorded, chunks, layout);
            if (tableProblem.isEmpty())
                tableProblem = assembleTable(settings, layout, rows, image.tables[size_t(slot)]);
            found[size_t(slot)] = true;
            return tableProblem.isEmpty();
        }))
        return db.error();
    if (!tableProblem.isEmpty())
        return tableProblem;
    if (std::find(found.begin(), found.end(), false) != found.end())
        return QStringLiteral("A table is missing");
    return {};
}

} // namespace

JournalImage readJournal(const QString &path, EndedRun ended)
{
    SqliteDatabase db;
    if (!db.open(path, SqliteDatabase::Mode::ReadOnly))
        return damaged(db.error());

    JournalImage image;
    QString problem;
    if (holdsNoTables(db, path, problem)) {
        if (!problem.isEmpty())
            return damaged(problem);
        image.status = JournalImage::Status::Empty;
        return image;
    }
    qint64 version = 0;
    qint64 identity = 0;
    if (!readMeta(db, image, version, identity))
        return image;
    // A run that ended with an input received and not yet applied still holds it: its event is
    // offered, as after a crash.
    if (ended == EndedRun::SummaryOnly && image.summary.ended && !holdsWaitingInputs(db)) {
        image.status = JournalImage::Status::Ended;
        return image;
    }
    if (problem = pageProblem(db); !problem.isEmpty())
        return damaged(problem);
    bool hasAction = false;
    if (problem = readLastAction(db, version, identity, image, hasAction); !problem.isEmpty())
        return damaged(problem);
    if (!hasAction) {
        image.status = JournalImage::Status::Empty;
        return image;
    }
    if (problem = readFields(db, image); !problem.isEmpty())
        return damaged(problem);
    if (problem = readTables(db, version, image); !problem.isEmpty())
        return damaged(problem);
    readHistory(db, image);
    readInbox(db, image);
    db.query("SELECT value FROM journal WHERE key = 'shared'", {}, [&image](const QVariantList &row) {
        image.shared = row.value(0).toByteArray();
        return false;
    });

    // The fields are taken once on a scratch event, so that taking them for real cannot fail.
    core::Event scratchEvent;
    core::ScreenState scratchScreen;
    if (!takeEventFields(scratchEvent, scratchScreen, image.fields, image.clock))
        return damaged(QStringLiteral("The event's details cannot be read"));

    image.status = JournalImage::Status::Complete;
    return image;
}

JournalSummary readSummary(const QString &path)
{
    SqliteDatabase db;
    JournalImage image;
    QString problem;
    qint64 version = 0;
    qint64 identity = 0;
    bool hasAction = false;
    if (!db.open(path, SqliteDatabase::Mode::ReadOnly) || holdsNoTables(db, path, problem) ||
        !readMeta(db, image, version, identity) || !readLastAction(db, version, identity, image, hasAction).isEmpty())
        return {};
    return image.summary;
}

core::RaceClock::Resumption takeJournalImage(core::RunData &run, JournalImage &&image)
{
    core::Event &event = run.event;
    core::RaceClock::Resumption resumption;
    takeEventFields(event, run.screen, image.fields, image.clock, &resumption);
    const auto tables = core::eventTables(event);
    for (int slot = 0; slot < JournalTableCount; ++slot)
        *tables[size_t(slot)] = std::move(image.tables[size_t(slot)]);
    // The journal records the group panel's list by name alone: each line is tied again to its
    // row of the Entered table recorded with it.
    registration::tieGroupSelectionToRows(event, run.screen);
    timing::abandonPendingStart(event, run.screen);
    return resumption;
}

} // namespace journal
