#pragma once

#include "LogEntry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

struct pg_conn;

namespace share {

// One of this station's commands on its way to the log.
struct OutgoingCommand
{
    qint64 number = 0;
    QByteArray command;
};

// A connection to the shared events' database and every query the program puts to it, through
// libpq. Each query takes its values as parameters; results come back in binary. Every failure
// gives its reason in the operator's words.
class LogDatabase
{
public:
    LogDatabase() = default;
    ~LogDatabase();
    LogDatabase(const LogDatabase &) = delete;
    LogDatabase &operator=(const LogDatabase &) = delete;

    // Connects, giving up after a few seconds when the string names no time of its own, and
    // makes the tables when they are missing.
    bool open(const QString &database, const QString &applicationName, QString &error);
    void close();
    bool isOpen() const { return m_connection != nullptr; }
    int socket() const;

    std::optional<std::vector<SharedEvent>> events(QString &error);
    bool publish(const QString &station, const SharedEvent &event, const QByteArray &wholeEvent, QString &error);
    std::optional<int> join(const QString &event, const QString &station, QString &error);

    // Stores the commands in one transaction and tells the event's followers.
    bool store(const QString &event, const QString &station, const std::deque<OutgoingCommand> &commands,
               QString &error);
    std::optional<LogEntries> entriesAfter(const QString &event, qint64 sequence, QString &error);
    // The stations connected to the event now, in the order they joined it.
    std::optional<QStringList> linkedStations(const QString &event, QString &error);
    bool listen(QString &error);
    // Tells the event's followers to look again (a station came).
    bool wake(const QString &event, QString &error);
    // Reads what the server sent meanwhile: the events whose logs grew. False when the link is lost.
    bool takeNotifications(QStringList &events, QString &error);
    // The server's clock now, in milliseconds since the epoch.
    std::optional<qint64> serverClockMs(QString &error);

    // How a station's connection is named on the server, within its 63 characters:
    // "quillfen:<12 digits of the event's hash>:<station>".
    static QByteArray applicationName(const QString &event, const QString &station);

    static const QString AnotherVersion;

private:
    struct Parameter
    {
        QByteArray value;
        bool binary = false;
    };
    class Result;

    Result run(const char *sql, const std::vector<Parameter> &parameters, QString &error);
    bool runAll(std::initializer_list<const char *> statements, QString &error);
    bool prepareTables(QString &error);
    bool inTransaction(const std::function<bool()> &work, QString &error);
    QString failure() const;

    pg_conn *m_connection = nullptr;
};

} // namespace share
