/*
 * Finds the newest installed PostgreSQL, creates a cluster in a temporary folder with initdb and
 * starts it with pg_ctl, recording the first failure in m_problem and stopping there. Server tools
 * go through runServerTool, which switches to the postgres user with runuser when running as root.
 * psql runs as the calling user through sql(), on which the query helpers build. The constructor's
 * steps must keep their order: the folder belongs to postgres before initdb writes there, and the
 * server starts only after initdb has succeeded.
 */
#include "PrivatePostgres.h"

#include <QCollator>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

#include <algorithm>

namespace {

// The socket's name in the folder; nothing else can take it there.
const QString Port = QStringLiteral("5432");
const QString Superuser = QStringLiteral("quillfen");
const QString Installed = QStringLiteral("/usr/lib/postgresql");
// Milliseconds each server tool or psql run may take before it counts as failed.
constexpr int ToolWaitMs = 60000;

// The bin folder of the newest PostgreSQL installed, or nothing.
QString newestBinaries()
{
    // Folders are named by version; numeric collation sorts 9 before 16, which a plain string sort
    // would not.
    QStringList versions = QDir(Installed).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    // Walks from the newest down and skips any version folder that lacks initdb or pg_ctl.
    for (auto version = versions.crbegin(); version != versions.crend(); ++version) {
        const QString binaries = Installed + QLatin1Char('/') + *version + QStringLiteral("/bin");
        if (QFile::exists(binaries + QStringLiteral("/initdb")) && QFile::exists(binaries + QStringLiteral("/pg_ctl")))
            return binaries;
    }
    return {};
}

bool asRoot()
{
    return geteuid() == 0;
}

} // namespace

PrivatePostgres::PrivatePostgres() : m_binaries(newestBinaries())
{
    if (m_binaries.isEmpty()) {
        m_problem = QStringLiteral("PostgreSQL is not installed: no initdb under %1 (scripts/install-deps.sh "
                                   "installs the postgresql package)")
                        .arg(Installed);
        return;
    }
    if (!m_folder.isValid()) {
        m_problem = QStringLiteral("no temporary folder: ") + m_folder.errorString();
        return;
    }
    // As root, the folder is handed to the postgres user, under whom the server tools then run.
    if (asRoot() &&
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), m_folder.path()}) != 0) {
        m_problem = QStringLiteral("the postgres user cannot be given ") + m_folder.path();
        return;
    }
    // trust lets the superuser in without a password, and --no-sync skips flushing the new cluster
    // to disk.
    if (!runServerTool(QStringLiteral("initdb"),
                       {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")), QStringLiteral("-A"),
                        QStringLiteral("trust"), QStringLiteral("-U"), Superuser, QStringLiteral("--no-sync")}))
        return;
    start();
}

PrivatePostgres::~PrivatePostgres()
{
    if (m_started)
        stop();
}

QString PrivatePostgres::connection(const QString &database) const
{
    // A host that names a folder makes libpq use the Unix socket there; the port picks the
    // socket's name within it.
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=%4").arg(m_folder.path(), Port, Superuser, database);
}

QString PrivatePostgres::newDatabase(const QString &name)
{
    // The name is put into the SQL unquoted, so it must be a plain identifier. psql only warns
    // when it fails.
    sql(QStringLiteral("create database ") + name);
    return connection(name);
}

bool PrivatePostgres::start()
{
    // -w waits until the server accepts connections. The -o options put the socket in the folder,
    // turn off TCP with an empty listen_addresses and turn off fsync.
    m_started =
        runServerTool(QStringLiteral("pg_ctl"),
                      {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")), QStringLiteral("-l"),
                       m_folder.filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("-o"),
                       QStringLiteral("-k %1 -c listen_addresses='' -p %2 -c fsync=off").arg(m_folder.path(), Port),
                       QStringLiteral("start")});
    return m_started;
}

bool PrivatePostgres::stop()
{
    // Cleared before the attempt, so the destructor does not try to stop the server again even
    // when this stop fails.
    m_started = false;
    return runServerTool(QStringLiteral("pg_ctl"),
                         {QStringLiteral("-D"), m_folder.filePath(QStringLiteral("data")), QStringLiteral("-m"),
                          QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
}

bool PrivatePostgres::runServerTool(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    // Merged so that whatever a tool prints on either channel ends up in m_problem.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // Anywhere the postgres user may stand.
    process.setWorkingDirectory(m_folder.path());
    const QString program = m_binaries + QLatin1Char('/') + tool;
    if (asRoot())
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                          arguments);
    else
        process.start(program, arguments);
    if (process.waitForFinished(ToolWaitMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return true;
    // The tool's output is followed by QProcess's error text, so a tool that never started is
    // explained too.
    m_problem = tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()).trimmed() +
                process.errorString();
    return false;
}

QString PrivatePostgres::sql(const QString &statements, const QString &database, const QStringList &variables)
{
    // -X skips psqlrc, -A and -t print bare unaligned rows, -q drops informational messages,
    // ON_ERROR_STOP makes the first failing statement end psql with a non-zero code, and -f -
    // reads the script from stdin.
    QStringList arguments{QStringLiteral("-X"), QStringLiteral("-A"), QStringLiteral("-t"),
                          QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                          QStringLiteral("-d"), connection(database), QStringLiteral("-f"),
                          QStringLiteral("-")};
    for (const QString &variable : variables)
        arguments << QStringLiteral("-v") << variable;
    QProcess psql;
    psql.start(m_binaries + QStringLiteral("/psql"), arguments);
    psql.write(statements.toUtf8());
    // Closing stdin tells psql that the script is over; without it, waitForFinished would run out
    // its time.
    psql.closeWriteChannel();
    if (!psql.waitForFinished(ToolWaitMs) || psql.exitCode() != 0)
        qWarning("psql failed: %s", psql.readAllStandardError().constData());
    return QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
}

int PrivatePostgres::endConnectionsOf(const QString &station)
{
    // The station comes in as a psql variable quoted by :'station', so it needs no escaping. The
    // name must end with a colon and the station exactly: for station B, a name ending in ':B'
    // matches but one ending in ':AB' does not. count() over pg_terminate_backend ends each
    // matching connection and reports how many there were.
    return sql(QStringLiteral("select count(pg_terminate_backend(pid)) from pg_stat_activity "
                              "where application_name like 'quillfen:%' "
                              "and right(application_name, length(:'station') + 1) = ':' || :'station';"),
               QStringLiteral("postgres"), {QStringLiteral("station=") + station})
        .toInt();
}
