/*
 * Talks to the PostgreSQL database that holds shared events, their stations and their command
 * logs, through the libpq table loaded by libPq(). open() connects with short timeouts and makes
 * or checks the versioned tables. Every query then goes through run(), which sends text or binary
 * parameters and asks for binary results, wrapped in Result for decoding. Writes that must not
 * interleave (making tables, joining, storing commands) run in inTransaction() under an advisory
 * lock, and storing also fires a notice that followers collect with takeNotifications().
 * applicationName() tags each connection with its event and station so that linkedStations() can
 * see who is connected.
 */
#include "LogDatabase.h"

#include "LibPq.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <memory>

namespace share {

const QString LogDatabase::AnotherVersion =
    QStringLiteral("The database holds the tables of another version of the program");

namespace {

// The tables' version: a database made by another one is refused rather than misread.
constexpr int SchemaVersion = 1;
// Advisory lock keys: the first names the lock's purpose, the second (for an event's own locks)
// the event.
constexpr int TablesLock = 0x51f0;
constexpr int EventLock = 0x51f1;
// Microseconds from the epoch to the server's own (2000-01-01), which binary times count from.
constexpr qint64 ServerEpochUs = 946684800LL * 1000000LL;
// The longest name the server keeps for a connection.
constexpr int ApplicationNameBytes = 63;

// Each statement uses "if not exists", so it can run again safely. The unique (event, station,
// number) key on the log is what lets a resent command be stored only once.
const char *const TableStatements[] = {
    "create table if not exists quillfen_events (identity text primary key, title text not null, "
    "date text not null, published_by text not null, "
    "published timestamptz not null default clock_timestamp())",
    "create table if not exists quillfen_stations (event text not null references quillfen_events, "
    "name text not null, index integer not null, unique (event, name), unique (event, index))",
    "create table if not exists quillfen_log (sequence bigserial primary key, "
    "event text not null references quillfen_events, station text not null, number bigint not null, "
    "command bytea not null, stored timestamptz not null default clock_timestamp(), "
    "unique (event, station, number))",
};

QString firstLine(const char *message)
{
    // Keeps only the first line of a libpq message, trimmed, for the operator to read.
    return QString::fromUtf8(message).trimmed().section(QLatin1Char('\n'), 0, 0);
}

QByteArray numberText(qint64 number)
{
    return QByteArray::number(number);
}

// libpq's functions. open() loads the library; every other call comes after it has succeeded.
const LibPq &pq()
{
    QString error; // none once open() has loaded the library
    return *libPq(error);
}

} // namespace

// A query's result, cleared when it goes; false when the query failed.
class LogDatabase::Result
{
public:
    // The deleter is libpq's clear. unique_ptr never calls it on a null pointer, and
    // Result(nullptr) converts to false.
    explicit Result(PGresult *result) : m_result(result, pq().clear) {}
    explicit operator bool() const
    {
        const ExecStatusType status = pq().resultStatus(m_result.get());
        // Success means either a completed command or a row set; every other status, errors
        // included, is false.
        return m_result && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
    }
    int rows() const { return pq().ntuples(m_result.get()); }
    bool brokeUniqueness() const
    {
        const char *state = pq().resultErrorField(m_result.get(), PG_DIAG_SQLSTATE);
        // SQLSTATE 23505 is PostgreSQL's unique-violation code.
        return state && qstrcmp(state, "23505") == 0;
    }
    QByteArray bytes(int row, int column) const
    {
        // The length comes from libpq rather than from a terminator, because binary values may
        // contain zero bytes.
        return QByteArray(pq().getvalue(m_result.get(), row, column), pq().getlength(m_result.get(), row, column));
    }
    QString text(int row, int column) const { return QString::fromUtf8(bytes(row, column)); }
    qint64 number(int row, int column) const
    {
        // Results arrive in binary, so an integer column is eight big-endian bytes. Every column
        // read this way is a bigint in its query, which is why the queries use ::bigint casts.
        return qFromBigEndian<qint64>(pq().getvalue(m_result.get(), row, column));
    }
    QDateTime time(int row, int column) const
    {
        // Binary timestamps count microseconds from the server's epoch. Adding ServerEpochUs and
        // dividing by 1000 gives Unix milliseconds, truncated.
        const qint64 microseconds = number(row, column) + ServerEpochUs;
        return QDateTime::fromMSecsSinceEpoch(microseconds / 1000, Qt::UTC);
    }

private:
    std::unique_ptr<PGresult, decltype(LibPq::clear)> m_result;
};

LogDatabase::~LogDatabase()
{
    close();
}

bool LogDatabase::open(const QString &database, const QString &applicationName, QString &error)
{
    // Any earlier connection is closed first, so a failed open leaves none behind.
    close();
    QString missing;
    if (!libPq(missing)) {
        error = QStringLiteral("The database cannot be reached: ") + missing;
        return false;
    }
    char *parseError = nullptr;
    // The string is parsed only to learn which settings it gives itself.
    PQconninfoOption *given = pq().conninfoParse(database.toUtf8().constData(), &parseError);
    if (!given) {
        error = QStringLiteral("The database's address is not understood: ") + firstLine(parseError);
        pq().freemem(parseError);
        return false;
    }
    // The string's own settings win; these only fill what it leaves out, so that a lost server is
    // noticed within seconds.
    std::vector<std::pair<QByteArray, QByteArray>> settings = {
        {"connect_timeout", "3"},     {"keepalives", "1"},       {"keepalives_idle", "5"},
        {"keepalives_interval", "2"}, {"keepalives_count", "3"}, {"tcp_user_timeout", "10000"}};
    // Only options present in the string have a value, and each of them removes the matching
    // default.
    for (PQconninfoOption *option = given; option->keyword; ++option) {
        if (!option->val)
            continue;
        settings.erase(std::remove_if(settings.begin(), settings.end(),
                                      [&](const auto &setting) { return setting.first == option->keyword; }),
                       settings.end());
    }
    pq().conninfoFree(given);
    // The application name is always added last, whatever the string says.
    settings.emplace_back("application_name", applicationName.toUtf8());

    std::vector<const char *> keywords = {"dbname"};
    const QByteArray databaseBytes = database.toUtf8();
    // keywords and values point into settings and databaseBytes, which must outlive the connect
    // call.
    std::vector<const char *> values = {databaseBytes.constData()};
    for (const auto &[keyword, value] : settings) {
        keywords.push_back(keyword.constData());
        values.push_back(value.constData());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname = 1 makes libpq read the whole string given as dbname as a connection string.
    // The keywords after it override its settings, which is why the defaults it sets itself were
    // removed above.
    m_connection = pq().connectdbParams(keywords.data(), values.data(), 1);
    // A failed attempt still leaves a connection object, which close() finishes.
    if (pq().status(m_connection) != CONNECTION_OK) {
        error = QStringLiteral("The database cannot be reached: ") + firstLine(pq().errorMessage(m_connection));
        close();
        return false;
    }
    // The server's notes ("relation already exists, skipping") are for nobody here.
    pq().setNoticeProcessor(
        m_connection, [](void *, const char *) {}, nullptr);
    // If the table check fails, the connection is closed too, so open() never leaves a
    // half-prepared link behind.
    if (!prepareTables(error)) {
        close();
        return false;
    }
    return true;
}

void LogDatabase::close()
{
    if (m_connection)
        pq().finish(m_connection);
    m_connection = nullptr;
}

int LogDatabase::socket() const
{
    // Returns -1 when closed, the same value libpq uses for no socket.
    return m_connection ? pq().socket(m_connection) : -1;
}

QString LogDatabase::failure() const
{
    // A broken connection and a refused statement get different wording for the operator.
    if (pq().status(m_connection) != CONNECTION_OK)
        return QStringLiteral("The link to the database was lost: ") + firstLine(pq().errorMessage(m_connection));
    return QStringLiteral("The database refused a request: ") + firstLine(pq().errorMessage(m_connection));
}

LogDatabase::Result LogDatabase::run(const char *sql, const std::vector<Parameter> &parameters, QString &error)
{
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    for (const Parameter &parameter : parameters) {
        values.push_back(parameter.value.constData());
        lengths.push_back(int(parameter.value.size()));
        // Binary parameters (the command bytes) go as raw bytes with their lengths, and all others
        // go as text, cast in the SQL where needed. The final 1 asks for every result in binary.
        formats.push_back(parameter.binary ? 1 : 0);
    }
    Result result(pq().execParams(m_connection, sql, int(parameters.size()), nullptr, values.data(), lengths.data(),
                                  formats.data(), 1));
    // error is set only on failure; the Result is returned either way.
    if (!result)
        error = failure();
    return result;
}

bool LogDatabase::runAll(std::initializer_list<const char *> statements, QString &error)
{
    for (const char *statement : statements) {
        // Stops at the first failing statement and keeps its error.
        if (!run(statement, {}, error))
            return false;
    }
    return true;
}

bool LogDatabase::inTransaction(const std::function<bool()> &work, QString &error)
{
    if (!run("begin", {}, error))
        return false;
    // The error from work() is kept, because the rollback's error goes to a throwaway string.
    if (work() && run("commit", {}, error))
        return true;
    QString ignored;
    run("rollback", {}, ignored);
    return false;
}

bool LogDatabase::prepareTables(QString &error)
{
    // Two stations starting at once would make the same tables twice; the lock takes them in turn.
    return inTransaction(
        [&] {
            // The transaction-scoped lock is released at commit or rollback, so two stations
            // starting together make the tables one after the other.
            if (!run("select pg_advisory_xact_lock($1::integer)", {{numberText(TablesLock)}}, error) ||
                !run("create table if not exists quillfen_version (version integer not null)", {}, error))
                return false;
            const Result version = run("select version::bigint from quillfen_version", {}, error);
            if (!version)
                return false;
            // An empty version table means a new database, so the tables are made and the version
            // recorded. One row holding this version passes; anything else is refused.
            if (version.rows() > 0) {
                if (version.rows() == 1 && version.number(0, 0) == SchemaVersion)
                    return true;
                error = AnotherVersion;
                return false;
            }
            for (const char *statement : TableStatements) {
                if (!run(statement, {}, error))
                    return false;
            }
            return bool(run("insert into quillfen_version (version) values ($1::integer)",
                            {{numberText(SchemaVersion)}}, error));
        },
        error);
}

std::optional<std::vector<SharedEvent>> LogDatabase::events(QString &error)
{
    // Events come newest first. The count is a bigint, read as the sixth field.
    const Result result = run("select e.identity, e.title, e.date, e.published_by, e.published, "
                              "(select count(*) from quillfen_log l where l.event = e.identity) "
                              "from quillfen_events e order by e.published desc",
                              {}, error);
    if (!result)
        return std::nullopt;
    std::vector<SharedEvent> events;
    for (int row = 0; row < result.rows(); ++row)
        events.push_back({result.text(row, 0), result.text(row, 1), result.text(row, 2), result.text(row, 3),
                          result.time(row, 4), result.number(row, 5)});
    return events;
}

bool LogDatabase::publish(const QString &station, const SharedEvent &event, const QByteArray &wholeEvent,
                          QString &error)
{
    const QByteArray identity = event.identity.toUtf8();
    const QByteArray publisher = station.toUtf8();
    return inTransaction(
        [&] {
            const Result stored =
                run("insert into quillfen_events (identity, title, date, published_by) values ($1, $2, $3, $4)",
                    {{identity}, {event.title.toUtf8()}, {event.date.toUtf8()}, {publisher}}, error);
            // A duplicate identity gets a plain message, but the insert still counts as failed and
            // the transaction rolls back.
            if (stored.brokeUniqueness())
                error = QStringLiteral("The database holds this event already");
            // The publisher takes index 1 and log number 1, whose command is the whole event, sent
            // as binary.
            return stored &&
                   run("insert into quillfen_stations (event, name, index) values ($1, $2, 1)",
                       {{identity}, {publisher}}, error) &&
                   run("insert into quillfen_log (event, station, number, command) values ($1, $2, 1, $3)",
                       {{identity}, {publisher}, {wholeEvent, true}}, error);
        },
        error);
}

std::optional<int> LogDatabase::join(const QString &event, const QString &station, QString &error)
{
    const QByteArray identity = event.toUtf8();
    std::optional<int> index;
    // The lock is keyed by EventLock and the event's text hash, so joins to the same event run one
    // at a time.
    const bool joined = inTransaction(
        [&] {
            // Two stations joining at once would take the same index; the event's lock takes them in turn.
            if (!run("select pg_advisory_xact_lock($1::integer, hashtext($2))", {{numberText(EventLock)}, {identity}},
                     error))
                return false;
            const Result known = run("select 1 from quillfen_events where identity = $1", {{identity}}, error);
            if (!known)
                return false;
            // An event missing from the table gives a message and a rollback.
            if (known.rows() == 0) {
                error = QStringLiteral("The database does not hold this event any more");
                return false;
            }
            // A new name gets one more than the event's highest index, or 1 for the first station.
            // A name already there hits the conflict and keeps its row. With stations 1 and 2
            // present, a new station gets 3, and a returning station 2 stays 2.
            const Result taken = run("insert into quillfen_stations (event, name, index) "
                                     "select $1, $2, coalesce(max(index), 0) + 1 from quillfen_stations "
                                     "where event = $1 on conflict (event, name) do nothing",
                                     {{identity}, {station.toUtf8()}}, error);
            // Result(nullptr) converts to false, so a failed insert skips the lookup and fails
            // below with the insert's error.
            const Result found = taken
                                     ? run("select index::bigint from quillfen_stations where event = $1 and name = $2",
                                           {{identity}, {station.toUtf8()}}, error)
                                     : Result(nullptr);
            if (!found)
                return false;
            if (found.rows() != 1) {
                error = QStringLiteral("The database did not take the station into the event");
                return false;
            }
            // The index is cast to bigint in the query so that number() reads eight bytes.
            index = int(found.number(0, 0));
            return true;
        },
        error);
    // index is set only inside a transaction that committed.
    return joined ? index : std::nullopt;
}

bool LogDatabase::store(const QString &event, const QString &station, const std::deque<OutgoingCommand> &commands,
                        QString &error)
{
    const QByteArray identity = event.toUtf8();
    const QByteArray sender = station.toUtf8();
    return inTransaction(
        [&] {
            // The event's log takes one transaction at a time, so that its sequence numbers become
            // visible in their order and a follower reading "after the last" never passes one by.
            if (!run("select pg_advisory_xact_lock($1::integer, hashtext($2))", {{numberText(EventLock)}, {identity}},
                     error))
                return false;
            // Every queued command is inserted. One already stored under the same event, station
            // and number is skipped, so resending is harmless.
            for (const OutgoingCommand &command : commands) {
                if (!run("insert into quillfen_log (event, station, number, command) values ($1, $2, $3::bigint, $4) "
                         "on conflict do nothing",
                         {{identity}, {sender}, {numberText(command.number)}, {command.command, true}}, error))
                    return false;
            }
            // PostgreSQL delivers the notice only when the transaction commits, so listeners are
            // woken after the rows are visible.
            return bool(run("select pg_notify('quillfen_log', $1)", {{identity}}, error));
        },
        error);
}

std::optional<LogEntries> LogDatabase::entriesAfter(const QString &event, qint64 sequence, QString &error)
{
    // Rows come in sequence order, starting just after the given sequence. A bigserial starts at
    // 1, so a follower starting from 0 reads the whole log.
    const Result result = run("select sequence, station, number, command, stored from quillfen_log "
                              "where event = $1 and sequence > $2::bigint order by sequence",
                              {{event.toUtf8()}, {numberText(sequence)}}, error);
    if (!result)
        return std::nullopt;
    LogEntries entries;
    for (int row = 0; row < result.rows(); ++row)
        entries.push_back({result.number(row, 0), result.text(row, 1), result.number(row, 2), result.bytes(row, 3),
                           result.time(row, 4)});
    return entries;
}

std::optional<QStringList> LogDatabase::linkedStations(const QString &event, QString &error)
{
    // The prefix is the application name with an empty station: "quillfen:", twelve hex characters
    // of the event's hash, then ":".
    const QByteArray prefix = applicationName(event, {});
    // Connected stations are found from the application names of sessions on the server that start
    // with this event's prefix.
    const Result connected = run("select distinct application_name from pg_stat_activity "
                                 "where left(application_name, length($1)) = $1",
                                 {{prefix}}, error);
    // The station table is read only if the first query worked; otherwise Result(nullptr) fails
    // the check below.
    const Result known =
        connected ? run("select name from quillfen_stations where event = $1 order by index", {{event.toUtf8()}}, error)
                  : Result(nullptr);
    if (!known)
        return std::nullopt;
    QList<QByteArray> names;
    for (int row = 0; row < connected.rows(); ++row)
        names.append(connected.bytes(row, 0));
    QStringList stations;
    // A name cut short on the server is matched through the name the station itself would give.
    for (int row = 0; row < known.rows(); ++row) {
        const QString station = known.text(row, 0);
        // Registered stations come first, in index order, each listed once. removeAll also takes
        // their matching names out of the connected list.
        if (names.removeAll(applicationName(event, station)) > 0)
            stations.append(station);
    }
    // Names left over belong to stations that are connected but not in the table. They are listed
    // after the registered ones, with the prefix cut off.
    for (const QByteArray &name : std::as_const(names))
        stations.append(QString::fromUtf8(name.mid(prefix.size())));
    return stations;
}

bool LogDatabase::listen(QString &error)
{
    // LISTEN lasts only for the session, so it is repeated on each new connection.
    return bool(run("listen quillfen_log", {}, error));
}

bool LogDatabase::wake(const QString &event, QString &error)
{
    // Sends a notice for the event to every listener, including this connection once it listens.
    return bool(run("select pg_notify('quillfen_log', $1)", {{event.toUtf8()}}, error));
}

bool LogDatabase::takeNotifications(QStringList &events, QString &error)
{
    // consumeInput reads whatever has reached the socket without waiting. A false result or a bad
    // status means the link is gone.
    if (!pq().consumeInput(m_connection) || pq().status(m_connection) != CONNECTION_OK) {
        error = QStringLiteral("The link to the database was lost: ") + firstLine(pq().errorMessage(m_connection));
        return false;
    }
    while (PGnotify *notification = pq().notifies(m_connection)) {
        // The notice's payload is the event identity passed to pg_notify. Each notice is freed
        // after its payload is copied.
        events.append(QString::fromUtf8(notification->extra));
        pq().freemem(notification);
    }
    return true;
}

std::optional<qint64> LogDatabase::serverClockMs(QString &error)
{
    const Result result = run("select clock_timestamp()", {}, error);
    if (!result || result.rows() != 1)
        return std::nullopt;
    // Microseconds from the server's epoch become Unix milliseconds.
    return (result.number(0, 0) + ServerEpochUs) / 1000;
}

QByteArray LogDatabase::applicationName(const QString &event, const QString &station)
{
    // The prefix is 22 bytes (9 + 12 + 1), which leaves 41 bytes for the station name within the
    // server's 63-byte limit.
    QByteArray name =
        "quillfen:" + QCryptographicHash::hash(event.toUtf8(), QCryptographicHash::Sha256).toHex().left(12) + ':' +
        station.toUtf8();
    if (name.size() <= ApplicationNameBytes)
        return name;
    // Cut at a character's start, never inside one.
    int end = ApplicationNameBytes;
    // UTF-8 continuation bytes have the form 10xxxxxx, and stepping back over them puts the cut
    // before a character's first byte, so the name stays valid UTF-8. Example: a two-byte
    // character at bytes 62 and 63 makes end 62, and the result keeps bytes 0 to 61.
    while (end > 0 && (uchar(name.at(end)) & 0xC0) == 0x80)
        --end;
    return name.left(end);
}

} // namespace share
