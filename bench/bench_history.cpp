// What the history of commands costs: the record each command leaves, next to the command itself,
// at 100 to 10,000 participants; and the event history window opened on 20,000 commands.

#include "BenchCommands.h"
#include "BenchEvent.h"
#include "BenchSupport.h"
#include "engine/command/History.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/timing/StartSignal.h"
#include "gui/app/EventHistoryWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTableView>

#include <memory>

namespace {

using Work = BenchCommand;

// The median milliseconds of a command on an event of n participants, with or without its record
// in the history after it.
double commandMs(int participants, const Work &work, bool recorded)
{
    std::unique_ptr<core::RunData> run;
    std::unique_ptr<command::History> history;
    return medianMs(
        [&] {
            history.reset();
            run = std::make_unique<core::RunData>();
            fillEvent(run->event, participants);
            if (recorded)
                history = std::make_unique<command::History>(*run);
        },
        [&] {
            work(*run);
            if (history)
                history->record(QStringLiteral("command"), {}, {}, QDateTime::currentDateTime());
        });
}

// Paints of a widget, watched until the first.
class FirstPaint : public QObject
{
public:
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// The window opened on a history of as many commands, each a cell typed in the Entered table, to
// its first paint.
double historyWindowMs(int commands)
{
    core::RunData run;
    fillEvent(run.event, 10000);
    command::History history(run);
    const QDateTime start = QDateTime::currentDateTime();
    for (int n = 0; n < commands; ++n) {
        const int row = 1 + n % (run.event.EntList.rowCount() - 1);
        run.event.EntList.setCell(core::EntrantColumn::PCode, row, QString::number(n));
        history.record(QStringLiteral("Edit"), core::rowName(run.event.EntList, row), QStringLiteral("PCode"),
                       start.addSecs(n));
    }
    SilentPrompter prompter;
    return medianMs([] {},
                    [&] {
                        EventHistoryWindow window(history, run.event, prompter, nullptr);
                        FirstPaint watch;
                        window.findChild<QTableView *>()->viewport()->installEventFilter(&watch);
                        window.refresh();
                        window.show();
                        while (!watch.painted)
                            QApplication::processEvents();
                    },
                    5);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SilentPrompter prompter;
    timing::InstantToneOutput tones;
    std::printf("Commands with and without their record in the history, ms, median of %d runs\n\n", BenchRuns);
    std::printf("| %-18s | %6s | %8s | %8s | %6s |\n", "command", "n", "without", "recorded", "ratio");
    std::printf("|--------------------|--------|----------|----------|--------|\n");
    const auto commands = timingCommands(prompter, tones);
    for (const auto &[name, work] : commands)
        for (int n : {100, 1000, 10000}) {
            const double without = commandMs(n, work, false);
            const double recorded = commandMs(n, work, true);
            std::printf("| %-18s | %6d | %8.2f | %8.2f | %5.1fx |\n", name, n, without, recorded, recorded / without);
        }

    const double openMs = historyWindowMs(20000);
    std::printf("\n| %-52s | %8s | %7s |\n", "window", "ms", "aim ms");
    std::printf("|------------------------------------------------------|----------|---------|\n");
    std::printf("| %-52s | %8.1f | %7d |\n", "history window on 20,000 commands, to first paint", openMs, 100);
    return 0;
}
