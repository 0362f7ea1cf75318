#include "EventJournal.h"

#include "EventFields.h"
#include "engine/core/ScreenState.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace journal {

namespace {

// Made again in the same file after a failed attempt (a full disk), so nothing in it may fail on
// a file that holds it already.
const char *const schema =
    "BEGIN;"
    "CREATE TABLE IF NOT EXISTS journal(key TEXT PRIMARY KEY, value);"
    "CREATE TABLE IF NOT EXISTS action(id INTEGER PRIMARY KEY CHECK (id = 1), number INTEGER NOT NULL,"
    " at TEXT NOT NULL, elapsed INTEGER NOT NULL, event TEXT NOT NULL,"
    " entered INTEGER NOT NULL, started INTEGER NOT NULL, finished INTEGER NOT NULL,"
    " monotonic INTEGER NOT NULL, boot TEXT NOT NULL, journal INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS tables(slot INTEGER PRIMARY KEY, settings BLOB NOT NULL,"
    " chunks BLOB NOT NULL, checksum INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS chunks(key INTEGER PRIMARY KEY, stamps BLOB NOT NULL, checksum INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS rowblocks(key INTEGER PRIMARY KEY, data BLOB NOT NULL, checksum INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS fields(id INTEGER PRIMARY KEY CHECK (id = 1), data BLOB NOT NULL,"
    " checksum INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS history(line INTEGER PRIMARY KEY, data BLOB NOT NULL, checksum INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS inbox(number INTEGER PRIMARY KEY, kind TEXT NOT NULL, time TEXT NOT NULL,"
    " source TEXT NOT NULL, applied INTEGER NOT NULL, checksum INTEGER NOT NULL, command BLOB NOT NULL DEFAULT x'');"
    "INSERT OR IGNORE INTO journal VALUES('format', 'Quillfen event journal');"
    "INSERT OR IGNORE INTO journal VALUES('version', 5);"
    "INSERT OR IGNORE INTO journal VALUES('ended', 0);";

std::vector<quint64> layoutOf(const core::Grid &table)
{
    std::vector<quint64> layout(size_t(table.rowCount()));
    for (int row = 0; row < table.rowCount(); ++row)
        layout[size_t(row)] = table.rowStamp(row);
    return layout;
}

// Where two layouts differ: the first place from the top where they do, and where each one's rows
// stop differing from the bottom. Most actions change a table in one place.
struct Differing
{
    size_t first;
    size_t endA;
    size_t endB;
};

Differing differing(const std::vector<quint64> &layoutA, const std::vector<quint64> &layoutB)
{
    const auto [firstA, firstB] = std::mismatch(layoutA.begin(), layoutA.end(), layoutB.begin(), layoutB.end());
    const auto [lastA, lastB] = std::mismatch(layoutA.rbegin(), std::make_reverse_iterator(firstA), layoutB.rbegin(),
                                              std::make_reverse_iterator(firstB));
    return {size_t(firstA - layoutA.begin()), size_t(lastA.base() - layoutA.begin()),
            size_t(lastB.base() - layoutB.begin())};
}

// A statement over many rows at a time: SQLite's work for each statement, rather than for each
// row, was most of the cost of an action that moves thousands of rows.
struct BatchedStatement
{
    const char *one;   // the statement for one row
    const char *batch; // the same for RowsPerBatch rows
    int valuesPerRow;
};

constexpr int RowsPerBatch = 64;

QByteArray repeated(const char *part, const char *separator, int times)
{
    QByteArray text;
    for (int i = 0; i < times; ++i)
        text += (i ? separator : "") + QByteArray(part);
    return text;
}

// The statements that write and drop the records of a table of records (a key, the bytes and
// their checksum): the rows, and the chunks of the tables' layouts.
class RecordStatements
{
public:
    RecordStatements(const QByteArray &table, const QByteArray &key)
        : m_insertOne("INSERT OR REPLACE INTO " + table + " VALUES(?, ?, ?)"),
          m_insertBatch("INSERT OR REPLACE INTO " + table + " VALUES" + repeated("(?, ?, ?)", ", ", RowsPerBatch)),
          m_deleteOne("DELETE FROM " + table + " WHERE " + key + " = ?"),
          m_deleteBatch("DELETE FROM " + table + " WHERE " + key + " IN (" + repeated("?", ", ", RowsPerBatch) + ")")
    {}
    BatchedStatement insert() const { return {m_insertOne.constData(), m_insertBatch.constData(), 3}; }
    BatchedStatement remove() const { return {m_deleteOne.constData(), m_deleteBatch.constData(), 1}; }

private:
    QByteArray m_insertOne;
    QByteArray m_insertBatch;
    QByteArray m_deleteOne;
    QByteArray m_deleteBatch;
};

// The statements' texts outlive every connection, which keeps them prepared by their address.
const RecordStatements rowBlockRecords("rowblocks", "key");
const RecordStatements chunkRecords("chunks", "key");

// Runs the statement over the values, a row's values after another's: whole batches first, then
// the rest a row at a time. False at the first statement that fails.
bool runInBatches(SqliteDatabase &db, const BatchedStatement &statement, const QVariantList &values)
{
    const qsizetype batchSize = qsizetype(RowsPerBatch) * statement.valuesPerRow;
    qsizetype at = 0;
    for (; at + batchSize <= values.size(); at += batchSize)
        if (!db.run(statement.batch, values.mid(at, batchSize)))
            return false;
    for (; at < values.size(); at += statement.valuesPerRow)
        if (!db.run(statement.one, values.mid(at, statement.valuesPerRow)))
            return false;
    return true;
}

// Each block of rows new in the change as its key, bytes and checksum.
QVariantList newBlockValues(const RowBlockStore::Change &change)
{
    QVariantList values;
    for (const RowBlockStore::Change::NewBlock &block : change.added)
        values << qint64(block.key) << block.bytes << blockChecksum(block.bytes);
    return values;
}

// Each chunk new in the change as its key, bytes and checksum.
QVariantList newChunkValues(const ChunkStore::Change &change)
{
    QVariantList values;
    for (const auto &[key, stamps] : change.added) {
        const QByteArray bytes = stampBytes(stamps);
        values << qint64(key) << bytes << recordChecksum(bytes);
    }
    return values;
}

QVariantList keyValues(const std::vector<quint64> &keys)
{
    QVariantList values;
    for (quint64 key : keys)
        values << qint64(key);
    return values;
}

// The transaction of one action; rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(SqliteDatabase &db) : m_db(db), m_open(db.exec("BEGIN IMMEDIATE")) {}
    ~Transaction()
    {
        if (m_open)
            m_db.exec("ROLLBACK");
    }
    bool isOpen() const { return m_open; }
    bool commit()
    {
        m_open = !m_db.exec("COMMIT");
        return !m_open;
    }
    // Rolls back at once, while the connection is still open.
    void rollBack()
    {
        if (m_open)
            m_db.exec("ROLLBACK");
        m_open = false;
    }

private:
    SqliteDatabase &m_db;
    bool m_open;
};

} // namespace

EventJournal::EventJournal(QString folder, QDateTime runStarted, QString origin)
    : m_folder(std::move(folder)), m_runStarted(std::move(runStarted)), m_origin(std::move(origin)),
      m_identity(qint64(QRandomGenerator::system()->generate64() >> 1))
{}

bool EventJournal::open(const QString &path, QString &error)
{
    // A killed program loses nothing it handed to the system: only a power cut needs the waits
    // for the disk, at each commit and at each move of the log into the database file.
    const char *pragmas = m_durability == Durability::SurvivesPowerCut
                              ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                              : "PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF;";
    if (!m_db.open(path, SqliteDatabase::Mode::ReadWriteCreate) || !m_db.exec(pragmas)) {
        error = JournalFiles::problem(m_folder, m_db);
        m_db.close();
        return false;
    }
    m_path = path;
    return true;
}

QString EventJournal::freshPath(const QString &fileRoot) const
{
    const QString name = JournalFiles::fileName(fileRoot, m_runStarted);
    QString path = QDir(m_folder).filePath(name);
    for (int again = 2; QFileInfo::exists(path); ++again)
        path = QDir(m_folder).filePath(name.chopped(JournalFiles::extension.size()) + QStringLiteral(" %1").arg(again) +
                                       JournalFiles::extension);
    return path;
}

bool EventJournal::setUp(const QString &fileRoot, QString &error)
{
    if (!QDir().mkpath(m_folder)) {
        error = JournalFiles::folderProblem(m_folder);
        return false;
    }
    // A journal is given its name once: an attempt that failed is made again in the same file,
    // so that a full disk does not leave a new empty file behind at every try.
    if (m_path.isEmpty()) {
        m_followedRoot.clear();
        m_path = freshPath(fileRoot);
    }
    if (!open(m_path, error))
        return false;
    if (!m_db.exec(schema) || !m_db.run("INSERT OR IGNORE INTO journal VALUES('origin', ?)", {m_origin}) ||
        !m_db.run("INSERT OR IGNORE INTO journal VALUES('identity', ?)", {m_identity}) || !m_db.exec("COMMIT")) {
        error = JournalFiles::problem(m_folder, m_db);
        m_db.exec("ROLLBACK");
        m_db.close();
        return false;
    }
    // The event is written whole into a journal set up anew.
    m_tables = {};
    m_rowUses.clear();
    m_rowBlocks.clear();
    m_chunks.clear();
    m_fields.clear();
    m_rewriteAll = true;
    return true;
}

bool EventJournal::follow(const QString &fileRoot, QString &error)
{
    // Nearly every record finds the root its name was last seen to match: nothing to work out.
    if (fileRoot.isEmpty() || fileRoot == m_followedRoot)
        return true;
    const QString wanted = QDir(m_folder).filePath(JournalFiles::fileName(fileRoot, m_runStarted));
    if (QFileInfo(wanted).fileName() == QFileInfo(m_path).fileName()) {
        m_followedRoot = fileRoot;
        return true;
    }
    // A file of that name is in the way: the move would be refused, so the journal stays open
    // under its present name and the next record looks again.
    if (QFileInfo::exists(wanted))
        return true;
    const QString current = m_path;
    m_db.close();
    // A journal that cannot be renamed goes on under its first name. One that cannot be opened
    // again is set up again, in the same file, at the next record.
    QString renameError;
    m_path = JournalFiles::move(current, wanted, renameError) ? wanted : current;
    return open(m_path, error);
}

bool EventJournal::record(const core::Event &event, const core::ScreenState &screen, const QDateTime &now,
                          QString &error, const HistoryLines &history, const std::vector<qint64> &appliedInputs)
{
    if (!m_db.isOpen() && !setUp(event.fileRoot, error))
        return false;
    if (!write(event, screen, now, error, history, appliedInputs))
        return false;
    return follow(event.fileRoot, error);
}

bool EventJournal::Changes::rewritesAny() const
{
    return std::any_of(tables.begin(), tables.end(), [](const TableChange &change) { return change.rewrite; });
}

EventJournal::Changes EventJournal::changesIn(const core::Event &event) const
{
    Changes changes;
    const auto tables = core::eventTables(event);
    for (int slot = 0; slot < JournalTableCount; ++slot) {
        const core::Grid &table = *tables[size_t(slot)];
        const TableState &kept = m_tables[size_t(slot)];
        if (kept.written && kept.stamp == table.stamp())
            continue;
        TableChange change{slot, {table.stamp(), table.settingsBytes(), layoutOf(table), kept.chunks, true}, true};
        const bool layoutChanged = !kept.written || change.next.layout != kept.layout;
        change.rewrite = layoutChanged || change.next.settings != kept.settings;
        if (layoutChanged) {
            change.next.chunks = m_chunks.keysFor(change.next.layout, kept.chunks, changes.chunks);
            // A row counted in and out (moved within the table, or from one table to another)
            // changes no row record.
            const Differing differs = differing(change.next.layout, kept.layout);
            changes.useChange.reserve(changes.useChange.size() + (differs.endA - differs.first) +
                                      (differs.endB - differs.first));
            for (size_t row = differs.first; row < differs.endA; ++row) {
                const quint64 stamp = change.next.layout[row];
                ++changes.useChange[stamp];
                changes.comingIn.push_back({stamp, slot, int(row)});
            }
            for (size_t row = differs.first; row < differs.endB; ++row)
                --changes.useChange[kept.layout[row]];
        }
        changes.tables.push_back(std::move(change));
    }
    placeRows(event, changes);
    return changes;
}

// The row records the change takes into use and out of use: those a block still holds are used
// again there, the others are written in new blocks, with the bytes of their rows.
void EventJournal::placeRows(const core::Event &event, Changes &changes) const
{
    std::vector<quint64> usedAgain;
    std::vector<quint64> unused;
    QHash<quint64, bool> toWrite; // whether the row's bytes are made already
    for (const auto [stamp, change] : changes.useChange.asKeyValueRange()) {
        const int before = m_rowUses.value(stamp, 0);
        if (before == 0 && change > 0) {
            if (m_rowBlocks.holds(stamp))
                usedAgain.push_back(stamp);
            else
                toWrite.insert(stamp, false);
        } else if (before > 0 && before + change <= 0) {
            unused.push_back(stamp);
        }
    }
    const auto tables = core::eventTables(event);
    for (const RowAt &at : changes.comingIn) {
        const auto row = toWrite.find(at.stamp);
        if (row == toWrite.end() || row.value())
            continue;
        row.value() = true;
        changes.rows.newRows.emplace_back(at.stamp, tables[size_t(at.slot)]->rowBytes(at.row));
    }
    m_rowBlocks.place(changes.rows, usedAgain, unused);
}

// The records of one action, inside the caller's transaction: the row records whose uses rose
// from none or fell to none, the same of the layouts' chunks, the tables written again, the
// fields when they changed, and the action itself. False at the first statement that fails.
bool EventJournal::writeRecords(const core::Event &event, const Changes &changes, const QByteArray &fields,
                                bool fieldsChanged, const HistoryLines &history,
                                const std::vector<qint64> &appliedInputs, const QDateTime &now)
{
    bool ok = true;
    for (qint64 input : appliedInputs)
        ok = ok && m_db.run("UPDATE inbox SET applied = 1 WHERE number = ?", {input});
    // A journal set up anew may hold an earlier state of this run: it is replaced whole.
    if (m_rewriteAll)
        ok = m_db.exec("DELETE FROM rowblocks; DELETE FROM chunks; DELETE FROM tables; DELETE FROM history;");
    if (m_historyLength)
        ok = ok && m_db.run("DELETE FROM history WHERE line >= ?", {*m_historyLength});
    for (const auto &[line, bytes] : history)
        ok = ok && m_db.run("INSERT OR REPLACE INTO history VALUES(?, ?, ?)", {line, bytes, recordChecksum(bytes)});
    if (m_shared != m_sharedWritten || (m_rewriteAll && !m_shared.isEmpty()))
        ok = ok && m_db.run("INSERT OR REPLACE INTO journal VALUES('shared', ?)", {m_shared});
    ok = ok && runInBatches(m_db, rowBlockRecords.insert(), newBlockValues(changes.rows)) &&
         runInBatches(m_db, rowBlockRecords.remove(), keyValues(changes.rows.dropped)) &&
         runInBatches(m_db, chunkRecords.insert(), newChunkValues(changes.chunks)) &&
         runInBatches(m_db, chunkRecords.remove(), keyValues(m_chunks.dropped(changes.chunks)));
    for (const TableChange &change : changes.tables) {
        if (!ok || !change.rewrite)
            continue;
        const QByteArray chunks = stampBytes(change.next.chunks);
        ok = m_db.run("INSERT OR REPLACE INTO tables VALUES(?, ?, ?, ?)",
                      {change.slot, change.next.settings, chunks, recordChecksum(change.next.settings + chunks)});
    }
    if (ok && fieldsChanged)
        ok = m_db.run("INSERT OR REPLACE INTO fields VALUES(1, ?, ?)", {fields, recordChecksum(fields)});
    const core::RaceClock::Reading clock = event.clock.reading();
    return ok && m_db.run("INSERT OR REPLACE INTO action VALUES(1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                          {m_actions + 1, now.toString(Qt::ISODateWithMs), clock.elapsedMs, event.details.eventName,
                           event.counters.registered, event.counters.started, event.counters.finished,
                           clock.monotonicMs, clock.boot, m_identity});
}

// After a record has been committed: what the file now holds.
void EventJournal::keepWritten(Changes &changes, const QByteArray &fields)
{
    m_rewriteAll = false;
    ++m_actions;
    m_sharedWritten = m_shared;
    m_historyLength.reset();
    m_fields = fields;
    for (const auto [stamp, change] : changes.useChange.asKeyValueRange()) {
        if (change == 0)
            continue;
        int &uses = m_rowUses[stamp];
        uses += change;
        if (uses <= 0)
            m_rowUses.remove(stamp);
    }
    m_rowBlocks.keep(std::move(changes.rows));
    m_chunks.keep(std::move(changes.chunks));
}

bool EventJournal::write(const core::Event &event, const core::ScreenState &screen, const QDateTime &now,
                         QString &error, const HistoryLines &history, const std::vector<qint64> &appliedInputs)
{
    Changes changes = changesIn(event);
    const QByteArray fields = eventFieldsBytes(event, screen);
    const bool fieldsChanged = fields != m_fields;
    if (fieldsChanged || changes.rewritesAny() || !history.empty() || !appliedInputs.empty() ||
        m_shared != m_sharedWritten || m_historyLength) {
        Transaction transaction(m_db);
        if (!transaction.isOpen() ||
            !writeRecords(event, changes, fields, fieldsChanged, history, appliedInputs, now) ||
            !transaction.commit()) {
            error = JournalFiles::problem(m_folder, m_db);
            // A connection that failed half-way is set up again, in the same file, at the next record.
            transaction.rollBack();
            m_db.close();
            return false;
        }
        // The database file itself holds every action, not only the log beside it: a journal
        // copied without its log, or found beside a log of another run, is never an older event
        // that reads as whole.
        m_db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        keepWritten(changes, fields);
    }
    for (TableChange &change : changes.tables)
        m_tables[size_t(change.slot)] = std::move(change.next);
    return true;
}

std::optional<qint64> EventJournal::receive(const Input &input, QString &error)
{
    if (!m_db.isOpen()) {
        error = QStringLiteral("The journal is not set up");
        return std::nullopt;
    }
    qint64 number = 0;
    Transaction transaction(m_db);
    const bool written =
        transaction.isOpen() &&
        m_db.query("SELECT coalesce(max(number), 0) + 1 FROM inbox", {},
                   [&number](const QVariantList &row) {
                       number = row.value(0).toLongLong();
                       return false;
                   }) &&
        m_db.run("INSERT INTO inbox VALUES(?, ?, ?, ?, 0, ?, ?)",
                 {number, input.kind, input.time, input.source, recordChecksum(inputBytes(input)), input.command}) &&
        transaction.commit();
    if (!written) {
        error = JournalFiles::problem(m_folder, m_db);
        // Set up again, in the same file, at the next record, as after a failed action.
        transaction.rollBack();
        m_db.close();
        return std::nullopt;
    }
    m_db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return number;
}

void EventJournal::end()
{
    if (!m_db.isOpen())
        return;
    m_db.run("UPDATE journal SET value = 1 WHERE key = 'ended'", {});
    // A journal that has ended is one plain file again.
    m_db.exec("PRAGMA journal_mode=DELETE");
    m_db.close();
}

} // namespace journal
