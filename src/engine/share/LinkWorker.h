#pragma once

#include "LogDatabase.h"

#include <QDateTime>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

namespace share {

// The Link's connection, on the Link's worker thread: every function here runs there, where the
// waits for the database keep nobody else waiting. It tells what happens through its signals,
// which the Link passes on to its own thread.
class LinkWorker : public QObject
{
    Q_OBJECT

public:
    LinkWorker(QString database, QString station);
    ~LinkWorker() override;

    void setLocalClock(std::function<QDateTime()> clock) { m_localClock = std::move(clock); }
    void follow(const QString &event, qint64 afterSequence);
    void send(qint64 number, const QByteArray &command);
    // Lets the link go, as the thread ends.
    void stop();

signals:
    void arrived(const share::LogEntries &entries);
    void linkUp(const QStringList &stations);
    void linkDown(const QString &reason);
    void offsetMeasured(qint64 offsetMs);

private:
    void connectToDatabase();
    void dropLink(const QString &reason);
    void everySecond();
    // Reads what the server sent meanwhile, and the log as long as it tells of entries.
    void answerWakeUps();
    bool readLog();
    bool lookAtStations();
    bool sendWaiting();
    bool measureOffset();

    const QString m_database;
    const QString m_station;
    QString m_event;
    qint64 m_lastSequence = 0;
    std::deque<OutgoingCommand> m_waiting;
    LogDatabase m_log;
    std::unique_ptr<QSocketNotifier> m_serverSpoke;
    std::unique_ptr<QTimer> m_secondTimer;
    std::unique_ptr<QTimer> m_minuteTimer;
    QStringList m_stations;
    bool m_downTold = false;
    std::function<QDateTime()> m_localClock = [] { return QDateTime::currentDateTimeUtc(); };
};

} // namespace share
