// The journal's cost: START, FINISH, Confirm Finishers and Add Entrant at 100, 1,000 and 10,000
// participants, each followed by its record in the event's history, without the journal and with
// the journal's record of the event and the history after it (as the window does after every
// command), the ratio of the two measured in the same run; the recovery of a 10,000-participant
// event after 20,000 actions; and the journal's size. Last, a long event (BenchLongEvent.h): the
// memory of the program that recorded it and of the one that recovered it, the replay of its
// history, Undo and Redo all the way, and what each command adds to the journal; "long-event" as
// the argument runs that alone.

#include "BenchCommands.h"
#include "BenchEvent.h"
#include "BenchLongEvent.h"
#include "BenchSupport.h"
#include "TimingByHand.h"
#include "engine/command/History.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/journal/EventJournal.h"
#include "engine/journal/JournalReader.h"
#include "engine/registration/EntryForm.h"
#include "engine/registration/Groups.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int Runs = 9;

using Work = BenchCommand;

registration::EntryForm entrant(int n)
{
    registration::EntryForm form;
    form.surname = QStringLiteral("surname%1x").arg(n % 10000, 5, 10, QLatin1Char('0'));
    form.firstName = QStringLiteral("ann");
    form.course = QStringLiteral("course %1").arg(n % 10);
    form.result = registration::EntryForm::Result::Ok;
    return form;
}

// What the window does when a command ends: the command's record in the history, then the
// journal's record of the event and of the history's new lines.
void recordCommand(core::RunData &run, command::History &history, journal::EventJournal &journal)
{
    history.record(QStringLiteral("command"), {}, {}, QDateTime::currentDateTime());
    QString error;
    if (!journal.record(run.event, run.screen, QDateTime::currentDateTime(), error,
                        history.unwrittenRecords(journal.needsWholeHistory())))
        std::fprintf(stderr, "journal: %s\n", qPrintable(error));
    history.markWritten();
}

// FINISH of the first runner still out from the given row of the Started table on.
void finishFirstRunnerFrom(core::Event &event, int row, core::Prompter &prompter, timing::ToneOutput &tones)
{
    for (; row < event.StartList.rowCount(); ++row)
        if (event.StartList.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Started) {
            byHand::recordFinish(event, row, prompter, tones);
            return;
        }
}

// The median milliseconds of work on an event of n participants and its record in the history,
// with the journal's record after it when a durability is given; the journal has recorded the
// event before, untimed.
double timed(int participants, const Work &work, const journal::EventJournal::Durability *durability)
{
    std::unique_ptr<core::RunData> run;
    std::unique_ptr<command::History> history;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<journal::EventJournal> journal;
    QString error;
    return medianMs(
        [&] {
            journal.reset();
            history.reset();
            run = std::make_unique<core::RunData>();
            fillEvent(run->event, participants);
            history = std::make_unique<command::History>(*run);
            if (!durability)
                return;
            folder = std::make_unique<QTemporaryDir>();
            journal = std::make_unique<journal::EventJournal>(folder->path(), QDateTime::currentDateTime(),
                                                              QStringLiteral("fresh"));
            journal->setDurability(*durability);
            journal->record(run->event, run->screen, QDateTime::currentDateTime(), error);
        },
        [&] {
            work(*run);
            if (journal)
                recordCommand(*run, *history, *journal);
            else
                history->record(QStringLiteral("command"), {}, {}, QDateTime::currentDateTime());
        },
        Runs);
}

// Commands one after another on one event of 10,000 participants, each with its history record
// and the journal's record after it, as in a busy race: the median milliseconds of the records
// alone. The figures above time one command on an event just set up and recorded whole.
double recordsInARow(const char *command, const journal::EventJournal::Durability durability)
{
    core::RunData run;
    fillEvent(run.event, 10000);
    command::History history(run);
    QTemporaryDir folder;
    journal::EventJournal journal(folder.path(), QDateTime::currentDateTime(), QStringLiteral("fresh"));
    journal.setDurability(durability);
    QString error;
    journal.record(run.event, run.screen, QDateTime::currentDateTime(), error);
    SilentPrompter prompter;
    timing::InstantToneOutput tones;
    const bool start = QLatin1String(command) == QLatin1String("START");
    return medianMs(
        [&] {
            if (start)
                byHand::recordStart(run.event, run.screen, run.event.EntList.rowCount() / 2, prompter, tones, {});
            else
                finishFirstRunnerFrom(run.event, run.event.StartList.rowCount() / 2, prompter, tones);
        },
        [&] { recordCommand(run, history, journal); }, 25);
}

qint64 journalBytes(const QString &path)
{
    return QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
}

// An event of 10,000 participants built by 20,000 recorded actions: 10,000 entrants added, 6,000
// started, 4,000 of them finished.
void recoveryAfterManyActions()
{
    QTemporaryDir folder;
    core::RunData run;
    core::Event &event = run.event;
    addTenCourses(event);
    event.clock.switchOn();
    journal::EventJournal journal(folder.path(), QDateTime::currentDateTime(), QStringLiteral("fresh"));
    journal.setDurability(journal::EventJournal::Durability::SurvivesCrash); // the building is not measured
    SilentPrompter prompter;
    timing::InstantToneOutput tones;
    QString error;
    const auto record = [&] { journal.record(event, run.screen, QDateTime::currentDateTime(), error); };
    record();
    for (int n = 0; n < 10000; ++n) {
        registration::applyAddEntrant(event, run.screen, registration::addEntrant(entrant(n * 7919)));
        record();
    }
    for (int n = 0; n < 6000; ++n) {
        byHand::recordStart(event, run.screen, 1 + n * 31 % (event.EntList.rowCount() - 1), prompter, tones, {});
        record();
    }
    for (int n = 0; n < 4000; ++n) {
        finishFirstRunnerFrom(event, 1 + n * 17 % (event.StartList.rowCount() - 1), prompter, tones);
        record();
    }

    const double recoveryMs = medianMs([] {},
                                       [&] {
                                           core::RunData recovered;
                                           journal::JournalImage image = journal::readJournal(journal.path());
                                           if (image.status != journal::JournalImage::Status::Complete)
                                               std::fprintf(stderr, "recovery: %s\n", qPrintable(image.problem));
                                           journal::takeJournalImage(recovered, std::move(image));
                                       },
                                       5);
    std::printf("| %-52s | %8.1f | %7d |\n", "recover 10,000 participants after 20,000 actions", recoveryMs, 1000);
    std::printf("\n%lld recorded actions; journal %.1f MB (database and log)\n", journal.actions(),
                double(journalBytes(journal.path())) / 1e6);
}

// The record at a wake-up of the window when nothing changed, which the window makes many times a
// second while the operator moves the mouse: 10,000 participants, half of them entered, with the
// group panel's list made for them as a pre-entry load makes it.
void wakeUpWithNothingChanged()
{
    QTemporaryDir folder;
    core::Event event;
    core::ScreenState screen;
    fillEvent(event, 10000);
    registration::UpdateGroupSelection(event, screen);
    journal::EventJournal journal(folder.path(), QDateTime::currentDateTime(), QStringLiteral("fresh"));
    QString error;
    journal.record(event, screen, QDateTime::currentDateTime(), error);
    constexpr int WakeUps = 1000;
    const double ms = medianMs([] {},
                               [&] {
                                   for (int i = 0; i < WakeUps; ++i)
                                       journal.record(event, screen, QDateTime::currentDateTime(), error);
                               });
    std::printf("| %-52s | %8.4f | %7s |\n", "a wake-up with nothing changed, 10,000 participants", ms / WakeUps, "");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> part = longevent::runAsPart(argc, argv))
        return *part;
    if (argc > 1 && qstrcmp(argv[1], "long-event") == 0) {
        longevent::report();
        return 0;
    }
    SilentPrompter prompter;
    timing::InstantToneOutput tones;
    const journal::EventJournal::Durability powerCut = journal::EventJournal::Durability::SurvivesPowerCut;
    const journal::EventJournal::Durability crash = journal::EventJournal::Durability::SurvivesCrash;

    std::printf("Operator actions with and without the journal, ms, median of %d runs\n", Runs);
    std::printf("(journal: each action on the disk before it returns; crash-safe: left to the system)\n\n");
    std::printf("| %-18s | %6s | %8s | %8s | %6s | %10s | %6s | %6s |\n", "action", "n", "without", "journal", "ratio",
                "crash-safe", "ratio", "aim ms");
    std::printf("|--------------------|--------|----------|----------|--------|------------|--------|--------|\n");
    std::vector<std::pair<const char *, BenchCommand>> actions = timingCommands(prompter, tones);
    actions.emplace_back("Add Entrant", [](core::RunData &r) {
        registration::applyAddEntrant(r.event, r.screen, registration::addEntrant(entrant(5000)));
    });

    for (const auto &[name, work] : actions) {
        for (int n : {100, 1000, 10000}) {
            const double without = timed(n, work, nullptr);
            const double journaled = timed(n, work, &powerCut);
            const double crashSafe = timed(n, work, &crash);
            std::printf("| %-18s | %6d | %8.2f | %8.2f | %5.1fx | %10.2f | %5.1fx | %6d |\n", name, n, without,
                        journaled, journaled / without, crashSafe, crashSafe / without, 16);
        }
    }

    std::printf("\nCommands in a row on one event of 10,000 participants: the history's and the journal's\n"
                "records of each, ms, median of 25\n\n");
    std::printf("| %-18s | %8s | %10s |\n", "command", "journal", "crash-safe");
    std::printf("|--------------------|----------|------------|\n");
    for (const char *command : {"START", "FINISH"})
        std::printf("| %-18s | %8.2f | %10.2f |\n", command, recordsInARow(command, powerCut),
                    recordsInARow(command, crash));

    std::printf("\n| %-52s | %8s | %7s |\n", "record and recovery", "ms", "aim ms");
    std::printf("|------------------------------------------------------|----------|---------|\n");
    wakeUpWithNothingChanged();
    recoveryAfterManyActions();
    longevent::report();
    return 0;
}
