#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace journal {

// A thin owner of one SQLite connection: opening, plain statements, statements with bound
// values, and rows read back. Every failure leaves SQLite's message in error().
class SqliteDatabase
{
public:
    enum class Mode { ReadOnly, ReadWriteCreate };

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    bool open(const QString &path, Mode mode);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString &error() const { return m_error; }
    // SQLite's primary result code of the last failure: SQLITE_FULL, SQLITE_READONLY, ...
    int errorCode() const { return m_errorCode; }

    // One or more statements without values.
    bool exec(const char *sql);
    // One statement with values bound to its "?" in order: qint64, QString, QByteArray or null.
    // The statement's text must outlive the connection (a literal).
    bool run(const char *sql, std::initializer_list<QVariant> values);
    bool run(const char *sql, const QVariantList &values);
    // One query; each row's columns are handed to the visitor, which returns false to stop.
    // Integers come back as qint64, texts as QString, blobs as QByteArray.
    bool query(const char *sql, std::initializer_list<QVariant> values,
               const std::function<bool(const QVariantList &)> &row);

private:
    sqlite3_stmt *prepare(const char *sql, const QVariant *values, qsizetype count);
    bool step(sqlite3_stmt *statement, const std::function<bool(const QVariantList &)> &row);
    bool fail();

    sqlite3 *m_db = nullptr;
    // Statements are prepared once per connection and kept by their text, which is always a
    // literal: an action writing thousands of rows binds and runs, it does not parse again.
    std::unordered_map<const char *, sqlite3_stmt *> m_statements;
    QString m_error;
    int m_errorCode = 0;
};

} // namespace journal
