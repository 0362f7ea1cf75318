// What the event session adds to START, FINISH and a time for the scratch pad at 10,000
// participants. Each is timed as the main window made it before the session (the operation, then
// its record in the history and the journal) and through the session, which keeps the input in
// the journal's inbox before it applies it; both without a journal and with the one the program
// keeps. Tones end at once. Median of repeated runs, each on a freshly filled event. Then what
// Session::perform(const core::Command &) adds to the engine function that applies the command
// (a DNF tick), without a journal.

#include "BenchEvent.h"
#include "BenchSupport.h"
#include "SessionFixture.h"
#include "TimingByHand.h"
#include "engine/command/History.h"
#include "engine/core/Command.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Session.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/Recovery.h"
#include "engine/timing/Corrections.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int Participants = 10000;

enum class Input { Start, Finish, PadTime };
enum class Journal { None, Kept };

int startRow(const core::Event &event)
{
    return event.EntList.rowCount() / 2;
}

// A row in the middle of the Started table that is still out.
int finishRow(const core::Event &event)
{
    const core::Grid &started = event.StartList;
    for (int row = started.rowCount() / 2; row < started.rowCount(); ++row)
        if (started.cell(core::EntrantColumn::StFin, row) == QLatin1String("S"))
            return row;
    return -1;
}

double beforeTheSessionMs(Input input, Journal kept)
{
    SilentPrompter prompter;
    timing::InstantToneOutput tones;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<core::RunData> run;
    std::unique_ptr<command::History> history;
    std::unique_ptr<journal::EventJournal> journal;
    const auto record = [&] {
        QString error;
        if (journal && journal->record(run->event, run->screen, QDateTime::currentDateTime(), error,
                                       history->unwrittenRecords(journal->needsWholeHistory())))
            history->markWritten();
    };
    return medianMs(
        [&] {
            journal.reset();
            history.reset();
            folder = std::make_unique<QTemporaryDir>();
            run = std::make_unique<core::RunData>();
            fillEvent(run->event, Participants);
            history = std::make_unique<command::History>(*run);
            if (kept == Journal::Kept)
                journal = std::make_unique<journal::EventJournal>(folder->path(), QDateTime::currentDateTime(),
                                                                  QStringLiteral("fresh"));
            record();
        },
        [&] {
            const QDateTime now = QDateTime::currentDateTime();
            history->keepUnnamedChanges(now);
            core::Event &event = run->event;
            switch (input) {
            case Input::Start:
                byHand::recordStart(event, run->screen, startRow(event), prompter, tones, {});
                break;
            case Input::Finish:
                byHand::recordFinish(event, finishRow(event), prompter, tones);
                break;
            case Input::PadTime:
                byHand::finishTimeToScratchPad(event, prompter);
                break;
            }
            history->record(QStringLiteral("command"), {}, {}, now);
            record();
        });
}

double throughTheSessionMs(Input input, Journal kept)
{
    SilentPrompter prompter;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<event::Session> session;
    return medianMs(
        [&] {
            session.reset();
            folder = std::make_unique<QTemporaryDir>();
            session = std::make_unique<event::Session>(prompter);
            fixtureRun(*session).paths.backupFolder = folder->path();
            fillEvent(fixtureEvent(*session), Participants);
            session->setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                                    std::make_unique<timing::InstantToneOutput>());
            session->begin(false, {},
                           kept == Journal::Kept ? event::Session::Journal::Kept : event::Session::Journal::NotKept);
        },
        [&] {
            switch (input) {
            case Input::Start:
                session->start(startRow(session->event()));
                break;
            case Input::Finish:
                session->finish(finishRow(session->event()));
                break;
            case Input::PadTime:
                session->finishToScratchPad();
                break;
            }
        });
}

// A DNF tick on a runner in the middle of the Started table: applied by its engine function alone;
// by it with the history's record of what it changed, as every command was kept before commands
// were values; or through the session, which applies the command value and keeps it in that record.
enum class Applying { EngineFunction, EngineFunctionRecorded, Session };

double dnfTickMs(Applying applying)
{
    SilentPrompter prompter;
    std::unique_ptr<event::Session> session;
    std::unique_ptr<command::History> history;
    core::Command tick{core::CommandKind::DnfTick};
    return medianMs(
        [&] {
            history.reset();
            session.reset();
            session = std::make_unique<event::Session>(prompter);
            fillEvent(fixtureEvent(*session), Participants);
            session->begin(false, {}, event::Session::Journal::NotKept);
            history = std::make_unique<command::History>(fixtureRun(*session));
            tick.participants = {session->event().StartList.identity(finishRow(session->event()))};
            tick.state = true;
            tick.moment = core::momentNow(session->event().clock);
        },
        [&] {
            if (applying == Applying::Session) {
                session->perform(tick);
                return;
            }
            timing::applyDnfTick(fixtureEvent(*session), tick);
            if (applying == Applying::EngineFunctionRecorded)
                history->record(QStringLiteral("DNF"), {}, {}, QDateTime::currentDateTime());
        });
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::printf("Inputs at %d participants, ms, median of %d runs\n\n", Participants, BenchRuns);
    std::printf("| %-26s | %-8s | %8s | %8s | %8s | %6s |\n", "input", "journal", "before", "session", "added", "aim");
    std::printf("|----------------------------|----------|----------|----------|----------|--------|\n");
    const std::pair<Input, const char *> inputs[] = {
        {Input::Start, "START"}, {Input::Finish, "FINISH"}, {Input::PadTime, "Finish Time to ScratchPad"}};
    for (const auto &[input, name] : inputs)
        for (Journal kept : {Journal::None, Journal::Kept}) {
            const double before = beforeTheSessionMs(input, kept);
            const double session = throughTheSessionMs(input, kept);
            std::printf("| %-26s | %-8s | %8.3f | %8.3f | %8.3f | %6s |\n", name,
                        kept == Journal::Kept ? "kept" : "none", before, session, session - before,
                        kept == Journal::Kept ? "flush" : "0.2");
        }
    std::printf("\nA command through Session::perform at %d participants, no journal, ms, median of %d runs\n\n",
                Participants, BenchRuns);
    std::printf("| %-26s | %8s | %8s | %8s | %8s | %6s |\n", "command", "engine", "recorded", "session", "added",
                "aim");
    std::printf("|----------------------------|----------|----------|----------|----------|--------|\n");
    const double engine = dnfTickMs(Applying::EngineFunction);
    const double recorded = dnfTickMs(Applying::EngineFunctionRecorded);
    const double session = dnfTickMs(Applying::Session);
    std::printf("| %-26s | %8.3f | %8.3f | %8.3f | %8.3f | %6s |\n", "DNF tick", engine, recorded, session,
                session - recorded, "0.05");
    return 0;
}
