/*
 * Runs one station's shared-log connection on its own thread and passes work and news between that
 * thread and the window's. Each request is queued as a lambda on the worker's thread, and each
 * worker signal is re-emitted by Link through a queued cross-thread connection. The static calls
 * instead open a short-lived database connection on the caller's thread and block until it
 * answers.
 */
#include "Link.h"

#include "LinkWorker.h"
#include "LogDatabase.h"

namespace share {

Link::Link(QString database, QString station, QObject *parent)
    : QObject(parent), m_worker(std::make_unique<LinkWorker>(std::move(database), std::move(station)))
{
    // LogEntries crosses threads in a queued signal, so the type has to be registered first.
    qRegisterMetaType<share::LogEntries>();
    m_worker->moveToThread(&m_thread);
    // The worker lets its connection go on its own thread, just before that thread ends.
    connect(&m_thread, &QThread::finished, m_worker.get(), &LinkWorker::stop, Qt::DirectConnection);
    connect(m_worker.get(), &LinkWorker::arrived, this, &Link::arrived);
    connect(m_worker.get(), &LinkWorker::linkUp, this, &Link::linkUp);
    connect(m_worker.get(), &LinkWorker::linkDown, this, &Link::linkDown);
    connect(m_worker.get(), &LinkWorker::offsetMeasured, this, &Link::offsetMeasured);
    m_thread.setObjectName(QStringLiteral("share::Link"));
    m_thread.start();
}

Link::~Link()
{
    // The thread is stopped and joined before the worker is destroyed. By then stop() has run on
    // that thread, and no queued call can reach a deleted worker.
    m_thread.quit();
    m_thread.wait();
    m_worker.reset();
}

void Link::follow(const QString &event, qint64 afterSequence)
{
    // The lambda runs on the worker's thread because the worker is its context object. The
    // arguments are captured by value, so they outlive the caller's references.
    QMetaObject::invokeMethod(
        m_worker.get(), [worker = m_worker.get(), event, afterSequence] { worker->follow(event, afterSequence); },
        Qt::QueuedConnection);
}

void Link::send(qint64 number, const QByteArray &command)
{
    QMetaObject::invokeMethod(
        m_worker.get(), [worker = m_worker.get(), number, command] { worker->send(number, command); },
        Qt::QueuedConnection);
}

void Link::setLocalClock(std::function<QDateTime()> clock)
{
    QMetaObject::invokeMethod(
        m_worker.get(), [worker = m_worker.get(), clock = std::move(clock)] { worker->setLocalClock(clock); },
        Qt::QueuedConnection);
}

std::optional<std::vector<SharedEvent>> Link::listEvents(const QString &database, QString &error)
{
    LogDatabase log;
    if (!log.open(database, QStringLiteral("quillfen"), error))
        return std::nullopt;
    return log.events(error);
}

bool Link::publish(const QString &database, const QString &station, const SharedEvent &event,
                   const QByteArray &wholeEvent, QString &error)
{
    LogDatabase log;
    return log.open(database, QStringLiteral("quillfen"), error) && log.publish(station, event, wholeEvent, error);
}

std::optional<int> Link::joinStation(const QString &database, const QString &event, const QString &station,
                                     QString &error)
{
    LogDatabase log;
    if (!log.open(database, QStringLiteral("quillfen"), error))
        return std::nullopt;
    return log.join(event, station, error);
}

} // namespace share
