// START, FINISH and Confirm Finishers at 100, 1,000 and 10,000 participants on 10 courses,
// without the tones: a silent output ends each signal at once. Median of repeated runs.

#include "BenchEvent.h"
#include "BenchSupport.h"
#include "TimingByHand.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/ScreenState.h"
#include "engine/timing/Finishing.h"
#include "engine/timing/StartSignal.h"
#include "engine/timing/Starting.h"

#include <QCoreApplication>

#include <cstdio>
#include <functional>

namespace {

constexpr int Runs = 9;

// The median milliseconds of work on a freshly filled event of that many participants.
double timedMs(int participants, const std::function<void(core::Event &)> &work)
{
    core::Event event;
    return medianMs(
        [&] {
            event = core::Event();
            fillEvent(event, participants);
        },
        [&] { work(event); }, Runs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    SilentPrompter prompter;
    timing::InstantToneOutput tones;
    std::printf("Timing operations without their tones, median of %d runs\n\n", Runs);
    std::printf("| %-24s | %9s | %9s | %9s | %7s |\n", "operation", "100", "1,000", "10,000", "aim ms");
    std::printf("|--------------------------|-----------|-----------|-----------|---------|\n");
    const auto row = [](const char *what, const std::function<void(core::Event &)> &work) {
        std::printf("| %-24s | %9.2f | %9.2f | %9.2f | %7d |\n", what, timedMs(100, work), timedMs(1000, work),
                    timedMs(10000, work), 16);
    };
    // The window's state the operations keep up: the page captions and a start signal sounding.
    core::ScreenState screen;
    row("START",
        [&](core::Event &e) { byHand::recordStart(e, screen, e.EntList.rowCount() / 2, prompter, tones, {}); });
    row("FINISH", [&](core::Event &e) {
        byHand::recordFinish(e, timing::findSurname(e.StartList, QStringLiteral("Surname")), prompter, tones);
    });
    row("Confirm Finishers", [&](core::Event &e) { timing::MoveFinishers(e, screen.captions); });
    return 0;
}
