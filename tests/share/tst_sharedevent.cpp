// Two stations sharing one event through a PostgreSQL server of the test's own: every command of
// either is applied on both in the log's order; a dropped link leaves a station working alone,
// and once the link is back both show the same event again; a command that no longer fits is
// refused and listed where it was made; the race clock reads the server's clock.

#include "CrashImage.h"
#include "FakeTime.h"
#include "ParticipantsText.h"
#include "PrivatePostgres.h"
#include "ProgramDir.h"
#include "RaceOnTheClock.h"
#include "RowOfSurname.h"
#include "ScriptedPrompter.h"
#include "SessionFixture.h"
#include "engine/command/History.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Replay.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalReader.h"
#include "engine/journal/Recovery.h"
#include "engine/share/Link.h"
#include "engine/timing/Finishing.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

namespace {

constexpr int linkTimeoutMs = 15000;

// The history's named lines with the station each came from.
QStringList historyOf(const event::Session &session)
{
    QStringList lines;
    for (const command::Record &record : session.history()->records())
        if (record.kind != command::Record::Kind::Unnamed)
            lines << record.station + u':' + record.line();
    return lines;
}

// One station: a session of its own in a program folder of its own, its race clock on this
// computer's clocks.
struct Station
{

    ProgramDir dir;
    ScriptedPrompter prompter;
    std::unique_ptr<event::Session> session = std::make_unique<event::Session>(prompter);
    RecordingToneOutput *signal = nullptr;

    enum class Begin { Fresh, Later };
    explicit Station(const core::Event &event, std::function<QDateTime()> localClock = {}, Begin begin = Begin::Fresh)
    {
        core::RunData &run = fixtureRun(*session);
        run.event = event;
        if (localClock)
            session->setLocalClock(localClock);
        if (begin == Begin::Fresh)
            setUp(false, {});
    }

    void setUp(bool recovered, const journal::KeptBeside &kept)
    {
        core::RunData &run = fixtureRun(*session);
        dir.placeEvent(run);
        auto startSignal = std::make_unique<RecordingToneOutput>();
        signal = startSignal.get();
        session->setToneOutputs(std::move(startSignal), std::make_unique<RecordingToneOutput>());
        session->begin(recovered, kept);
    }

    const core::Event &event() const { return session->event(); }
    int row(const core::Grid &table, const QString &surname) const { return rowOfSurname(table, surname); }
    bool start(const QString &surname)
    {
        if (!session->start(row(event().EntList, surname)))
            return false;
        signal->end();
        return true;
    }
    void finish(const QString &surname) { session->finish(row(event().StartList, surname)); }
    core::Applied perform(core::CommandKind kind, const core::Grid &table, const QString &surname)
    {
        core::Command command{kind};
        command.participants = {table.identity(row(table, surname))};
        return session->perform(command);
    }
    QString cell(const core::Grid &table, int column, const QString &surname) const
    {
        const int at = row(table, surname);
        return at < 0 ? QString() : table.cell(column, at);
    }
    bool linked() const { return session->linkState().up; }
    int waiting() const { return session->linkState().waiting; }
};

} // namespace

class TestSharedEvent : public QObject
{
    Q_OBJECT

private:
    PrivatePostgres m_server;
    int m_databases = 0;
    QString m_database;
    std::unique_ptr<Race> m_race;
    std::unique_ptr<Station> m_finish;
    std::unique_ptr<Station> m_registration;

    // The finish station publishes an event of three entrants on a fresh database; the
    // registration station joins it.
    void shareBetweenTwo(std::function<QDateTime()> registrationClock = {})
    {
        m_database = m_server.newDatabase(QStringLiteral("event%1").arg(++m_databases));
        m_race = std::make_unique<Race>();
        for (const QString &surname : {QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Clark")})
            m_race->enter(surname, QStringLiteral("Tom"));
        core::Event event = m_race->event;
        event.clock = core::RaceClock();
        event.clock.switchOn();
        core::giveIdentities(event);
        m_finish = std::make_unique<Station>(event);
        m_registration = std::make_unique<Station>(core::Event(), std::move(registrationClock));
        QString error;
        QVERIFY2(
            m_finish->session->shareEvent({m_database, QStringLiteral("Finish"), {}}, share::Role::Publish, {}, error),
            qPrintable(error));
        const std::optional<std::vector<share::SharedEvent>> events = share::Link::listEvents(m_database, error);
        QVERIFY2(events && events->size() == 1, qPrintable(error));
        QVERIFY2(m_registration->session->shareEvent({m_database, QStringLiteral("Registration"), {}},
                                                     share::Role::Join, events->front().identity, error),
                 qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(participantsText(m_registration->event()), participantsText(m_finish->event()),
                                  linkTimeoutMs);
    }

    // The registration station started again on the journal its run left, which it recovers,
    // linked again as a start-up links it.
    enum class JournalLeft { ByAKill, ByAQuit };
    void restartRegistrationFrom(const QString &journal, JournalLeft left)
    {
        auto again = std::make_unique<Station>(core::Event(), nullptr, Station::Begin::Later);
        core::RunData &run = fixtureRun(*again->session);
        again->dir.placeEvent(run);
        const QString copy = QDir(run.paths.backupFolder).filePath(QFileInfo(journal).fileName());
        if (left == JournalLeft::ByAKill)
            copyCrashImage(journal, copy);
        else
            QVERIFY(QFile::copy(journal, copy));
        m_registration.reset();
        journal::KeptBeside kept;
        again->prompter.answerMsgDialog(u'R');
        QVERIFY(journal::offerRecovery(run, again->prompter, QDateTime::currentDateTime(), &kept));
        again->setUp(true, kept);
        QVERIFY(again->session->shareAgain({m_database, QStringLiteral("Registration"), {}}));
        m_registration = std::move(again);
    }

    void bothShowTheSameEvent()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_finish->waiting() == 0 && m_registration->waiting() == 0, linkTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(participantsText(m_registration->event()), participantsText(m_finish->event()),
                                  linkTimeoutMs);
    }

private slots:
    void initTestCase() { QVERIFY2(m_server.isRunning(), qPrintable(m_server.problem())); }
    void cleanup()
    {
        m_finish.reset();
        m_registration.reset();
    }

    void joinedEventIsThePublishedOne()
    {
        shareBetweenTwo();
        const core::Event &joined = m_registration->event();
        QCOMPARE(joined.details.eventName, m_finish->event().details.eventName);
        QCOMPARE(joined.clock.isRunning(), true);
        QTRY_COMPARE_WITH_TIMEOUT(m_finish->session->linkState().stations.size(), 2, linkTimeoutMs);
        QVERIFY(m_registration->session->linkState().stations.contains(QStringLiteral("Finish")));
        QCOMPARE(share::linkText(m_finish->session->linkState()).startsWith(QStringLiteral("Shared: ")), true);
    }

    void commandsOfBothAppliedInOneOrder()
    {
        shareBetweenTwo();
        QVERIFY(m_finish->start(QStringLiteral("Adams")));
        QVERIFY(m_registration->start(QStringLiteral("Brown")));
        QTRY_COMPARE_WITH_TIMEOUT(m_finish->row(m_finish->event().StartList, QStringLiteral("Brown")) > 0, true,
                                  linkTimeoutMs);
        m_finish->finish(QStringLiteral("Brown"));
        m_registration->perform(core::CommandKind::DeleteEntrant, m_registration->event().EntList,
                                QStringLiteral("Clark"));
        bothShowTheSameEvent();
        QCOMPARE(m_finish->cell(m_finish->event().StartList, core::EntrantColumn::StFin, QStringLiteral("Brown")),
                 core::RowStatus::Finished);
        QCOMPARE(m_finish->row(m_finish->event().EntList, QStringLiteral("Clark")), -1);
        // Both histories hold every command, in one order, each with the station it came from.
        QTRY_COMPARE_WITH_TIMEOUT(historyOf(*m_registration->session).mid(1), historyOf(*m_finish->session).mid(0),
                                  linkTimeoutMs);
    }

    void linkCutThenCaughtUp_data()
    {
        QTest::addColumn<bool>("restartServer");
        QTest::newRow("connection ended") << false;
        QTest::newRow("server stopped and started") << true;
    }
    void linkCutThenCaughtUp()
    {
        QFETCH(bool, restartServer);
        shareBetweenTwo();
        if (restartServer)
            QVERIFY(m_server.stop());
        else
            QVERIFY(m_server.endConnectionsOf(QStringLiteral("Registration")) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_registration->linked(), linkTimeoutMs);
        // Alone, each station goes on: its commands wait.
        QVERIFY(m_registration->start(QStringLiteral("Clark")));
        QVERIFY(m_finish->start(QStringLiteral("Adams")));
        QCOMPARE(m_registration->cell(m_registration->event().StartList, core::EntrantColumn::Surname,
                                      QStringLiteral("Clark")),
                 QStringLiteral("Clark"));
        QVERIFY(m_registration->waiting() >= 1);
        QVERIFY(share::linkText(m_registration->session->linkState()).startsWith(QStringLiteral("Alone since ")));
        if (restartServer)
            QVERIFY(m_server.start());
        bothShowTheSameEvent();
        QVERIFY(m_finish->row(m_finish->event().StartList, QStringLiteral("Clark")) > 0);
        QVERIFY(m_registration->row(m_registration->event().StartList, QStringLiteral("Adams")) > 0);
        QCOMPARE(m_registration->session->refusals().size(), size_t(0));
    }

    // Both stations finish the same runner while the registration station is alone: the log has
    // the finish station's first, so the other is refused where it was made, and listed there.
    void conflictRefusedAndListed()
    {
        shareBetweenTwo();
        QVERIFY(m_finish->start(QStringLiteral("Adams")));
        QTRY_VERIFY_WITH_TIMEOUT(m_registration->row(m_registration->event().StartList, QStringLiteral("Adams")) > 0,
                                 linkTimeoutMs);
        QVERIFY(m_server.endConnectionsOf(QStringLiteral("Registration")) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_registration->linked(), linkTimeoutMs);
        m_finish->finish(QStringLiteral("Adams"));
        const QString finishedAtFinish =
            m_finish->cell(m_finish->event().StartList, core::EntrantColumn::Finish, QStringLiteral("Adams"));
        // Before its link is back, the registration station has not heard of that finish.
        QVERIFY(!m_registration->linked());
        m_registration->finish(QStringLiteral("Adams"));
        bothShowTheSameEvent();
        QCOMPARE(m_registration->cell(m_registration->event().StartList, core::EntrantColumn::Finish,
                                      QStringLiteral("Adams")),
                 finishedAtFinish);
        QCOMPARE(m_registration->session->refusals().size(), size_t(1));
        const share::Refusal &refusal = m_registration->session->refusals().front();
        QCOMPARE(refusal.command, QStringLiteral("FINISH"));
        QCOMPARE(refusal.station, QStringLiteral("Registration"));
        QVERIFY(!refusal.reason.isEmpty());
        QCOMPARE(m_finish->session->refusals().size(), size_t(0));
    }

    // A participant deleted at one station while the other, alone, started him.
    void startOfDeletedParticipantRefused()
    {
        shareBetweenTwo();
        QVERIFY(m_server.endConnectionsOf(QStringLiteral("Registration")) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!m_registration->linked(), linkTimeoutMs);
        QVERIFY(m_finish->perform(core::CommandKind::DeleteEntrant, m_finish->event().EntList, QStringLiteral("Brown"))
                    .applied());
        QTest::qWait(200);
        QVERIFY(m_registration->start(QStringLiteral("Brown")));
        bothShowTheSameEvent();
        QCOMPARE(m_registration->row(m_registration->event().StartList, QStringLiteral("Brown")), -1);
        QCOMPARE(m_registration->session->refusals().size(), size_t(1));
        QCOMPARE(m_registration->session->refusals().front().command, QStringLiteral("START"));
    }

    // A station killed after its command is in its journal and sent, before the log brought it
    // back: started again on its journal, it sends it again, and the log keeps it once.
    void killedBetweenSendingAndSeeingItBack()
    {
        shareBetweenTwo();
        QVERIFY(m_registration->start(QStringLiteral("Clark")));
        restartRegistrationFrom(m_registration->session->journal()->path(), JournalLeft::ByAKill);
        bothShowTheSameEvent();
        QVERIFY(m_finish->row(m_finish->event().StartList, QStringLiteral("Clark")) > 0);
        QCOMPARE(m_server
                     .sql(QStringLiteral("select count(*) from quillfen_log where station = 'Registration'"),
                          QStringLiteral("event%1").arg(m_databases))
                     .trimmed(),
                 QStringLiteral("1"));
    }

    // Quit while the link is down and a command waits for the log: the journal is left to be
    // offered at the next start, which sends it.
    void quitAloneKeepsWhatWaits()
    {
        shareBetweenTwo();
        QVERIFY(m_server.stop());
        QTRY_VERIFY_WITH_TIMEOUT(!m_registration->linked(), linkTimeoutMs);
        QVERIFY(m_registration->start(QStringLiteral("Clark")));
        QCOMPARE(m_registration->waiting(), 1);
        const QString journal = m_registration->session->journal()->path();
        m_registration->session->end();
        QVERIFY(!journal::readSummary(journal).ended);

        restartRegistrationFrom(journal, JournalLeft::ByAQuit);
        QVERIFY(m_server.start());
        bothShowTheSameEvent();
        QVERIFY(m_finish->row(m_finish->event().StartList, QStringLiteral("Clark")) > 0);
    }

    // The registration laptop's clock runs 7 s ahead: a START there and a FINISH at the finish
    // laptop two seconds later give two seconds, as the server's clock counts them.
    void clockOffsetOfAStationAhead()
    {
        shareBetweenTwo([] { return QDateTime::currentDateTime().addSecs(7); });
        QTRY_VERIFY_WITH_TIMEOUT(m_registration->linked(), linkTimeoutMs);
        QVERIFY(m_registration->start(QStringLiteral("Adams")));
        QTRY_VERIFY_WITH_TIMEOUT(m_finish->row(m_finish->event().StartList, QStringLiteral("Adams")) > 0,
                                 linkTimeoutMs);
        QTest::qWait(2000);
        m_finish->finish(QStringLiteral("Adams"));
        bothShowTheSameEvent();
        const QString taken =
            m_registration->cell(m_registration->event().StartList, core::EntrantColumn::Time, QStringLiteral("Adams"));
        QVERIFY2(taken == QStringLiteral("0:02") || taken == QStringLiteral("0:03") || taken == QStringLiteral("0:01"),
                 qPrintable(taken));
        // Both race clocks read the same time of day.
        QCOMPARE(m_registration->event().clock.ReadClockTime(), m_finish->event().clock.ReadClockTime());
    }

    // Both stations act at random on the same runners while their links drop now and then: once
    // the links are up, both show the same event, and every command of either is in both
    // histories in one order.
    void randomCommandsWithDroppedLinksEndAlike_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomCommandsWithDroppedLinksEndAlike()
    {
        QFETCH(quint32, seed);
        shareBetweenTwo();
        QRandomGenerator random(seed);
        Station *stations[] = {m_finish.get(), m_registration.get()};
        const QStringList names{QStringLiteral("Finish"), QStringLiteral("Registration")};
        for (int step = 0; step < 40; ++step) {
            const int at = int(random.bounded(2));
            Station &station = *stations[at];
            const core::Event &event = station.event();
            const QString surname = QStringList{"Adams", "Brown", "Clark"}.at(int(random.bounded(3)));
            switch (random.bounded(5)) {
            case 0:
                if (station.row(event.EntList, surname) > 0)
                    station.start(surname);
                break;
            case 1:
                if (station.row(event.StartList, surname) > 0 &&
                    station.cell(event.StartList, core::EntrantColumn::StFin, surname) == core::RowStatus::Started)
                    station.finish(surname);
                break;
            case 2:
                if (station.row(event.StartList, surname) > 0)
                    station.perform(core::CommandKind::ResetToEntered, event.StartList, surname);
                break;
            case 3:
                if (station.row(event.StartList, surname) > 0)
                    station.perform(core::CommandKind::ResetToRunning, event.StartList, surname);
                break;
            default:
                m_server.endConnectionsOf(names.at(at));
                break;
            }
            QTest::qWait(int(random.bounded(150)));
        }
        bothShowTheSameEvent();
        QTRY_COMPARE_WITH_TIMEOUT(historyOf(*m_registration->session).mid(1), historyOf(*m_finish->session),
                                  linkTimeoutMs);
        // Each station lists only its own commands the shared event refused; each history, taken
        // back whole and made again command by command, gives the event it shows.
        for (int at = 0; at < 2; ++at) {
            for (const share::Refusal &refusal : stations[at]->session->refusals())
                QCOMPARE(refusal.station, names.at(at));
            const event::Session &session = *stations[at]->session;
            const event::ReplayResult replay =
                event::replayHistory(session.history()->records(), session.event(), session.screen());
            QVERIFY2(replay.holds(), qPrintable(replay.summary()));
        }
    }

    // Undo takes this station's command back only when no later command, not itself taken back,
    // changed its participants; else it names that command and changes nothing.
    void undoOnlyWithoutLaterChangeOfItsParticipants()
    {
        shareBetweenTwo();
        QVERIFY(m_finish->start(QStringLiteral("Adams")));
        QVERIFY(m_finish->start(QStringLiteral("Brown")));
        QTRY_VERIFY_WITH_TIMEOUT(m_registration->row(m_registration->event().StartList, QStringLiteral("Brown")) > 0,
                                 linkTimeoutMs);
        core::Command dnf{core::CommandKind::DnfTick};
        dnf.participants = {m_registration->event().StartList.identity(
            m_registration->row(m_registration->event().StartList, QStringLiteral("Brown")))};
        dnf.state = true;
        dnf.moment = core::momentNow(m_registration->event().clock);
        const core::Applied ticked = m_registration->session->perform(dnf);
        QVERIFY2(ticked.applied(), qPrintable(ticked.refusal));
        bothShowTheSameEvent();
        QTRY_COMPARE_WITH_TIMEOUT(historyOf(*m_finish->session).size(), historyOf(*m_registration->session).size() - 1,
                                  linkTimeoutMs);

        // Brown's START is the finish station's last command, and his DNF came after it.
        m_finish->prompter.answerMsgDialog(u'U');
        m_finish->session->stepThroughHistory(command::Record::Kind::Undo);
        QCOMPARE(m_finish->prompter.messages().back().caption, QStringLiteral("Undo"));
        QVERIFY2(m_finish->prompter.messages().back().message.contains(QStringLiteral("DNF Brown")),
                 qPrintable(m_finish->prompter.messages().back().message));
        QVERIFY(m_finish->row(m_finish->event().StartList, QStringLiteral("Brown")) > 0);
        QCOMPARE(m_finish->waiting(), 0);

        // The DNF taken back where it was made, then Brown's START may go back too, on both.
        m_registration->prompter.answerMsgDialog(u'U');
        m_registration->session->stepThroughHistory(command::Record::Kind::Undo);
        bothShowTheSameEvent();
        QTRY_COMPARE_WITH_TIMEOUT(historyOf(*m_finish->session).size(), historyOf(*m_registration->session).size() - 1,
                                  linkTimeoutMs);
        m_finish->prompter.answerMsgDialog(u'U');
        m_finish->session->stepThroughHistory(command::Record::Kind::Undo);
        bothShowTheSameEvent();
        QVERIFY(m_registration->row(m_registration->event().EntList, QStringLiteral("Brown")) > 0);
        QVERIFY(m_registration->row(m_registration->event().StartList, QStringLiteral("Adams")) > 0);
    }
};

QTEST_GUILESS_MAIN(TestSharedEvent)
#include "tst_sharedevent.moc"
