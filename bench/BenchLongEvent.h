#pragma once

// A long event through the event session, as the program runs one: 10,000 participants, then
// 2,000 commands (STARTs, FINISHes, times for the scratch pad and Confirm Finishers) each recorded
// in the history and the journal. The program that recorded it and the program that recovered it
// each run in a process of their own, so that each one's memory is its own; the recovered one then
// takes every command back with Undo and makes them again with Redo. Before that, a process of
// its own replays the recorded history against the event it ends at (event/Replay.h).

#include "BenchEvent.h"
#include "BenchSupport.h"
#include "SessionFixture.h"
#include "engine/core/ParticipantTables.h"
#include "engine/event/Replay.h"
#include "engine/event/Session.h"
#include "engine/journal/JournalFiles.h"
#include "engine/journal/JournalReader.h"
#include "engine/journal/Recovery.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <optional>
#include <time.h>
#include <unistd.h>

namespace longevent {

constexpr int Participants = 10000;
constexpr int Commands = 2000;

// The resident set size of this process now, in MB.
inline double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// The heap the program holds now, in MB, without what it freed and the C library keeps.
inline double heapInUseMb()
{
    return double(mallinfo2().uordblks) / 1e6;
}

// The journal in the folder that is still open (the others were put aside), database and log.
inline qint64 openJournalBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QString &path : journal::JournalFiles::journalsIn(folder))
        bytes += QFileInfo(path).size() + QFileInfo(path + QStringLiteral("-wal")).size();
    return bytes;
}

inline std::unique_ptr<event::Session> newSession(core::Prompter &prompter, const QString &folder)
{
    auto session = std::make_unique<event::Session>(prompter);
    fixtureRun(*session).paths.backupFolder = folder;
    session->setToneOutputs(std::make_unique<timing::InstantToneOutput>(),
                            std::make_unique<timing::InstantToneOutput>());
    return session;
}

// A row of the Started table still out, from the middle on, or from the top.
inline int runnerOut(const core::Grid &started)
{
    for (int pass = 0; pass < 2; ++pass)
        for (int row = pass ? started.firstDataRow() : started.rowCount() / 2; row < started.rowCount(); ++row)
            if (started.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Started)
                return row;
    return -1;
}

// What one kind of command added to the journal, in bytes per command.
struct Growth
{
    qint64 bytes = 0;
    int commands = 0;
    double perCommandKb() const { return commands ? double(bytes) / commands / 1e3 : 0; }
};

// The program that records: the event filled, then the commands in rounds of twenty (eight
// STARTs, eight FINISHes, three times for the scratch pad, one Confirm Finishers). Prints its
// memory and what each kind of command added to the journal, then stops without Quit.
inline int record(const QString &folder)
{
    SilentPrompter prompter;
    prompter.answer = u'Y'; // "Replace Finish Time?" never comes: each runner finishes once
    std::unique_ptr<event::Session> session = newSession(prompter, folder);
    fillEvent(fixtureEvent(*session), Participants);
    session->begin(false, {});
    Growth starts;
    Growth finishes;
    Growth others;
    for (int n = 0; n < Commands; ++n) {
        const int step = n % 20;
        const qint64 before = openJournalBytes(folder);
        Growth *growth = &others;
        core::Event &event = fixtureEvent(*session);
        if (step < 8) {
            session->start(1 + (n * 7919) % (event.EntList.rowCount() - 1));
            growth = &starts;
        } else if (step < 16) {
            session->finish(runnerOut(event.StartList));
            growth = &finishes;
        } else if (step < 19) {
            session->finishToScratchPad();
        } else {
            session->perform(core::Command{core::CommandKind::ConfirmFinishers});
        }
        growth->bytes += openJournalBytes(folder) - before;
        ++growth->commands;
    }
    std::printf("%.1f %.1f %.2f %.2f %lld %d\n", residentMb(), heapInUseMb(), starts.perCommandKb(),
                finishes.perCommandKb(), openJournalBytes(folder),
                int(session->history() ? session->history()->records().size() : 0));
    std::fflush(stdout);
    // Killed rather than ended: the next start finds the journal open.
    _exit(0);
}

// The processor time this process has used, in ms: a step's time without its waits for the disk.
inline double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// One step through the history with the journal's record after it: its time, and the processor's
// time of it.
struct StepTimes
{
    std::vector<double> ms;
    std::vector<double> processor;
};

inline void step(event::Session &session, command::Record::Kind kind, StepTimes &times)
{
    const double processorBefore = processorMs();
    QElapsedTimer timer;
    timer.start();
    session.stepThroughHistory(kind);
    times.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    times.processor.push_back(processorMs() - processorBefore);
}

// The median and the slowest of a list of times.
inline std::pair<double, double> medianAndSlowest(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? std::pair{0.0, 0.0} : std::pair{times[times.size() / 2], times.back()};
}

// The program that recovers: its memory once the event is back, then Undo all the way back and
// Redo all the way again, each step's time and what the steps added to the journal.
inline int recover(const QString &folder)
{
    SilentPrompter prompter;
    prompter.answer = u'R'; // "Recover"
    std::unique_ptr<event::Session> session = newSession(prompter, folder);
    journal::KeptBeside kept;
    if (!journal::offerRecovery(fixtureRun(*session), prompter, QDateTime::currentDateTime(), &kept)) {
        std::fprintf(stderr, "nothing recovered\n");
        return 1;
    }
    session->begin(true, kept);
    kept = {};
    const double resident = residentMb();
    const double heap = heapInUseMb();
    const qint64 journalBefore = openJournalBytes(folder);
    StepTimes undo;
    prompter.answer = u'U';
    while (session->history()->toUndo())
        step(*session, command::Record::Kind::Undo, undo);
    const qint64 journalUndone = openJournalBytes(folder);
    StepTimes redo;
    prompter.answer = u'R';
    while (session->history()->toRedo() && redo.ms.size() < undo.ms.size())
        step(*session, command::Record::Kind::Redo, redo);
    const auto [undoMedian, undoSlowest] = medianAndSlowest(undo.ms);
    const auto [redoMedian, redoSlowest] = medianAndSlowest(redo.ms);
    const auto [undoProcessor, undoProcessorSlowest] = medianAndSlowest(undo.processor);
    const auto [redoProcessor, redoProcessorSlowest] = medianAndSlowest(redo.processor);
    std::printf("%.1f %.1f %lld %lld %lld %zu %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", resident, heap, journalBefore,
                journalUndone, openJournalBytes(folder), undo.ms.size(), undoMedian, undoSlowest, redoMedian,
                redoSlowest, undoProcessor, undoProcessorSlowest, redoProcessor, redoProcessorSlowest);
    std::fflush(stdout);
    _exit(0);
}

// The replay of the journal the recording left: the time from the journal's image read to the
// replay's end (the event recovered, the history taken back to its start and every command applied
// again and compared), the commands replayed and the records that failed. Says the first failures
// on the error output.
inline int replay(const QString &folder)
{
    const QStringList journals = journal::JournalFiles::journalsIn(folder);
    if (journals.size() != 1) {
        std::fprintf(stderr, "no journal to replay\n");
        return 1;
    }
    journal::JournalImage image = journal::readJournal(journals.front());
    QElapsedTimer timer;
    timer.start();
    const event::ReplayResult result = event::replayJournal(std::move(image));
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("%.1f %d %zu\n", ms, result.commandsReplayed, result.failures.size());
    if (!result.holds())
        std::fprintf(stderr, "the replay: %s\n", qPrintable(result.summary().section(u'\n', 0, 3)));
    std::fflush(stdout);
    _exit(0);
}

// Runs this benchmark again as a program of its own doing one part: its printed figures.
inline QList<double> runPart(const char *part, const QString &folder)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(part), folder});
    child.waitForFinished(-1);
    QList<double> figures;
    for (const QByteArray &figure : child.readAllStandardOutput().simplified().split(' '))
        figures << figure.toDouble();
    return figures;
}

// When the benchmark was started as one part of the long event: that part's exit code.
inline std::optional<int> runAsPart(int argc, char *argv[])
{
    if (argc < 3)
        return std::nullopt;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (qstrcmp(argv[1], "record-long-event") == 0)
        return record(folder);
    if (qstrcmp(argv[1], "replay-long-event") == 0)
        return replay(folder);
    if (qstrcmp(argv[1], "recover-long-event") == 0)
        return recover(folder);
    return std::nullopt;
}

// The table of the long event: the memory of the program that recorded and the one that
// recovered, the Undo and Redo steps, and what START, FINISH and Undo add to the journal.
inline void report()
{
    QTemporaryDir folder;
    const QList<double> recorded = runPart("record-long-event", folder.path());
    const QList<double> replayed = runPart("replay-long-event", folder.path());
    const QList<double> recovered = runPart("recover-long-event", folder.path());
    if (recorded.size() < 6 || replayed.size() < 3 || recovered.size() < 14) {
        std::printf("the long event did not run\n");
        return;
    }
    const double mb = 1e6;
    const double steps = recovered[5];
    std::printf("\nA long event: %d participants, %d commands through the session (%g records), "
                "then recovered\n\n",
                Participants, Commands, recorded[5]);
    std::printf("| %-52s | %10s | %10s |\n", "measure", "figure", "aim");
    std::printf("|------------------------------------------------------|------------|------------|\n");
    std::printf("| %-52s | %10.1f | %10s |\n", "the program that recorded, resident MB", recorded[0], "");
    std::printf("| %-52s | %10.1f | %10s |\n", "the program that recovered, resident MB", recovered[0], "");
    std::printf("| %-52s | %9.2fx | %10s |\n", "  ratio", recovered[0] / recorded[0], "1.25x");
    std::printf("| %-52s | %10.1f | %10s |\n", "the program that recorded, heap in use MB", recorded[1], "");
    std::printf("| %-52s | %10.1f | %10s |\n", "the program that recovered, heap in use MB", recovered[1], "");
    std::printf("| %-52s | %10.1f | %10s |\n", "replay of the history, ms", replayed[0], "1000");
    std::printf("| %-52s | %10g | %10s |\n", "  commands replayed", replayed[1], "");
    std::printf("| %-52s | %10g | %10s |\n", "  records that fail the replay", replayed[2], "0");
    std::printf("| %-52s | %10.2f | %10s |\n", "Undo step, median ms", recovered[6], "10");
    std::printf("| %-52s | %10.2f | %10s |\n", "Undo step, slowest ms", recovered[7], "10");
    std::printf("| %-52s | %10.2f | %10s |\n", "Redo step, median ms", recovered[8], "10");
    std::printf("| %-52s | %10.2f | %10s |\n", "Redo step, slowest ms", recovered[9], "10");
    std::printf("| %-52s | %10.2f | %10s |\n", "  the processor's time of an Undo step, median ms", recovered[10], "");
    std::printf("| %-52s | %10.2f | %10s |\n", "  the same, slowest ms", recovered[11], "");
    std::printf("| %-52s | %10.2f | %10s |\n", "  the processor's time of a Redo step, median ms", recovered[12], "");
    std::printf("| %-52s | %10.2f | %10s |\n", "  the same, slowest ms", recovered[13], "");
    std::printf("| %-52s | %10.2f | %10s |\n", "journal added by a START, KB", recorded[2], "2");
    std::printf("| %-52s | %10.2f | %10s |\n", "journal added by a FINISH, KB", recorded[3], "2");
    std::printf("| %-52s | %10.1f | %10s |\n", "journal after the commands, MB", recorded[4] / mb, "");
    std::printf("| %-52s | %10.1f | %10s |\n", "journal of the recovered program, MB", recovered[2] / mb, "");
    std::printf("| %-52s | %10.1f | %10s |\n", "  after Undo all the way back, MB", recovered[3] / mb, "");
    std::printf("| %-52s | %10.1f | %10s |\n", "  after Redo all the way again, MB", recovered[4] / mb, "");
    std::printf("| %-52s | %10.2f | %10s |\n", "journal added by an Undo step, KB",
                steps ? (recovered[3] - recovered[2]) / steps / 1e3 : 0.0, "its command");
    std::printf("| %-52s | %10.2f | %10s |\n", "journal added by the commands, KB each", (recorded[4]) / Commands / 1e3,
                "");
}

} // namespace longevent
