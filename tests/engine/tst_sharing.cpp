// A station's sharing as the configuration keeps it and as the status bar tells it.

#include "FakeTime.h"
#include "FileBytes.h"
#include "RaceOnTheClock.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/CommandApply.h"
#include "engine/share/Place.h"
#include "engine/share/SettingsFile.h"
#include "engine/share/Sharing.h"
#include "engine/share/WholeEvent.h"

#include <QTemporaryDir>
#include <QTest>

class TestSharing : public QObject
{
    Q_OBJECT

private slots:
    void linkText_data();
    void linkText();
    void settingsGoRoundTheConfiguration_data();
    void settingsGoRoundTheConfiguration();
    void aPasswordIsNeverKept_data();
    void aPasswordIsNeverKept();
    void theWholeEventGoesAcrossAsPublished();
    void aDamagedWholeEventChangesNothing_data();
    void aDamagedWholeEventChangesNothing();
    void aPlaceGoesRoundItsBytes();
    void aCountTheBytesCannotHoldIsRefused();
    void participantsBroughtInAtAStationGetItsIdentities();
};

void TestSharing::linkText_data()
{
    QTest::addColumn<bool>("sharing");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("stations");
    QTest::addColumn<int>("waiting");
    QTest::addColumn<QString>("text");

    QTest::newRow("not shared") << false << false << QStringList() << 0 << QString();
    QTest::newRow("not shared, whatever the link says") << false << true << QStringList{"Finish"} << 2 << QString();
    QTest::newRow("two stations") << true << true << QStringList{"Finish", "Registration"} << 0
                                  << "Shared: Finish + Registration";
    QTest::newRow("this station alone on the link") << true << true << QStringList{"Finish"} << 0 << "Shared: Finish";
    QTest::newRow("down, nothing waiting") << true << false << QStringList() << 0 << "Alone since 14:02:11";
    QTest::newRow("down, one waiting") << true << false << QStringList() << 1
                                       << "Alone since 14:02:11, 1 command waiting";
    QTest::newRow("down, three waiting") << true << false << QStringList() << 3
                                         << "Alone since 14:02:11, 3 commands waiting";
}

void TestSharing::linkText()
{
    QFETCH(bool, sharing);
    QFETCH(bool, up);
    QFETCH(QStringList, stations);
    QFETCH(int, waiting);
    QFETCH(QString, text);
    share::LinkState state;
    state.sharing = sharing;
    state.up = up;
    state.stations = stations;
    state.aloneSince = QDateTime(QDate(2026, 5, 9), QTime(14, 2, 11));
    state.waiting = waiting;
    QCOMPARE(share::linkText(state), text);
}

void TestSharing::settingsGoRoundTheConfiguration_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("station");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("no section yet") << QByteArray("[Setters]\r\nSett1=Bob Hart\r\n")
                                    << "host=db.club.example dbname=event user=timer"
                                    << "Finish" << QString()
                                    << QByteArray("[Setters]\r\nSett1=Bob Hart\r\n[Share]\r\n"
                                                  "Database=host=db.club.example dbname=event user=timer\r\n"
                                                  "Station=Finish\r\nEvent=\r\n");
    QTest::newRow("section replaced where it stood")
        << QByteArray("[share]\nDatabase=old\nStation=Start\nEvent=old-event\n[Setters]\nSett1=Bob Hart\n")
        << "postgresql://timer@db.club.example:5433/event?sslmode=require"
        << "Registration"
        << "5f0c9a1e-3d2b-4c55-9a0e-7b1d2c3e4f50"
        << QByteArray("[Share]\nDatabase=postgresql://timer@db.club.example:5433/event?sslmode=require\n"
                      "Station=Registration\nEvent=5f0c9a1e-3d2b-4c55-9a0e-7b1d2c3e4f50\n[Setters]\nSett1=Bob Hart\n");
}

void TestSharing::settingsGoRoundTheConfiguration()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, database);
    QFETCH(QString, station);
    QFETCH(QString, event);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quillfen.ini"));
    writeBytes(path, before);
    QString error;
    QVERIFY2(share::writeSettings(path, {database, station, event}, error), qPrintable(error));
    QCOMPARE(readBytes(path), after);
    const share::Settings read = share::readSettings(path);
    QCOMPARE(read.database, database);
    QCOMPARE(read.station, station);
    QCOMPARE(read.event, event);
}

void TestSharing::aPasswordIsNeverKept_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<bool>("refused");

    QTest::newRow("keyword") << "host=db dbname=event password=secret" << true;
    QTest::newRow("keyword first, any case") << "PASSWORD=secret host=db" << true;
    QTest::newRow("keyword with spaces") << "host=db password = secret" << true;
    QTest::newRow("URI user and password") << "postgresql://timer:secret@db/event" << true;
    QTest::newRow("short URI scheme") << "postgres://timer:secret@db:5432/event" << true;
    QTest::newRow("URI parameter") << "postgresql://timer@db/event?sslmode=require&password=secret" << true;
    QTest::newRow("keywords without one") << "host=db dbname=event user=timer" << false;
    QTest::newRow("URI with a user and a port") << "postgresql://timer@db:5432/event" << false;
    QTest::newRow("URI with a port, no user") << "postgresql://db:5432/event" << false;
    QTest::newRow("a colon after the host") << "postgresql://db/event?options=-c%20a:b@c" << false;
    QTest::newRow("a database named after passwords") << "dbname=passwords host=db" << false;
}

void TestSharing::aPasswordIsNeverKept()
{
    QFETCH(QString, database);
    QFETCH(bool, refused);
    QCOMPARE(!share::passwordRefusal(database).isEmpty(), refused);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quillfen.ini"));
    const QByteArray before("[Share]\nDatabase=host=db\nStation=Finish\n");
    writeBytes(path, before);
    QString error;
    QCOMPARE(share::writeSettings(path, {database, QStringLiteral("Finish"), {}}, error), !refused);
    if (refused) {
        QVERIFY(error.contains(QLatin1String("~/.pgpass")));
        QCOMPARE(readBytes(path), before);
    } else {
        QCOMPARE(share::readSettings(path).database, database);
    }
}

// A joining station takes the tables with their identities and every field, and its race clock
// runs on from the elapsed time published, counted from the moment the log took it.
void TestSharing::theWholeEventGoesAcrossAsPublished()
{
    Race race;
    race.enter(QStringLiteral("Adams"), QStringLiteral("Tom"));
    race.enter(QStringLiteral("Brown"), QStringLiteral("Ann"));
    race.event.details.eventName = QStringLiteral("Night Sprint");
    core::giveIdentities(race.event);
    QVERIFY(race.start(QStringLiteral("Adams")));
    race.screen.participantPagesShown = true;
    race.screen.entrantCourses = QStringList{QStringLiteral("Long")};
    core::Command whole{core::CommandKind::WholeEvent};
    whole.payload = share::wholeEventBytes(race.event, race.screen);
    // Taken two seconds after it was read, on the joining station's clock.
    whole.moment = core::Moment{{}, race.time.wall.addMSecs(-2000)};

    FakeTime joining;
    joining.wall = race.time.wall;
    core::Event joined;
    joined.clock = joining.clock();
    core::ScreenState screen;
    screen.live.on = true;
    screen.live.port = 8123;
    QVERIFY(event::applyCommand(joined, screen, whole).applied());
    QCOMPARE(joined.details.eventName, QStringLiteral("Night Sprint"));
    // What the window shows of the event comes with it; the station's own live results stay its own.
    QCOMPARE(screen.participantPagesShown, true);
    QCOMPARE(screen.entrantCourses, QStringList{QStringLiteral("Long")});
    QCOMPARE(screen.live.on, true);
    QCOMPARE(screen.live.port, 8123);
    for (const auto &[from, to] :
         {std::pair{&race.event.EntList, &joined.EntList}, std::pair{&race.event.StartList, &joined.StartList}}) {
        QCOMPARE(to->rowCount(), from->rowCount());
        for (int row = 0; row < from->rowCount(); ++row) {
            QCOMPARE(to->identity(row), from->identity(row));
            QCOMPARE(to->rowCells(row), from->rowCells(row));
        }
    }
    QCOMPARE(joined.lastIdentity, race.event.lastIdentity);
    QVERIFY(joined.clock.isRunning());
    QCOMPARE(joined.clock.elapsedMs(), race.event.clock.elapsedMs() + 2000);
}

void TestSharing::aDamagedWholeEventChangesNothing_data()
{
    QTest::addColumn<int>("cut");
    QTest::newRow("nothing") << 0;
    QTest::newRow("the mark alone") << 4;
    QTest::newRow("half") << -2;
    QTest::newRow("one byte short") << -1;
}

void TestSharing::aDamagedWholeEventChangesNothing()
{
    QFETCH(int, cut);
    Race race;
    race.enter(QStringLiteral("Adams"), QStringLiteral("Tom"));
    core::Command whole{core::CommandKind::WholeEvent};
    const QByteArray bytes = share::wholeEventBytes(race.event, race.screen);
    whole.payload = cut >= 0    ? bytes.left(cut)
                    : cut == -2 ? bytes.left(bytes.size() / 2)
                                : bytes.left(bytes.size() + cut);
    whole.moment = core::Moment{{}, race.time.wall};
    core::Event joined;
    joined.details.eventName = QStringLiteral("as it was");
    core::ScreenState screen;
    QVERIFY(!event::applyCommand(joined, screen, whole).applied());
    QCOMPARE(joined.details.eventName, QStringLiteral("as it was"));
    QCOMPARE(joined.EntList.rowCount(), core::Event().EntList.rowCount());
}

// A command from another station whose list of texts claims more items than its bytes could hold
// is refused, never read by making room for that many first.
void TestSharing::aCountTheBytesCannotHoldIsRefused()
{
    core::Command command(core::CommandKind::EventDetails);
    command.texts = {QStringLiteral("Event Name"), QStringLiteral("Night Sprint")};
    QByteArray bytes = core::commandBytes(command);
    QVERIFY(core::commandFromBytes(bytes));
    // After the mark, the kind and the count of participants (none) comes the count of texts.
    const qsizetype textsCount = 4 + 2 + 4;
    QCOMPARE(bytes.mid(textsCount, 4), QByteArray::fromHex("00000002"));
    bytes.replace(textsCount, 4, QByteArray::fromHex("7ffffff0"));
    QVERIFY(!core::commandFromBytes(bytes));
}

void TestSharing::aPlaceGoesRoundItsBytes()
{
    const share::Place place{QStringLiteral("host=db"), QStringLiteral("e-1"), QStringLiteral("Finish"), 3, 41, 17, 19};
    const std::optional<share::Place> read = share::Place::fromBytes(place.bytes());
    QVERIFY(read);
    QCOMPARE(read->bytes(), place.bytes());
    QCOMPARE(read->index, 3);
    QCOMPARE(read->lastSequence, qint64(41));
    QVERIFY(!share::Place::fromBytes(place.bytes().chopped(1)));
    QVERIFY(!share::Place::fromBytes({}));
}

// Two stations adding entrants meanwhile give them identities from ranges of their own, whichever
// order the log puts them in.
void TestSharing::participantsBroughtInAtAStationGetItsIdentities()
{
    Race race;
    race.enter(QStringLiteral("Adams"), QStringLiteral("Tom"));
    core::giveIdentities(race.event);
    const core::Identity before = race.event.lastIdentity;
    race.enter(QStringLiteral("Brown"), QStringLiteral("Ann"));
    race.enter(QStringLiteral("Clark"), QStringLiteral("Joe"));
    const share::Place second{{}, {}, QStringLiteral("Registration"), 2, 0, 0, 1};
    QCOMPARE(core::giveIdentities(race.event, second.firstIdentity()), 2);
    QCOMPARE(race.event.EntList.identity(race.rowOf(race.event.EntList, QStringLiteral("Adams"))), before);
    QCOMPARE(race.event.EntList.identity(race.rowOf(race.event.EntList, QStringLiteral("Brown"))),
             second.firstIdentity());
    QCOMPARE(race.event.EntList.identity(race.rowOf(race.event.EntList, QStringLiteral("Clark"))),
             second.firstIdentity() + 1);
    QCOMPARE(race.event.lastIdentity, second.firstIdentity() + 1);
    QVERIFY(second.firstIdentity() + 1 < second.endOfIdentities());
}

QTEST_GUILESS_MAIN(TestSharing)
#include "tst_sharing.moc"
