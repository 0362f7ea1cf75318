#pragma once

// What the benchmarks share: the median of repeated runs, the table they print, and a Prompter
// that answers every question at once.

#include "engine/core/Prompter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

inline constexpr int BenchRuns = 15;

// The median and the slowest milliseconds of runs of work; prepare runs untimed before each.
struct RunTimes
{
    double medianMs = 0.0;
    double slowestMs = 0.0;
};

inline RunTimes timedRuns(const std::function<void()> &prepare, const std::function<void()> &work, int runs = BenchRuns)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

inline double medianMs(const std::function<void()> &prepare, const std::function<void()> &work, int runs = BenchRuns)
{
    return timedRuns(prepare, work, runs).medianMs;
}

// A Prompter for benchmarks: every box is answered with the same letter, every file dialog with
// the same path.
class SilentPrompter : public core::Prompter
{
public:
    QString path;
    QChar answer = u'O';

    QChar msgDialog(const QString &, const QString &, const QString &, const QString &) override { return answer; }
    bool inputDialog(const QString &, const QString &, const QString &, QString &) override { return false; }
    void notice(const QString &) override {}
    QString openFile(const core::FileDialogRequest &) override { return path; }
    QString saveFile(const core::FileDialogRequest &) override { return path; }
    bool printText(const core::PrintRequest &) override { return false; }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}
    void openLocation(const QString &) override {}
};
