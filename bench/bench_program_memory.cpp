// The whole program's memory with a large event, along the operator's own path through the real
// windows: the main window on a program directory of the sample configuration, a backup of
// 10,000 confirmed finishers on 10 courses restored through "Restore Backup", "Start Event", then
// "Produce Results" pressed and its window read once it is shown, painted and the event loop has
// nothing left to do; then every page of it turned to and painted, the window closed, and the
// same once more. Reports the resident set size (VmRSS) and the heap memory in use at each step,
// and the peak resident size (VmHWM).

#include "BenchFinishers.h"
#include "BenchSupport.h"
#include "ProcessMemory.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/SetFiles.h"
#include "engine/core/RunPaths.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/results/TResv5Frm.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <string>

namespace {

constexpr int Finishers = 10000;

// A field of /proc/self/status ("VmRSS", "VmHWM"), as MB of 1000 kB, as the heap is counted.
double statusMb(const QByteArray &field)
{
    return processStatusKb(field) / 1000.0;
}

// The heap memory the program holds now, in MB: what it has freed is not counted, also where the
// C library keeps it for later use rather than handing it back to the system. Large blocks the C
// library maps on their own count too: whether a block of some megabytes is one of them depends
// on what was freed before it.
double heapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

struct Reading
{
    double resident = statusMb("VmRSS");
    double heap = heapInUseMb();
};

void report(const char *what, const Reading &reading, const char *aim)
{
    std::printf("| %-44s | %11.1f | %7.1f | %12s |\n", what, reading.resident, reading.heap, aim);
}

// Runs the event loop until it has handled everything that was waiting (layouts, paints, queued
// calls) and is about to sleep: what the operator's laptop holds while the operator reads.
void waitUntilIdle()
{
    QEventLoop loop;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // The first sleep may come before a queued call has posted its follow-ups: two in a row, a
    // round of events apart, are taken as idle.
    int sleeps = 0;
    const auto connection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (++sleeps == 2)
            loop.quit();
        else
            QTimer::singleShot(0, &loop, [] {});
    });
    QTimer::singleShot(0, &loop, [] {});
    loop.exec();
    QObject::disconnect(connection);
}

void press(QWidget &window, const char *objectName)
{
    auto *button = window.findChild<QPushButton *>(QLatin1String(objectName));
    if (!button) {
        std::fprintf(stderr, "no button %s\n", objectName);
        std::exit(1);
    }
    button->click();
}

// The backup the restore reads, written by the program's own writer from another event whose
// details are complete, so that Start Event goes through; that event is gone again before anything
// is measured. The path of the set's first file, or nothing when it could not be written.
QString writeBackup(const core::RunPaths &paths, core::Prompter &prompter)
{
    core::Event finishers = eventOf(Finishers);
    finishers.details.organiser = QStringLiteral("Tom Tiddler");
    finishers.details.club = QStringLiteral("TT");
    finishers.details.numberOfCourses = Courses;
    if (!backup::writeSet(finishers, paths, backup::SetKind::Backup, prompter))
        return {};
    return QDir(paths.backupFolder).filePath(backup::setFileNames(finishers.fileRoot, backup::SetKind::Backup).front());
}

struct ResultsReadings
{
    Reading open;
    Reading everyPage;
    Reading closed;
};

// Presses "Produce Results"; once its window is shown and idle, reads the memory, turns to every
// page, reads it again and presses "Close".
ResultsReadings produceResults(TDezi5Frm &window)
{
    ResultsReadings readings;
    QTimer::singleShot(0, &window, [&readings] {
        auto *results = qobject_cast<TResv5Frm *>(QApplication::activeModalWidget());
        if (!results) {
            std::fputs("the results window was not shown\n", stderr);
            std::exit(1);
        }
        waitUntilIdle();
        readings.open = Reading();
        auto *pages = results->findChild<QTabWidget *>(QStringLiteral("ResultPages"));
        const int front = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            waitUntilIdle();
        }
        pages->setCurrentIndex(front);
        waitUntilIdle();
        readings.everyPage = Reading();
        press(*results, "ExitBtn");
    });
    press(window, "ResBtn");
    waitUntilIdle();
    readings.closed = Reading();
    return readings;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    for (const char *name : {"Quillfen.ini", "membernameList.txt"})
        QFile::copy(QStringLiteral(QUILLFEN_SAMPLE_DIR "/") + QLatin1String(name), dir.filePath(QLatin1String(name)));
    SilentPrompter prompter;
    prompter.answer = u'Y';
    const std::unique_ptr<TDezi5Frm> window = createProgram(dir.path(), &prompter);
    if (!window->startedUp())
        return 3;
    window->show();
    waitUntilIdle();
    const Reading started;

    prompter.path = writeBackup(window->session().paths(), prompter);
    if (prompter.path.isEmpty()) {
        std::fputs("the backup could not be written\n", stderr);
        return 1;
    }
    press(*window, "RestoreBtn");
    waitUntilIdle();
    if (window->session().event().FinList.rowCount() < Finishers) {
        std::fputs("the backup was not restored\n", stderr);
        return 1;
    }
    press(*window, "StartBtn");
    waitUntilIdle();
    if (!window->session().run().screen.participantPagesShown) {
        std::fputs("the event did not start\n", stderr);
        return 1;
    }
    const Reading restored;
    const ResultsReadings first = produceResults(*window);
    const ResultsReadings again = produceResults(*window);

    std::printf("The whole program with %d confirmed finishers on %d courses\n\n", Finishers, Courses);
    std::printf("| %-44s | %11s | %7s | %12s |\n", "step", "resident MB", "heap MB", "aim resident");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(13, '-').c_str(),
                std::string(9, '-').c_str(), std::string(14, '-').c_str());
    report("main window shown", started, "");
    report("the event restored and started", restored, "");
    report("results produced, the results window open", first.open, "100");
    report("every page of it looked at", first.everyPage, "100");
    report("the results window closed", first.closed, "restored + 10");
    report("results produced again, the window open", again.open, "100");
    report("every page of it looked at", again.everyPage, "100");
    report("the results window closed again", again.closed, "restored + 10");
    std::printf("\npeak resident: %.1f MB\n", statusMb("VmHWM"));
    return 0;
}
