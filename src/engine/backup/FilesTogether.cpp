#include "FilesTogether.h"

#include "engine/core/TextFile.h"

#include <QFile>
#include <QThreadPool>
#include <QtConcurrent>

#include <filesystem>
#include <numeric>
#include <optional>
#include <system_error>
#include <vector>

namespace backup {

namespace {

namespace fs = std::filesystem;

fs::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString reasonOf(const std::error_code &code)
{
    return QString::fromLocal8Bit(code.message());
}

// One file's way into place: its temporary, and the previous file kept under a second name until
// the end.
struct Step
{
    QString target;
    QString temporaryName;
    fs::path targetPath;
    fs::path temporary;
    fs::path previous;
    bool hadPrevious = false;
    bool placed = false;
};

std::vector<Step> stepsFor(const QList<SetFile> &files)
{
    std::vector<Step> steps;
    steps.reserve(size_t(files.size()));
    for (const SetFile &file : files) {
        const QString temporary = file.path + QStringLiteral(".new");
        steps.push_back(
            {file.path, temporary, fsPath(file.path), fsPath(temporary), fsPath(file.path + QStringLiteral(".old"))});
    }
    return steps;
}

// Removes the temporaries left and the second names of the previous files.
void cleanUp(const std::vector<Step> &steps)
{
    std::error_code ignored;
    for (const Step &step : steps) {
        if (fs::is_regular_file(fs::symlink_status(step.temporary, ignored)))
            fs::remove(step.temporary, ignored);
        if (step.hadPrevious)
            fs::remove(step.previous, ignored);
    }
}

// The previous file stays reachable under a second name (a hard link, or a copy where the file
// system has none), so that a rename failing later can put it back.
std::error_code keepPrevious(Step &step)
{
    std::error_code code;
    if (!fs::is_regular_file(fs::symlink_status(step.targetPath, code)))
        return {};
    std::error_code ignored;
    fs::remove(step.previous, ignored);
    fs::create_hard_link(step.targetPath, step.previous, code);
    if (code) {
        code.clear();
        fs::copy_file(step.targetPath, step.previous, fs::copy_options::overwrite_existing, code);
    }
    if (!code)
        step.hadPrevious = true;
    return code;
}

// Puts back the files already replaced: the previous file, or none where there was none.
void putBack(const std::vector<Step> &steps)
{
    std::error_code ignored;
    for (const Step &back : steps) {
        if (!back.placed)
            continue;
        if (back.hadPrevious)
            fs::rename(back.previous, back.targetPath, ignored);
        else
            fs::remove(back.targetPath, ignored);
    }
}

} // namespace

bool writeFilesTogether(const QList<SetFile> &files, QString &failedPath, QString &error)
{
    std::vector<Step> steps = stepsFor(files);
    const auto fail = [&](const Step &step, const QString &reason) {
        failedPath = step.target;
        error = reason;
        cleanUp(steps);
        return false;
    };

    // Each temporary waits for the disk to hold it; they are written side by side, each on a thread
    // of its own (the threads wait rather than compute, so they need no core each), so that all the
    // waits overlap. The first that failed, in the set's order, is told.
    std::vector<size_t> order(steps.size());
    std::iota(order.begin(), order.end(), size_t(0));
    static QThreadPool writers;
    writers.setMaxThreadCount(qMax(writers.maxThreadCount(), int(order.size())));
    const QList<std::optional<QString>> failures = QtConcurrent::blockingMapped<QList<std::optional<QString>>>(
        &writers, order, [&](size_t i) -> std::optional<QString> {
            QString reason;
            if (core::writeFileAtomically(steps[i].temporaryName, files[qsizetype(i)].bytes, reason))
                return std::nullopt;
            return reason;
        });
    for (size_t i = 0; i < steps.size(); ++i)
        if (failures[qsizetype(i)])
            return fail(steps[i], *failures[qsizetype(i)]);
    for (Step &step : steps) {
        const std::error_code code = keepPrevious(step);
        if (code)
            return fail(step, reasonOf(code));
    }
    for (Step &step : steps) {
        std::error_code code;
        fs::rename(step.temporary, step.targetPath, code);
        if (code) {
            putBack(steps);
            std::error_code ignored;
            return fail(step, fs::is_directory(step.targetPath, ignored)
                                  ? QStringLiteral("A folder of that name is in the way")
                                  : reasonOf(code));
        }
        step.placed = true;
    }
    std::error_code ignored;
    for (const Step &step : steps)
        if (step.hadPrevious)
            fs::remove(step.previous, ignored);
    return true;
}

} // namespace backup
