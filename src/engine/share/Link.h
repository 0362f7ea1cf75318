#pragma once

#include "LogEntry.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <optional>

namespace share {

class LinkWorker;

// A station's way to a shared event's log on a PostgreSQL database, through libpq: a worker thread
// holds the connection, so that a slow or dropped link never keeps the window waiting. It sends the
// station's commands (each stored once however often it is sent, and sent again after a dropped
// link until the log has it), reads every entry after the last one read, in the log's order, when
// LISTEN/NOTIFY says another came (and once a second while nothing else woke it), measures the
// server clock's offset, and tries the link again every second while it is down.
class Link : public QObject
{
    Q_OBJECT

public:
    // database: a libpq connection string or URI; station: this station's name in the log.
    Link(QString database, QString station, QObject *parent = nullptr);
    ~Link() override;

    // The events the database holds, newest first; the tables are created when missing. Nothing,
    // with the reason in the operator's words, when it cannot be reached or holds tables of
    // another version. Waits for the database (a few seconds at most): for the Share dialog.
    static std::optional<std::vector<SharedEvent>> listEvents(const QString &database, QString &error);
    // Puts a new event into the database, with the whole event as the first command of its log
    // (number 1 of the publishing station). False, with the reason, when it cannot.
    static bool publish(const QString &database, const QString &station, const SharedEvent &event,
                        const QByteArray &wholeEvent, QString &error);
    // Takes a station into an event: its index among the event's stations, from 1 (the publisher)
    // on; a name the event knows already keeps the index it had, so that a station started again
    // under its name goes on where it was. Nothing, with the reason, when the event is not there.
    static std::optional<int> joinStation(const QString &database, const QString &event, const QString &station,
                                          QString &error);

    // Follows the event's log from the entry after `afterSequence`: `arrived` brings every entry,
    // each once and in order, as long as the link is up and again once it is back.
    void follow(const QString &event, qint64 afterSequence);
    // Sends one of this station's commands; kept until the log has it.
    void send(qint64 number, const QByteArray &command);
    // The clock the server's is compared with: this computer's own (UTC) unless told otherwise.
    void setLocalClock(std::function<QDateTime()> clock);

signals:
    void arrived(const share::LogEntries &entries);
    // The link came up, or the stations linked to the event changed (those linked now, this one
    // among them), or the link went down (why).
    void linkUp(const QStringList &stations);
    void linkDown(const QString &reason);
    // The server's clock against this computer's: server time = local time + offsetMs.
    void offsetMeasured(qint64 offsetMs);

private:
    std::unique_ptr<LinkWorker> m_worker;
    QThread m_thread;
};

} // namespace share
