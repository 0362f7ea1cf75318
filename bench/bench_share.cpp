// Two stations sharing one event through a PostgreSQL server of the benchmark's own, reached over
// its Unix socket, at 10,000 participants (and at 1,000), each with the journal the program keeps:
// how soon a command made at one station is shown at the other; what sharing adds to START,
// FINISH and Confirm Finishers where they are made; how long a station takes to join the event;
// and how long two stations that worked alone take to show the same event again once the server
// is back. Both stations run in this one process, on its one main thread, as the tests run them;
// each link's connection has a thread of its own, as in the program. The journal waits for the
// disk at every record, so the command shown at the other station and the inputs are timed again
// without journals, for what the link itself takes.

#include "BenchEvent.h"
#include "BenchSupport.h"
#include "ParticipantsText.h"
#include "PrivatePostgres.h"
#include "SessionFixture.h"
#include "engine/command/History.h"
#include "engine/core/Command.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/journal/Recovery.h"
#include "engine/timing/StartSignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int LinkWaitMs = 60000;
constexpr int ShownCommands = 200;
constexpr int AloneCommands = 500;
constexpr int AloneCommandsAtTheCutStation = 50;
constexpr int CatchUpRounds = 3;
constexpr int Joins = 5;
constexpr int InputRounds = 7;

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Runs the event loop until done() holds, looked at whenever one of the sessions changed its
// event or its link; false when it did not within the time.
bool runUntil(const std::function<bool()> &done, std::initializer_list<event::Session *> watched,
              int timeoutMs = LinkWaitMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QObject context;
    const auto look = [&] {
        if (done())
            loop.exit(0);
    };
    for (event::Session *session : watched) {
        QObject::connect(session, &event::Session::changed, &context, look);
        QObject::connect(session, &event::Session::linkChanged, &context, look);
    }
    QTimer::singleShot(timeoutMs, &context, [&] { loop.exit(1); });
    return loop.exec() == 0;
}

// One station: a session of its own with its journal in a folder of its own, its tones ended at
// once.
struct Station
{
    QString name;
    QTemporaryDir folder;
    SilentPrompter prompter;
    std::unique_ptr<event::Session> session = std::make_unique<event::Session>(prompter);

    // A station with an event of that many participants (none: an empty one, to join another).
    Station(QString stationName, int participants, event::Session::Journal journal = event::Session::Journal::Kept)
        : name(std::move(stationName))
    {
        prompter.answer = u'Y'; // "Replace Finish Time?" never comes: each runner finishes once
        fixtureRun(*session).paths.backupFolder = folder.path();
        if (participants > 0)
            fillEvent(fixtureEvent(*session), participants);
        session->setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                std::make_unique<timing::InstantToneOutput>());
        session->begin(false, {}, journal);
    }

    const core::Event &event() const { return session->event(); }
    bool linked() const { return session->linkState().up; }
    int waiting() const { return session->linkState().waiting; }
    qint64 lastSequence() const { return session->place() ? session->place()->lastSequence : 0; }
    qint64 nextNumber() const { return session->place() ? session->place()->nextNumber : 0; }

    bool share(const QString &database, share::Role role, const QString &eventIdentity)
    {
        share::Settings settings;
        settings.database = database;
        settings.station = name;
        QString error;
        if (!session->shareEvent(settings, role, eventIdentity, error)) {
            std::fprintf(stderr, "%s cannot share the event: %s\n", qPrintable(name), qPrintable(error));
            return false;
        }
        return true;
    }

    // A row of the Started table still out, from the middle on, or from the top.
    int runnerOut() const
    {
        const core::Grid &started = event().StartList;
        for (int pass = 0; pass < 2; ++pass)
            for (int row = pass ? started.firstDataRow() : started.rowCount() / 2; row < started.rowCount(); ++row)
                if (started.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Started)
                    return row;
        return -1;
    }

    void finishOne() { session->finish(runnerOut()); }
    void dnfOne()
    {
        core::Command dnf;
        dnf.kind = core::CommandKind::DnfTick;
        dnf.participants = {event().StartList.identity(runnerOut())};
        dnf.state = true;
        dnf.moment = core::momentNow(event().clock);
        session->perform(dnf);
    }
    void startOne() { session->start(event().EntList.rowCount() / 2); }
    void confirmFinishers()
    {
        core::Command confirm;
        confirm.kind = core::CommandKind::ConfirmFinishers;
        session->perform(confirm);
    }

    // Whether the last command of the history is that station's command of that number.
    bool lastCommandIs(const QString &station, qint64 number) const
    {
        const std::vector<command::Record> &records = session->history()->records();
        return !records.empty() && records.back().station == station && records.back().number == number;
    }
};

// The median and the 95th percentile of a list of times.
struct Spread
{
    double median = 0;
    double percentile95 = 0;
    double slowest = 0;
};

Spread spreadOf(std::vector<double> times)
{
    if (times.empty())
        return {};
    std::sort(times.begin(), times.end());
    const size_t at95 = std::min(times.size() - 1, size_t(double(times.size()) * 0.95));
    return {times[times.size() / 2], times[at95], times.back()};
}

// Two stations on one event: Finish publishes it, Registration joins it.
struct SharedPair
{
    Station finish;
    Station registration;
    bool ready = false;

    SharedPair(const QString &database, int participants, event::Session::Journal journal)
        : finish(QStringLiteral("Finish"), participants, journal),
          registration(QStringLiteral("Registration"), 0, journal)
    {
        if (!finish.share(database, share::Role::Publish, {}) ||
            !registration.share(database, share::Role::Join, finish.session->place()->event))
            return;
        ready = settled();
    }

    // Both linked, nothing waiting, every entry of the log applied at both.
    bool settled()
    {
        return runUntil(
            [this] {
                return finish.linked() && registration.linked() && finish.waiting() == 0 &&
                       registration.waiting() == 0 && finish.lastSequence() == registration.lastSequence();
            },
            {finish.session.get(), registration.session.get()});
    }
};

// From a command made at one station until the other's session tells of a change with it applied;
// alternately FINISH and a DNF tick, alternately at either station.
Spread commandShownAtTheOther(SharedPair &pair)
{
    std::vector<double> times;
    for (int n = 0; n < ShownCommands; ++n) {
        Station &from = n % 2 == 0 ? pair.finish : pair.registration;
        Station &to = n % 2 == 0 ? pair.registration : pair.finish;
        const qint64 number = from.nextNumber();
        double shownMs = -1;
        QElapsedTimer timer;
        timer.start();
        if (n / 2 % 2 == 0)
            from.finishOne();
        else
            from.dnfOne();
        const bool shown = runUntil(
            [&] {
                if (shownMs < 0 && to.lastCommandIs(from.name, number))
                    shownMs = msSince(timer);
                return shownMs >= 0;
            },
            {to.session.get()});
        if (!shown) {
            std::fprintf(stderr, "command %d was not shown at %s\n", n, qPrintable(to.name));
            break;
        }
        times.push_back(shownMs);
        pair.settled();
    }
    return spreadOf(times);
}

// From shareEvent(Join) until the station holds every entry of the log and its participants are
// the publisher's: the time, and whether the two agree.
struct Joined
{
    Spread ms;
    bool same = true;
};

Joined joining(const QString &database, SharedPair &pair)
{
    std::vector<double> times;
    Joined joined;
    for (int n = 1; n <= Joins; ++n) {
        Station station(QStringLiteral("Join%1").arg(n), 0);
        double caughtUpMs = -1;
        QElapsedTimer timer;
        timer.start();
        if (!station.share(database, share::Role::Join, pair.finish.session->place()->event))
            break;
        const bool caughtUp = runUntil(
            [&] {
                if (caughtUpMs < 0 && station.lastSequence() >= pair.finish.lastSequence())
                    caughtUpMs = msSince(timer);
                return caughtUpMs >= 0;
            },
            {station.session.get()});
        if (!caughtUp) {
            std::fprintf(stderr, "%s did not catch up\n", qPrintable(station.name));
            break;
        }
        times.push_back(caughtUpMs);
        joined.same = joined.same && participantsText(station.event()) == participantsText(pair.finish.event());
    }
    joined.ms = spreadOf(times);
    return joined;
}

// The server stopped, so that both stations work alone: 500 FINISHes and DNF ticks at Finish, 50
// STARTs at Registration; then the server started again. Timed from the moment it takes
// connections again, and from the moment the later station's link was up (its session told so),
// until both have every entry of the log, nothing waits and their participants agree.
struct CatchUp
{
    double fromServerBackMs = -1;
    double fromLinkUpMs = -1;
    QString firstLinked;
    bool same = false;
    size_t refusals = 0;
};

CatchUp catchingUp(PrivatePostgres &server, SharedPair &pair)
{
    CatchUp result;
    if (!server.stop() || !runUntil([&] { return !pair.finish.linked() && !pair.registration.linked(); },
                                    {pair.finish.session.get(), pair.registration.session.get()}))
        return result;
    for (int n = 0; n < AloneCommands; ++n) {
        if (n % 2 == 0)
            pair.finish.finishOne();
        else
            pair.finish.dnfOne();
        if (n % (AloneCommands / AloneCommandsAtTheCutStation) == 0)
            pair.registration.startOne();
    }
    const qint64 commands = pair.finish.waiting() + pair.registration.waiting();
    const qint64 lastSequence = pair.finish.lastSequence() + commands;
    QElapsedTimer timer;
    double finishUpMs = -1;
    double registrationUpMs = -1;
    double caughtUpMs = -1;
    if (!server.start())
        return result;
    timer.start();
    runUntil(
        [&] {
            if (finishUpMs < 0 && pair.finish.linked())
                finishUpMs = msSince(timer);
            if (registrationUpMs < 0 && pair.registration.linked())
                registrationUpMs = msSince(timer);
            if (caughtUpMs < 0 && pair.finish.waiting() == 0 && pair.registration.waiting() == 0 &&
                pair.finish.lastSequence() >= lastSequence && pair.registration.lastSequence() >= lastSequence)
                caughtUpMs = msSince(timer);
            return caughtUpMs >= 0;
        },
        {pair.finish.session.get(), pair.registration.session.get()});
    if (caughtUpMs < 0)
        return result;
    result.fromServerBackMs = caughtUpMs;
    result.fromLinkUpMs = caughtUpMs - std::max(finishUpMs, registrationUpMs);
    result.firstLinked = finishUpMs <= registrationUpMs ? pair.finish.name : pair.registration.name;
    result.same = participantsText(pair.finish.event()) == participantsText(pair.registration.event());
    result.refusals = pair.finish.session->refusals().size() + pair.registration.session->refusals().size();
    return result;
}

// START (its signal ended at once), FINISH and Confirm Finishers at a station alone and at one
// that published its event and is linked: the time until each returns, the sending being handed
// to the link's thread. Each round on a fresh event; between the commands the program waits as it
// would, and the log brings the shared station's command back.
struct InputTimes
{
    std::vector<double> start;
    std::vector<double> finish;
    std::vector<double> confirm;
};

void timeInputs(Station &station, InputTimes &times)
{
    const auto timed = [&station](const std::function<void()> &input, std::vector<double> &into) {
        QElapsedTimer timer;
        timer.start();
        input();
        into.push_back(msSince(timer));
        runUntil([&] { return station.waiting() == 0; }, {station.session.get()});
    };
    timed([&] { station.startOne(); }, times.start);
    timed([&] { station.finishOne(); }, times.finish);
    timed([&] { station.confirmFinishers(); }, times.confirm);
}

void inputsAloneAndShared(const QString &database, int participants, event::Session::Journal journal, InputTimes &alone,
                          InputTimes &shared)
{
    for (int round = 0; round < InputRounds; ++round) {
        {
            Station station(QStringLiteral("Alone"), participants, journal);
            timeInputs(station, alone);
        }
        Station station(QStringLiteral("Timing%1").arg(round), participants, journal);
        if (!station.share(database, share::Role::Publish, {}) ||
            !runUntil([&] { return station.linked() && station.waiting() == 0; }, {station.session.get()}))
            return;
        timeInputs(station, shared);
    }
}

void printRow(const QString &measure, const QString &figure, const char *aim)
{
    std::printf("| %-66s | %10s | %10s |\n", measure.toUtf8().constData(), figure.toUtf8().constData(), aim);
}

void printRow(const QString &measure, double figure, const char *aim)
{
    printRow(measure, QString::number(figure, 'f', 2), aim);
}

void printShown(const QString &measure, const Spread &shown)
{
    printRow(measure, QString(), "");
    printRow(QStringLiteral("  median"), shown.median, "");
    printRow(QStringLiteral("  95th percentile"), shown.percentile95, "50");
    printRow(QStringLiteral("  slowest"), shown.slowest, "");
}

void report(PrivatePostgres &server, int participants)
{
    using Journal = event::Session::Journal;
    const QString database = server.newDatabase(QStringLiteral("bench%1").arg(participants));
    SharedPair pair(database, participants, Journal::Kept);
    if (!pair.ready) {
        std::printf("the two stations did not link at %d participants\n", participants);
        return;
    }
    const Spread shown = commandShownAtTheOther(pair);
    const Joined joined = joining(database, pair);
    std::vector<CatchUp> catchUps;
    for (int round = 0; round < CatchUpRounds; ++round) {
        catchUps.push_back(catchingUp(server, pair));
        pair.settled();
    }
    Spread shownWithoutJournal;
    {
        SharedPair unjournaled(server.newDatabase(QStringLiteral("unjournaled%1").arg(participants)), participants,
                               Journal::NotKept);
        if (unjournaled.ready)
            shownWithoutJournal = commandShownAtTheOther(unjournaled);
    }

    std::printf("\nTwo stations sharing an event of %d participants in one process, over the server's Unix "
                "socket, ms\n\n",
                participants);
    std::printf("| %-66s | %10s | %10s |\n", "measure", "figure", "aim");
    std::printf("|--------------------------------------------------------------------|------------|------------|\n");
    printShown(QStringLiteral("a command shown at the other station, %1 commands, journal kept").arg(ShownCommands),
               shown);
    printShown(QStringLiteral("the same without journals (the link's own part)"), shownWithoutJournal);
    printRow(QStringLiteral("a station joins: shareEvent(Join) until all applied, %1 joins").arg(Joins), QString(), "");
    printRow(QStringLiteral("  median"), joined.ms.median, "2000");
    printRow(QStringLiteral("  slowest"), joined.ms.slowest, "2000");
    printRow(QStringLiteral("  the joined event is the published one"),
             joined.same ? QStringLiteral("yes") : QStringLiteral("NO"), "yes");
    for (size_t round = 0; round < catchUps.size(); ++round) {
        const CatchUp &catchUp = catchUps[round];
        printRow(QStringLiteral("alone %1 + %2 commands, round %3, %4 linked first")
                     .arg(AloneCommands)
                     .arg(AloneCommandsAtTheCutStation)
                     .arg(round + 1)
                     .arg(catchUp.firstLinked),
                 QString(), "");
        printRow(QStringLiteral("  from the later station's link up to both the same"), catchUp.fromLinkUpMs, "1000");
        printRow(QStringLiteral("  from the server back (pg_ctl start returned) to both the same"),
                 catchUp.fromServerBackMs, "");
        printRow(QStringLiteral("  both show the same event"),
                 catchUp.same ? QStringLiteral("yes") : QStringLiteral("NO"), "yes");
        printRow(QStringLiteral("  commands refused"), QString::number(catchUp.refusals), "0");
    }

    std::printf("\nWhat sharing adds where the command is made, %d participants, ms, median of %d rounds\n\n",
                participants, InputRounds);
    std::printf("| %-26s | %-8s | %8s | %8s | %8s | %6s |\n", "input", "journal", "alone", "shared", "added", "aim");
    std::printf("|----------------------------|----------|----------|----------|----------|--------|\n");
    for (Journal journal : {Journal::Kept, Journal::NotKept}) {
        InputTimes alone;
        InputTimes shared;
        inputsAloneAndShared(server.newDatabase(QStringLiteral("inputs%1%2").arg(participants).arg(int(journal))),
                             participants, journal, alone, shared);
        const std::pair<const char *, std::vector<double> InputTimes::*> inputs[] = {
            {"START", &InputTimes::start},
            {"FINISH", &InputTimes::finish},
            {"Confirm Finishers", &InputTimes::confirm}};
        for (const auto &[name, times] : inputs) {
            const double aloneMs = spreadOf(alone.*times).median;
            const double sharedMs = spreadOf(shared.*times).median;
            std::printf("| %-26s | %-8s | %8.3f | %8.3f | %8.3f | %6s |\n", name,
                        journal == Journal::Kept ? "kept" : "none", aloneMs, sharedMs, sharedMs - aloneMs, "5");
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    PrivatePostgres server;
    if (!server.isRunning()) {
        std::printf("no PostgreSQL server of its own: %s\n", qPrintable(server.problem()));
        return 0;
    }
    for (int participants : {1000, 10000})
        report(server, participants);
    return 0;
}
