// START, FINISH and Confirm Finishers at 100, 1,000 and 10,000 participants on 10 courses,
// without the tones: a silent output ends each signal at once. Median of repeated runs.

#include "BenchSupport.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"
#include "timing/Finishing.h"
#include "timing/StartSignal.h"
#include "timing/Starting.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 9;

class InstantTones : public ToneOutput
{
public:
    void play(const QList<ToneStep> &, std::function<void()> finished) override
    {
        if (finished)
            finished();
    }
    bool isPlaying() const override { return false; }
};

void addTenCourses(EventData &event)
{
    event.courseTable.setRowCount(11);
    for (int c = 0; c < 10; ++c) {
        event.courseTable.setCell(CourseColumn::Name, c + 1, QStringLiteral("Course %1").arg(c));
        event.courseTable.setCell(CourseColumn::Length, c + 1, QStringLiteral("%1.5").arg(c + 2));
    }
}

// An event of n participants: half still entered, a quarter running, a quarter awaiting
// confirmation, on 10 courses.
void fillEvent(EventData &event, int participants)
{
    event.clock.switchOn();
    addTenCourses(event);
    for (int i = 0; i < participants; ++i) {
        Grid &table = i % 2 == 0 ? event.EntList : event.StartList;
        const int row = table.addRow();
        table.setCell(EntrantColumn::Surname, row,
                      QStringLiteral("Surname%1").arg((i * 7919) % participants, 5, 10, QLatin1Char('0')));
        table.setCell(EntrantColumn::FirstName, row, QStringLiteral("First"));
        table.setCell(EntrantColumn::Course, row, QStringLiteral("Course %1").arg(i % 10));
        if (i % 2 == 0) {
            setEnteredControls(table, row);
            continue;
        }
        table.setCell(EntrantColumn::StFin, row, i % 4 == 1 ? QStringLiteral("S") : QStringLiteral("X"));
        table.setCell(EntrantColumn::Start, row, QStringLiteral("18:00:00"));
        table.setCell(EntrantColumn::Time, row, QStringLiteral("41:32"));
        setRunningControls(table, row);
    }
    sortParticipants(event.EntList, 0);
    sortParticipants(event.StartList, 0);
}

double medianMs(int participants, const std::function<void(EventData &)> &work)
{
    std::vector<double> times;
    for (int run = 0; run < Runs; ++run) {
        EventData event;
        fillEvent(event, participants);
        QElapsedTimer timer;
        timer.start();
        work(event);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SilentPrompter prompter;
    InstantTones tones;
    std::printf("Timing operations without their tones, median of %d runs\n\n", Runs);
    std::printf("| %-24s | %9s | %9s | %9s | %7s |\n", "operation", "100", "1,000", "10,000", "aim ms");
    std::printf("|--------------------------|-----------|-----------|-----------|---------|\n");
    const auto row = [](const char *what, const std::function<void(EventData &)> &work) {
        std::printf("| %-24s | %9.2f | %9.2f | %9.2f | %7d |\n", what, medianMs(100, work), medianMs(1000, work),
                    medianMs(10000, work), 16);
    };
    row("START", [&](EventData &e) { EntListButtonClick(e, e.EntList.rowCount() / 2, prompter, tones, {}); });
    row("FINISH", [&](EventData &e) {
        StartListButtonClick(e, FindSurname(e.StartList, QStringLiteral("Surname")), prompter, tones);
    });
    row("Confirm Finishers", [](EventData &e) { MoveFinishers(e); });
    return 0;
}
