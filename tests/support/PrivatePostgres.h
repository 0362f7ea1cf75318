#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of its own for a test, in a temporary folder: made by initdb, reached only
// through a socket in that folder (nothing listens on the network), with the superuser
// "quillfen" let in without a password. It can be stopped and started again on the same data,
// and one station's connections ended, as a dropped link would. Stopped when it goes. As root
// (initdb and the server refuse to run as root) the server runs as the "postgres" system user.
class PrivatePostgres
{
public:
    PrivatePostgres();
    ~PrivatePostgres();

    bool isRunning() const { return m_problem.isEmpty(); }
    // Why it is not running: "PostgreSQL is not installed ...", or what initdb or the server said.
    QString problem() const { return m_problem; }

    // The libpq connection string of one of the server's databases.
    QString connection(const QString &database = QStringLiteral("postgres")) const;
    // A new empty database; its connection string.
    QString newDatabase(const QString &name);

    bool stop();
    bool start();

    // Runs SQL through psql, with the given psql variables (name=value) at hand as :'name'; what
    // it printed, unaligned (nothing, with a warning, when psql refused).
    QString sql(const QString &statements, const QString &database = QStringLiteral("postgres"),
                const QStringList &variables = {});
    // Ends the connections of a station of any event (as the link names them on the server);
    // how many there were.
    int endConnectionsOf(const QString &station);

private:
    bool runServerTool(const QString &tool, const QStringList &arguments);

    QTemporaryDir m_folder;
    QString m_binaries;
    QString m_problem;
    bool m_started = false;
};
