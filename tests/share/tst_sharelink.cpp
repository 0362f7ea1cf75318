/*
 * Tests share::Link against a private PostgreSQL server: publishing, listing and joining an event;
 * refusing tables of another version and an unreachable database; the list of linked stations; two
 * followers reading the log in one order; a repeated send stored once; commands made while down
 * arriving once the link is back; and the measured server clock offset. Each Station wraps one
 * Link and keeps what its signals report, so tests can poll those fields with the QTRY macros.
 * publishedEvent publishes as Finish and joins Registration before any link follows the event, and
 * the publish call's command becomes the first log entry, Finish #1.
 */
#include "PrivatePostgres.h"
#include "engine/share/Link.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <set>

using share::Link;
using share::LogEntries;

namespace {

// Long enough for any link on a loaded machine to come up, come back or bring an entry.
constexpr int LinkWaitMs = 20000;

const QString Finish = QStringLiteral("Finish");
const QString Registration = QStringLiteral("Registration");
// The explicit length of 19 counts the 16 characters of text and the three bytes after them, so
// the zero byte is kept inside the array instead of ending it.
const QByteArray WholeEvent("the whole event \x00\x01\xff", 19);

// A station on the shared event: its link and what the link told it.
struct Station
{
    // Signals are connected to the link as their context, so the lambdas are dropped together with
    // the link, which lives inside this Station.
    Station(const QString &database, const QString &name) : link(database, name)
    {
        // Entries are appended in arrival order; names() and sequences() read that order back.
        QObject::connect(&link, &Link::arrived, &link, [this](const LogEntries &arrived) {
            entries.insert(entries.end(), arrived.begin(), arrived.end());
        });
        // ups counts every time the link came up, so a test can tell that a drop was followed by a
        // fresh link.
        QObject::connect(&link, &Link::linkUp, &link, [this](const QStringList &linked) {
            ++ups;
            stations = linked;
        });
        // A drop empties the station list, since no linked stations are known while down.
        QObject::connect(&link, &Link::linkDown, &link, [this](const QString &reason) {
            downs.append(reason);
            stations.clear();
        });
        QObject::connect(&link, &Link::offsetMeasured, &link, [this](qint64 offset) { offsets.append(offset); });
    }

    // "station#number" of every entry read, in the order read.
    QStringList names() const
    {
        QStringList names;
        for (const share::LogEntry &entry : entries)
            names.append(entry.station + QLatin1Char('#') + QString::number(entry.number));
        return names;
    }
    // Log sequence numbers of the entries read, in the order read, for comparing order between
    // stations.
    std::vector<qint64> sequences() const
    {
        std::vector<qint64> sequences;
        for (const share::LogEntry &entry : entries)
            sequences.push_back(entry.sequence);
        return sequences;
    }

    Link link;
    LogEntries entries;
    QStringList stations;
    int ups = 0;
    QStringList downs;
    QList<qint64> offsets;
};

// The publishing station and a joined one, both following the event's log from its start.
struct TwoStations
{
    // Both links follow from 0, so each reads the whole log, starting with the published event.
    TwoStations(const QString &database, const QString &event)
        : finish(database, Finish), registration(database, Registration)
    {
        finish.link.follow(event, 0);
        registration.link.follow(event, 0);
    }

    Station finish;
    Station registration;
};

QString newIdentity()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// An event as its publishing station describes it.
share::SharedEvent eventCalled(const QString &title, const QString &identity)
{
    share::SharedEvent event;
    event.identity = identity;
    event.title = title;
    event.date = QStringLiteral("14/12/2026");
    return event;
}

// The payload names the station and number, so checkReadOnceInOrder can rebuild what any entry
// should carry.
QByteArray commandOf(const QString &station, qint64 number)
{
    return (station + QStringLiteral(" command ") + QString::number(number)).toUtf8();
}

// Every entry once, in the log's order, each carrying what its station sent.
void checkReadOnceInOrder(const Station &station)
{
    const QStringList names = station.names();
    // A set smaller than the list would mean some entry was read twice.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    const std::vector<qint64> sequences = station.sequences();
    // Sorted here plus no duplicate sequences below means strictly increasing.
    QVERIFY(std::is_sorted(sequences.begin(), sequences.end()));
    QCOMPARE(std::set<qint64>(sequences.begin(), sequences.end()).size(), sequences.size());
    // The first entry is always the published event's payload; the loop starts at 1 for that
    // reason.
    QCOMPARE(station.entries.front().command, WholeEvent);
    for (std::size_t index = 1; index < station.entries.size(); ++index) {
        const share::LogEntry &entry = station.entries[index];
        QCOMPARE(entry.command, commandOf(entry.station, entry.number));
        QVERIFY(entry.stored.isValid());
    }
}

} // namespace

class TestShareLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void publishedEventIsListedAndJoined();
    void tablesOfAnotherVersionAreRefused();
    void unreachableDatabaseIsTold();
    void linkedStationsFollowTheStationsComingAndGoing();
    void twoStationsReadTheLogInOneOrder();
    void commandSentTwiceIsStoredOnce();
    void commandsMadeWhileDownArriveOnceBack_data();
    void commandsMadeWhileDownArriveOnceBack();
    void serverClockOffsetIsMeasured_data();
    void serverClockOffsetIsMeasured();

private:
    // A newly published event, with Registration joined to it; its identity.
    QString publishedEvent();

    // Created in initTestCase, so a server that fails to start fails only that step with its
    // problem text.
    std::unique_ptr<PrivatePostgres> m_server;
    QString m_database;
};

void TestShareLink::initTestCase()
{
    m_server = std::make_unique<PrivatePostgres>();
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->problem()));
    // The connection of the server's default database, used by every test that does not make its
    // own.
    m_database = m_server->connection();
}

QString TestShareLink::publishedEvent()
{
    const QString identity = newIdentity();
    QString error;
    if (!Link::publish(m_database, Finish, eventCalled(QStringLiteral("Night & Day"), identity), WholeEvent, error))
        qWarning("publish: %s", qPrintable(error));
    // A failing join only warns, because QVERIFY returns from the function and cannot be used in
    // one that returns a QString.
    if (Link::joinStation(m_database, identity, Registration, error) != 2)
        qWarning("join: %s", qPrintable(error));
    return identity;
}

void TestShareLink::publishedEventIsListedAndJoined()
{
    const QString identity = newIdentity();
    QString error;
    QVERIFY2(
        Link::publish(m_database, Finish, eventCalled(QStringLiteral("Ünal's Sprint"), identity), WholeEvent, error),
        qPrintable(error));

    const std::optional<std::vector<share::SharedEvent>> events = Link::listEvents(m_database, error);
    QVERIFY2(events, qPrintable(error));
    const auto listed = std::find_if(events->begin(), events->end(),
                                     [&](const share::SharedEvent &event) { return event.identity == identity; });
    QVERIFY(listed != events->end());
    QCOMPARE(listed->title, QStringLiteral("Ünal's Sprint"));
    QCOMPARE(listed->date, QStringLiteral("14/12/2026"));
    QCOMPARE(listed->publishedBy, Finish);
    QCOMPARE(listed->commands, 1);
    QVERIFY(listed->published.isValid());

    // The test expects each station a fixed number: the publisher 1, Registration 2, a new station
    // 3, and the same number when a station joins again.
    QCOMPARE(Link::joinStation(m_database, identity, Registration, error), 2);
    QCOMPARE(Link::joinStation(m_database, identity, QStringLiteral("Start"), error), 3);
    QCOMPARE(Link::joinStation(m_database, identity, Registration, error), 2);
    QCOMPARE(Link::joinStation(m_database, identity, Finish, error), 1);

    error.clear();
    // A fresh identity was never published, so joining it must fail with this text.
    QVERIFY(!Link::joinStation(m_database, newIdentity(), Registration, error));
    QCOMPARE(error, QStringLiteral("The database does not hold this event any more"));
    error.clear();
    QVERIFY(
        !Link::publish(m_database, Registration, eventCalled(QStringLiteral("Again"), identity), WholeEvent, error));
    QCOMPARE(error, QStringLiteral("The database holds this event already"));
}

void TestShareLink::tablesOfAnotherVersionAreRefused()
{
    const QString database = m_server->newDatabase(QStringLiteral("another_version"));
    // A version table holding 0, which the link must not take for its own tables.
    m_server->sql(QStringLiteral("create table quillfen_version (version integer not null);"
                                 "insert into quillfen_version values (0);"),
                  QStringLiteral("another_version"));

    QString error;
    QVERIFY(!Link::listEvents(database, error));
    QCOMPARE(error, QStringLiteral("The database holds the tables of another version of the program"));
    error.clear();
    QVERIFY(
        !Link::publish(database, Finish, eventCalled(QStringLiteral("Night & Day"), newIdentity()), WholeEvent, error));
    QCOMPARE(error, QStringLiteral("The database holds the tables of another version of the program"));

    Station station(database, Finish);
    station.link.follow(newIdentity(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(
        station.downs, QStringList{QStringLiteral("The database holds the tables of another version of the program")},
        LinkWaitMs);
    // The link never came up on those tables: one drop with the reason, no up.
    QCOMPARE(station.ups, 0);
}

void TestShareLink::unreachableDatabaseIsTold()
{
    QTemporaryDir noServer;
    // libpq reads a host that is a directory as the folder of a Unix-domain socket; this empty
    // temporary folder has no socket, so nothing answers.
    const QString database = QStringLiteral("host=%1 port=5432 user=quillfen dbname=postgres").arg(noServer.path());
    const QString unreachable = QStringLiteral("The database cannot be reached: ");

    QString error;
    QVERIFY(!Link::listEvents(database, error));
    QVERIFY2(error.startsWith(unreachable) && error.size() > unreachable.size(), qPrintable(error));
    // The reason stays on one line even when the driver's message has several.
    QVERIFY(!error.contains(QLatin1Char('\n')));
    error.clear();
    QVERIFY(!Link::joinStation(database, newIdentity(), Finish, error));
    QVERIFY2(error.startsWith(unreachable), qPrintable(error));

    Station station(database, Finish);
    station.link.follow(newIdentity(), 0);
    // A send while the database is unreachable must still give exactly one drop, not one per
    // attempt.
    station.link.send(2, commandOf(Finish, 2));
    QTRY_COMPARE_WITH_TIMEOUT(station.downs.size(), 1, LinkWaitMs);
    QVERIFY2(station.downs.front().startsWith(unreachable), qPrintable(station.downs.front()));
}

void TestShareLink::linkedStationsFollowTheStationsComingAndGoing()
{
    const QString event = publishedEvent();
    Station finish(m_database, Finish);
    finish.link.follow(event, 0);
    // At first the publisher sees only itself linked.
    QTRY_COMPARE_WITH_TIMEOUT(finish.stations, QStringList{Finish}, LinkWaitMs);
    {
        Station registration(m_database, Registration);
        registration.link.follow(event, 0);
        QTRY_COMPARE_WITH_TIMEOUT(finish.stations, (QStringList{Finish, Registration}), LinkWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(registration.stations, (QStringList{Finish, Registration}), LinkWaitMs);
    }
    // When the inner Station is destroyed its link closes; Finish sees the list shrink without any
    // drop of its own.
    QTRY_COMPARE_WITH_TIMEOUT(finish.stations, QStringList{Finish}, LinkWaitMs);
    QVERIFY(finish.downs.isEmpty());
}

void TestShareLink::twoStationsReadTheLogInOneOrder()
{
    const QString event = publishedEvent();
    TwoStations stations(m_database, event);
    Station &finish = stations.finish;
    Station &registration = stations.registration;
    for (qint64 number = 1; number <= 5; ++number) {
        // Finish sends 2 to 6 because the published event is Finish #1; with Registration's 1 to 5
        // the log holds 11 entries.
        finish.link.send(number + 1, commandOf(Finish, number + 1));
        registration.link.send(number, commandOf(Registration, number));
    }
    QTRY_COMPARE_WITH_TIMEOUT(finish.entries.size(), 11u, LinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(registration.entries.size(), 11u, LinkWaitMs);
    QCOMPARE(finish.names(), registration.names());
    QCOMPARE(finish.sequences(), registration.sequences());
    // The published event comes first in both readings.
    QCOMPARE(finish.names().front(), Finish + QStringLiteral("#1"));
    checkReadOnceInOrder(finish);

    // A station started again goes on after the last entry it had.
    Station again(m_database, Registration);
    // Following after the sequence of entry 8 of 11 must give entries 9 and 10 only, hence mid(9).
    again.link.follow(event, finish.entries[8].sequence);
    QTRY_COMPARE_WITH_TIMEOUT(again.entries.size(), 2u, LinkWaitMs);
    QCOMPARE(again.names(), finish.names().mid(9));
}

void TestShareLink::commandSentTwiceIsStoredOnce()
{
    const QString event = publishedEvent();
    TwoStations stations(m_database, event);
    Station &finish = stations.finish;
    Station &registration = stations.registration;
    finish.link.send(2, commandOf(Finish, 2));
    // The same number sent twice; the log must keep it once.
    finish.link.send(2, commandOf(Finish, 2));
    finish.link.send(3, commandOf(Finish, 3));
    QTRY_VERIFY_WITH_TIMEOUT(registration.names().contains(Finish + QStringLiteral("#3")), LinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(finish.names().contains(Finish + QStringLiteral("#3")), LinkWaitMs);
    const QStringList once{Finish + QStringLiteral("#1"), Finish + QStringLiteral("#2"), Finish + QStringLiteral("#3")};
    QCOMPARE(registration.names(), once);
    QCOMPARE(finish.names(), once);
    // Three rows: the published event, Finish #2 and Finish #3, the duplicate not stored.
    QCOMPARE(m_server->sql(QStringLiteral("select count(*) from quillfen_log where event = :'event';"),
                           QStringLiteral("postgres"), {QStringLiteral("event=") + event}),
             QStringLiteral("3"));
}

enum class Drop { ConnectionEnded, ServerRestarted };

void TestShareLink::commandsMadeWhileDownArriveOnceBack_data()
{
    QTest::addColumn<Drop>("drop");
    QTest::newRow("one station's connection ended") << Drop::ConnectionEnded;
    QTest::newRow("server stopped and started") << Drop::ServerRestarted;
}

void TestShareLink::commandsMadeWhileDownArriveOnceBack()
{
    QFETCH(Drop, drop);
    const QString event = publishedEvent();
    TwoStations stations(m_database, event);
    Station &finish = stations.finish;
    Station &registration = stations.registration;
    QTRY_COMPARE_WITH_TIMEOUT(finish.stations, (QStringList{Finish, Registration}), LinkWaitMs);
    finish.link.send(2, commandOf(Finish, 2));
    QTRY_COMPARE_WITH_TIMEOUT(registration.entries.size(), 2u, LinkWaitMs);
    // Ups seen before the drop, so the check below proves a new link came up after it.
    const int ups = finish.ups;

    if (drop == Drop::ConnectionEnded) {
        // Exactly one connection belongs to Finish.
        QCOMPARE(m_server->endConnectionsOf(Finish), 1);
    } else {
        QVERIFY2(m_server->stop(), qPrintable(m_server->problem()));
        // Stopping the server drops both links, so Registration must see its drop too before
        // sending.
        QTRY_COMPARE_WITH_TIMEOUT(registration.downs.size(), 1, LinkWaitMs);
    }
    QTRY_COMPARE_WITH_TIMEOUT(finish.downs.size(), 1, LinkWaitMs);
    // Sent while down; each link must keep these and send them once it is back.
    finish.link.send(3, commandOf(Finish, 3));
    registration.link.send(1, commandOf(Registration, 1));
    finish.link.send(4, commandOf(Finish, 4));
    registration.link.send(2, commandOf(Registration, 2));
    if (drop == Drop::ServerRestarted)
        QVERIFY2(m_server->start(), qPrintable(m_server->problem()));

    // Six entries: the published event, Finish #2, #3 and #4, and Registration #1 and #2.
    QTRY_COMPARE_WITH_TIMEOUT(finish.entries.size(), 6u, LinkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(registration.entries.size(), 6u, LinkWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(finish.ups > ups, LinkWaitMs);
    QCOMPARE(finish.names(), registration.names());
    QCOMPARE(finish.sequences(), registration.sequences());
    checkReadOnceInOrder(finish);
    // Each station's own commands in the order it made them.
    QVERIFY(finish.names().indexOf(Finish + QStringLiteral("#3")) <
            finish.names().indexOf(Finish + QStringLiteral("#4")));
    QVERIFY(finish.names().indexOf(Registration + QStringLiteral("#1")) <
            finish.names().indexOf(Registration + QStringLiteral("#2")));
    // Told once for the one drop.
    QCOMPARE(finish.downs.size(), 1);
}

void TestShareLink::serverClockOffsetIsMeasured_data()
{
    QTest::addColumn<qint64>("localAheadMs");
    QTest::newRow("this computer's own clock") << qint64(0);
    QTest::newRow("a clock 7 s ahead") << qint64(7000);
    QTest::newRow("a clock 3 s behind") << qint64(-3000);
}

void TestShareLink::serverClockOffsetIsMeasured()
{
    QFETCH(qint64, localAheadMs);
    Station station(m_database, Finish);
    // The local clock is set ahead by localAheadMs, negative for behind.
    station.link.setLocalClock([localAheadMs] { return QDateTime::currentDateTimeUtc().addMSecs(localAheadMs); });
    station.link.follow(publishedEvent(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!station.offsets.isEmpty(), LinkWaitMs);
    // The offset must nearly cancel the lead: with 7000 ms ahead it must lie between -7200 and
    // -6800.
    QVERIFY2(qAbs(station.offsets.front() + localAheadMs) <= 200, qPrintable(QString::number(station.offsets.front())));
}

QTEST_GUILESS_MAIN(TestShareLink)
#include "tst_sharelink.moc"
