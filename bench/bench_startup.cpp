// The program's start-up to its first shown window against a bare Qt window started the same way:
// startup_program and startup_bare, beside this executable, each run as a process, offscreen,
// alternately, timed from its start to its exit (each ends as soon as its window is first
// painted). Prints the medians and their ratios. The program is held to the bare window showing
// one line of text, which pays what any window with text pays first: the font set-up.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int Runs = 15;

// A fresh program directory holding copies of the sample configuration and member name list.
bool fillProgramDir(const QTemporaryDir &dir)
{
    for (const char *name : {"Quillfen.ini", "membernameList.txt"}) {
        const QString to = QDir(dir.path()).filePath(QString::fromLatin1(name));
        if (!QFile::copy(QStringLiteral(QUILLFEN_SAMPLE_DIR "/") + QString::fromLatin1(name), to))
            return false;
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// Milliseconds from the start of the executable to its exit; nothing when it failed.
std::optional<double> runOnce(const QString &executable, const QStringList &options = {})
{
    QTemporaryDir dir;
    if (!dir.isValid() || !fillProgramDir(dir)) {
        std::fputs("cannot copy the sample files from " QUILLFEN_SAMPLE_DIR "\n", stderr);
        return std::nullopt;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels); // Qt's start-up notices, shown on failure
    QElapsedTimer timer;
    timer.start();
    process.start(executable, QStringList{dir.path()} + options);
    const bool finished = process.waitForFinished(30000);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed (%s, exit code %d):\n%s\n", qPrintable(executable),
                     qPrintable(process.errorString()), process.exitCode(), process.readAll().constData());
        return std::nullopt;
    }
    return ms;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QDir here(QCoreApplication::applicationDirPath());
    const QString program = here.filePath(QStringLiteral("startup_program"));
    const QString bare = here.filePath(QStringLiteral("startup_bare"));

    // One untimed run of each first, so that all start from warm file caches.
    std::vector<double> programTimes;
    std::vector<double> bareTimes;
    std::vector<double> textTimes;
    for (int run = -1; run < Runs; ++run) {
        const std::optional<double> programMs = runOnce(program);
        const std::optional<double> bareMs = runOnce(bare);
        const std::optional<double> textMs = runOnce(bare, {QStringLiteral("--with-text")});
        if (!programMs || !bareMs || !textMs)
            return 1;
        if (run >= 0) {
            programTimes.push_back(*programMs);
            bareTimes.push_back(*bareMs);
            textTimes.push_back(*textMs);
        }
    }

    const double programMedian = median(programTimes);
    const double bareMedian = median(bareTimes);
    const double textMedian = median(textTimes);
    std::printf("Start-up to the first shown window, offscreen, process start to exit, median of %d runs each\n\n",
                Runs);
    std::printf("| %-46s | %9s | %7s |\n", "measure", "value", "aim");
    std::printf("|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(11, '-').c_str(),
                std::string(9, '-').c_str());
    std::printf("| %-46s | %9.1f | %7s |\n", "program start-up, ms", programMedian, "");
    std::printf("| %-46s | %9.1f | %7s |\n", "bare Qt window start-up, ms", bareMedian, "");
    std::printf("| %-46s | %8.2fx | %7s |\n", "ratio to the bare window", programMedian / bareMedian, "");
    std::printf("| %-46s | %9.1f | %7s |\n", "bare window with one line of text, ms", textMedian, "");
    std::printf("| %-46s | %8.2fx | %7s |\n", "its ratio to the bare window", textMedian / bareMedian, "");
    std::printf("| %-46s | %8.2fx | %6.1fx |\n", "program to the window with one line of text",
                programMedian / textMedian, 1.5);
    return 0;
}
