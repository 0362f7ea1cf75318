#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

namespace share {

// One command of a shared event's log, as every station reads it: the log's order, the station
// that made it and that station's own number for it (the two together name it once, however
// often it was sent), the command as bytes (core::commandBytes) and the server's time when the
// log took it.
struct LogEntry
{
    qint64 sequence = 0;
    QString station;
    qint64 number = 0;
    QByteArray command;
    QDateTime stored;
};
using LogEntries = std::vector<LogEntry>;

// An event a database holds, as the Join list shows it.
struct SharedEvent
{
    QString identity; // the event's own identity in the database, never reused for another event
    QString title;    // the event's name as it was published
    QString date;     // the event's date, "dd/MM/yyyy"
    QString publishedBy;
    QDateTime published;
    qint64 commands = 0;
};

} // namespace share
