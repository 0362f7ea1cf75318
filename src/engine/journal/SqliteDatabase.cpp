/*
 * Wraps one SQLite connection: statements are prepared once per text pointer and reused after a
 * reset, values are bound by their QVariant type, and result rows come back as QVariant columns to
 * a visitor. Each failing path goes through fail(), which records the message and primary code and
 * returns false, so callers can end with "|| fail()". close() finalizes the cached statements
 * before the connection, and open() calls it first, so a reopened connection starts with an empty
 * cache.
 */
#include "SqliteDatabase.h"

#include <QFile>

#include <sqlite3.h>

namespace journal {

SqliteDatabase::~SqliteDatabase()
{
    close();
}

bool SqliteDatabase::open(const QString &path, Mode mode)
{
    close();
    // A connection is used by one thread only, so SQLite's own locking of it would be wasted.
    const int flags = SQLITE_OPEN_NOMUTEX |
                      (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        // fail() runs before close() because SQLite hands back a handle carrying the message even
        // when opening fails.
        fail();
        close();
        return false;
    }
    return true;
}

void SqliteDatabase::close()
{
    // Statements are finalized before the connection so that none of them keeps it from closing.
    for (const auto &[sql, statement] : m_statements)
        sqlite3_finalize(statement);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool SqliteDatabase::fail()
{
    m_error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("The database is not open");
    // The mask takes the primary result code out of an extended one; with no connection the code
    // is SQLITE_MISUSE.
    m_errorCode = m_db ? sqlite3_errcode(m_db) & 0xff : SQLITE_MISUSE;
    return false;
}

bool SqliteDatabase::exec(const char *sql)
{
    if (!m_db)
        return fail();
    // sqlite3_exec runs each statement in the text in turn and stops at the first error.
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK || fail();
}

sqlite3_stmt *SqliteDatabase::prepare(const char *sql, const QVariant *values, qsizetype count)
{
    if (!m_db) {
        fail();
        return nullptr;
    }
    // The cache is keyed by the pointer, not the text, so equal literals at different addresses
    // get separate statements. operator[] inserts an empty entry, which is erased again if
    // preparing fails.
    sqlite3_stmt *&statement = m_statements[sql];
    if (statement) {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    } else if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        fail();
        sqlite3_finalize(statement);
        m_statements.erase(sql);
        return nullptr;
    }
    // SQLite numbers parameters from 1, so values[index - 1] goes to parameter index.
    for (int index = 1; index <= count; ++index) {
        const QVariant &value = values[index - 1];
        int result = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::QString: {
            const QByteArray text = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, as text is a local that ends with this
            // case.
            result = sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            result = sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::UnknownType:
            result = sqlite3_bind_null(statement, index);
            break;
        default:
            // Any other type, a bool or a double included, is bound as the integer toLongLong()
            // gives.
            result = sqlite3_bind_int64(statement, index, value.toLongLong());
        }
        if (result != SQLITE_OK) {
            fail();
            // The values bound so far stay until the statement's next use clears them.
            sqlite3_reset(statement);
            return nullptr;
        }
    }
    return statement;
}

bool SqliteDatabase::run(const char *sql, std::initializer_list<QVariant> values)
{
    return query(sql, values, [](const QVariantList &) { return true; });
}

bool SqliteDatabase::run(const char *sql, const QVariantList &values)
{
    sqlite3_stmt *statement = prepare(sql, values.constData(), values.size());
    // The list form prepares and steps directly, since query() takes only an initializer list.
    return statement && step(statement, [](const QVariantList &) { return true; });
}

bool SqliteDatabase::query(const char *sql, std::initializer_list<QVariant> values,
                           const std::function<bool(const QVariantList &)> &row)
{
    sqlite3_stmt *statement = prepare(sql, values.begin(), qsizetype(values.size()));
    return statement && step(statement, row);
}

bool SqliteDatabase::step(sqlite3_stmt *statement, const std::function<bool(const QVariantList &)> &row)
{
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        QVariantList columns;
        const int count = sqlite3_column_count(statement);
        for (int column = 0; column < count; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                columns.append(qint64(sqlite3_column_int64(statement, column)));
                break;
            case SQLITE_TEXT:
                // The length is read after the text so it is the length of that UTF-8 text.
                columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                                 sqlite3_column_bytes(statement, column)));
                break;
            case SQLITE_BLOB: {
                const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
                columns.append(QByteArray(data, sqlite3_column_bytes(statement, column)));
                break;
            }
            default:
                // NULL and floating-point columns both come back as an invalid QVariant.
                columns.append(QVariant());
            }
        }
        if (!row(columns)) {
            // A visitor stopping early counts as success.
            result = SQLITE_DONE;
            break;
        }
    }
    const bool ok = result == SQLITE_DONE;
    if (!ok)
        fail();
    // A statement left open would hold its read transaction.
    sqlite3_reset(statement);
    return ok;
}

} // namespace journal
