// The whole program's memory with a large event: the main window on a program directory of the
// sample configuration, a backup of 10,000 confirmed finishers restored through Restore, the
// results produced and their window open; then the results window closed, and the same once more.
// Reports the resident set size and the heap memory in use at each step.

#include "BenchFinishers.h"
#include "BenchSupport.h"
#include "engine/backup/BackupSets.h"
#include "engine/backup/SetFiles.h"
#include "engine/core/RunPaths.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"
#include "gui/results/TResv5Frm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Finishers = 10000;

// The resident set size of this process now, in MB.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// The heap memory the program holds now, in MB: what it has freed is not counted, also where the
// C library keeps it for later use rather than handing it back to the system.
double heapInUseMb()
{
    return double(mallinfo2().uordblks) / 1e6;
}

// The most this process has been resident so far, in MB.
double peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0 / 1e6; // kilobytes on Linux
}

struct Reading
{
    double resident = residentMb();
    double heap = heapInUseMb();
};

void report(const char *what, const Reading &reading, const char *aim)
{
    std::printf("| %-44s | %11.1f | %7.1f | %12s |\n", what, reading.resident, reading.heap, aim);
}

// Waits until the results window is open and its outputs are on its pages, reads the memory, and
// closes it.
void readWhileOpen(Reading &open)
{
    QTimer::singleShot(20, [&open] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *results = qobject_cast<TResv5Frm *>(window);
            const auto *xml = results ? results->findChild<QPlainTextEdit *>(QStringLiteral("XMLrep")) : nullptr;
            if (xml && results->isVisible() && xml->blockCount() > 1) {
                open = Reading();
                results->accept();
                return;
            }
        }
        readWhileOpen(open);
    });
}

// Produce Results with its window read while open; then the reading once it has closed.
Reading produceResults(TDezi5Frm &window, Reading &open)
{
    readWhileOpen(open);
    window.ResBtnClick();
    QApplication::processEvents();
    return {};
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
    QApplication::processEvents();
    const Reading started;

    // The backup the restore reads, written by the program's own writer from another event.
    core::Event finishers = eventOf(Finishers);
    if (!backup::writeSet(finishers, window->session().paths(), backup::SetKind::Backup, prompter)) {
        std::fputs("the backup could not be written\n", stderr);
        return 1;
    }
    prompter.path = QDir(window->session().paths().backupFolder)
                        .filePath(backup::setFileNames(finishers.fileRoot, backup::SetKind::Backup).front());
    QMetaObject::invokeMethod(window.get(), "RestoreBtnClick");
    QApplication::processEvents();
    if (window->session().event().FinList.rowCount() < Finishers) {
        std::fputs("the backup was not restored\n", stderr);
        return 1;
    }
    const Reading restored;
    Reading open;
    const Reading closed = produceResults(*window, open);
    Reading openAgain;
    const Reading closedAgain = produceResults(*window, openAgain);

    std::printf("The whole program with %d confirmed finishers on %d courses\n\n", Finishers, Courses);
    std::printf("| %-44s | %11s | %7s | %12s |\n", "step", "resident MB", "heap MB", "aim resident");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(13, '-').c_str(),
                std::string(9, '-').c_str(), std::string(14, '-').c_str());
    report("main window shown", started, "");
    report("the event restored", restored, "");
    report("results produced, the results window open", open, "100");
    report("the results window closed", closed, "");
    report("results produced again, the window open", openAgain, "100");
    report("the results window closed again", closedAgain, "");
    std::printf("\npeak resident: %.1f MB\n", peakMb());
    return 0;
}
