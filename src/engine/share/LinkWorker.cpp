/*
 * Keeps one station's link to a shared event's log alive and acts on it from the worker thread.
 * follow() sets the event and the read position, starts a one-second timer that reconnects or
 * polls and a one-minute timer for the clock offset, and then connects. Notices on the
 * connection's socket trigger reading new entries and the station list. Commands queued by send()
 * are stored at every chance. Any database failure goes through dropLink(), which closes the link
 * until the next second's retry.
 */
#include "LinkWorker.h"

#include <limits>

namespace share {

namespace {

// How often the link is tried again while it is down, and the log read while nothing woke it.
constexpr int RetryMs = 1000;
// How often the server's clock is compared with this computer's.
constexpr int OffsetEveryMs = 60 * 1000;
// The clock queries of one comparison; the one with the shortest round trip counts.
constexpr int ClockSamples = 5;

} // namespace

LinkWorker::LinkWorker(QString database, QString station)
    : m_database(std::move(database)), m_station(std::move(station))
{}

LinkWorker::~LinkWorker() = default;

void LinkWorker::follow(const QString &event, qint64 afterSequence)
{
    m_event = event;
    m_lastSequence = afterSequence;
    // The previous connection and its socket watcher are dropped first, so a change of event
    // starts from a fresh connection.
    m_serverSpoke.reset();
    m_log.close();
    // The timers are made here, on the worker's thread where follow() runs, rather than in the
    // constructor, which runs on the Link's thread. A later follow() only restarts them.
    if (!m_secondTimer) {
        m_secondTimer = std::make_unique<QTimer>();
        connect(m_secondTimer.get(), &QTimer::timeout, this, &LinkWorker::everySecond);
        m_minuteTimer = std::make_unique<QTimer>();
        connect(m_minuteTimer.get(), &QTimer::timeout, this, [this] {
            if (m_log.isOpen())
                measureOffset();
        });
    }
    m_secondTimer->start(RetryMs);
    m_minuteTimer->start(OffsetEveryMs);
    connectToDatabase();
}

void LinkWorker::send(qint64 number, const QByteArray &command)
{
    m_waiting.push_back({number, command});
    // store() sends a notice on the channel, and that notice comes back on this connection, so the
    // wake-ups are drained right after.
    if (m_log.isOpen() && sendWaiting())
        answerWakeUps();
}

void LinkWorker::stop()
{
    m_secondTimer.reset();
    m_minuteTimer.reset();
    m_serverSpoke.reset();
    m_log.close();
}

void LinkWorker::connectToDatabase()
{
    QString error;
    // The application name carries the event and the station, which is how linkedStations() on any
    // station sees this one connected. listen() runs before wake(), so this connection also
    // receives its own notice.
    if (!m_log.open(m_database, QString::fromUtf8(LogDatabase::applicationName(m_event, m_station)), error) ||
        !m_log.listen(error) || !m_log.wake(m_event, error)) {
        dropLink(error);
        return;
    }
    // This success allows linkDown to be emitted again at the next failure.
    m_downTold = false;
    m_serverSpoke = std::make_unique<QSocketNotifier>(m_log.socket(), QSocketNotifier::Read);
    connect(m_serverSpoke.get(), &QSocketNotifier::activated, this, &LinkWorker::answerWakeUps);
    // Emptied so that the first station lookup always emits linkUp, even when the list matches the
    // one from before.
    m_stations.clear();
    // Each step drops the link on failure and ends the chain. The order is: measure the clock,
    // announce the stations, flush the queue, then catch up on the log.
    if (measureOffset() && lookAtStations() && sendWaiting() && readLog())
        answerWakeUps();
}

void LinkWorker::dropLink(const QString &reason)
{
    m_serverSpoke.reset();
    m_log.close();
    m_stations.clear();
    // Only the first failure of an outage is reported; failed retries stay silent until a
    // connection has succeeded.
    if (m_downTold)
        return;
    m_downTold = true;
    emit linkDown(reason);
}

void LinkWorker::everySecond()
{
    // While the link is open, this acts as a poll in case a notice never came.
    if (!m_log.isOpen())
        connectToDatabase();
    else if (readLog() && lookAtStations())
        answerWakeUps();
}

void LinkWorker::answerWakeUps()
{
    while (m_log.isOpen()) {
        QStringList events;
        QString error;
        // This returns false only for a lost connection; an empty list of notices still counts as
        // success.
        if (!m_log.takeNotifications(events, error)) {
            dropLink(error);
            return;
        }
        // The loop stops when no notice concerns this event. Otherwise it reads again and loops,
        // because more notices may have arrived meanwhile.
        if (!events.contains(m_event) || !readLog() || !lookAtStations())
            return;
    }
}

bool LinkWorker::readLog()
{
    QString error;
    std::optional<LogEntries> entries = m_log.entriesAfter(m_event, m_lastSequence, error);
    if (!entries) {
        dropLink(error);
        return false;
    }
    if (!entries->empty()) {
        // The read position moves only after a successful read, and only to the last sequence
        // delivered.
        m_lastSequence = entries->back().sequence;
        emit arrived(*entries);
    }
    return true;
}

bool LinkWorker::lookAtStations()
{
    QString error;
    const std::optional<QStringList> stations = m_log.linkedStations(m_event, error);
    if (!stations) {
        dropLink(error);
        return false;
    }
    if (*stations != m_stations) {
        m_stations = *stations;
        emit linkUp(m_stations);
    }
    return true;
}

bool LinkWorker::sendWaiting()
{
    // Commands sent before follow() has given an event stay queued.
    if (m_waiting.empty() || m_event.isEmpty())
        return true;
    QString error;
    if (!m_log.store(m_event, m_station, m_waiting, error)) {
        // Kept: the log takes them when the link is back, once however often they were sent.
        dropLink(error);
        return false;
    }
    // The queue is cleared only after the transaction has committed; a failure leaves the whole
    // queue for the next attempt.
    m_waiting.clear();
    return true;
}

bool LinkWorker::measureOffset()
{
    qint64 bestRoundTrip = std::numeric_limits<qint64>::max();
    qint64 offset = 0;
    for (int sample = 0; sample < ClockSamples; ++sample) {
        const qint64 sent = m_localClock().toMSecsSinceEpoch();
        QString error;
        const std::optional<qint64> server = m_log.serverClockMs(error);
        const qint64 received = m_localClock().toMSecsSinceEpoch();
        if (!server) {
            dropLink(error);
            return false;
        }
        // The sample with the shortest round trip wins, and the first one wins a tie. Example:
        // sent 1000, received 1040 and server 1525 give 1525 - 1020 = 505.
        if (received - sent < bestRoundTrip) {
            bestRoundTrip = received - sent;
            offset = *server - (sent + received) / 2;
        }
    }
    emit offsetMeasured(offset);
    return true;
}

} // namespace share
