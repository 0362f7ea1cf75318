// A station's sharing as the configuration keeps it and as the status bar tells it.

#include "FileBytes.h"
#include "engine/share/SettingsFile.h"
#include "engine/share/Sharing.h"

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
    QCOMPARE(share::writeSettings(path, {database, QStringLiteral("Finish")}, error), !refused);
    if (refused) {
        QVERIFY(error.contains(QLatin1String("~/.pgpass")));
        QCOMPARE(readBytes(path), before);
    } else {
        QCOMPARE(share::readSettings(path).database, database);
    }
}

QTEST_GUILESS_MAIN(TestSharing)
#include "tst_sharing.moc"
