// Fills, sorts and moves rows of a 10,000-row participant table, and builds and refreshes a view
// over it; prints the median of repeated runs of each.

#include "BenchSupport.h"
#include "engine/core/ParticipantTables.h"
#include "gui/ui/ColumnFitter.h"
#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Participants = 10000;

// The texts of one participant's row.
struct ParticipantTexts
{
    QString surname;
    QString start;
    QString course;
    QString group;
};

std::vector<ParticipantTexts> participantTexts()
{
    std::vector<ParticipantTexts> texts;
    texts.reserve(Participants);
    for (int i = 0; i < Participants; ++i) {
        const int startSecond = 18 * 3600 + (i * 37) % 7200;
        // Surnames in a scrambled order, so that the sort has work to do.
        texts.push_back({QStringLiteral("Surname%1").arg((i * 7919) % Participants, 5, 10, QLatin1Char('0')),
                         QStringLiteral("%1:%2:%3")
                             .arg(startSecond / 3600, 2, 10, QLatin1Char('0'))
                             .arg(startSecond / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(startSecond % 60, 2, 10, QLatin1Char('0')),
                         QStringLiteral("Course %1").arg(i % 10),
                         i % 50 == 0 ? QStringLiteral("%1(1)").arg(i / 50) : QString()});
    }
    return texts;
}

// Fills an Entered table as loading names does: the texts are already there, the table makes
// the rows and their controls.
core::Grid filledEnteredTable(const std::vector<ParticipantTexts> &texts)
{
    core::Grid table = core::makeEnteredTable();
    for (const ParticipantTexts &participant : texts) {
        const int row = table.addRow();
        table.setCell(core::EntrantColumn::Surname, row, participant.surname);
        table.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("First"));
        table.setCell(core::EntrantColumn::Start, row, participant.start);
        table.setCell(core::EntrantColumn::Course, row, participant.course);
        table.setCell(core::EntrantColumn::Club, row, QStringLiteral("NON"));
        table.setCell(core::EntrantColumn::GrpNo, row, participant.group);
        table.setButton(core::EntrantColumn::StFin, row, {QStringLiteral("START"), 60, 24});
        table.setCellColour(core::EntrantColumn::StFin, row, core::StateColour::StartButton);
        table.setCheckBox(core::EntrantColumn::Dnf, row);
        table.setCheckBox(core::EntrantColumn::Extra, row);
    }
    return table;
}

void report(const char *what, const RunTimes &times, double aimMs)
{
    std::printf("| %-46s | %9.2f | %10.2f | %7.0f |\n", what, times.medianMs, times.slowestMs, aimMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::printf("Grid of %d participants, median of %d runs\n\n", Participants, BenchRuns);
    std::printf("| %-46s | %9s | %10s | %7s |\n", "operation", "median ms", "slowest ms", "aim ms");
    std::printf("|%s|%s|%s|%s|\n", std::string(48, '-').c_str(), std::string(11, '-').c_str(),
                std::string(12, '-').c_str(), std::string(9, '-').c_str());

    // The table's work alone; the second figure also times formatting the texts and freeing the
    // table filled before, as this benchmark once did.
    const std::vector<ParticipantTexts> texts = participantTexts();
    core::Grid table = core::makeEnteredTable();
    report("fill 10,000 rows with controls",
           timedRuns([&] { table = core::makeEnteredTable(); }, [&] { table = filledEnteredTable(texts); }), 16);
    report("the same, texts formatted and old table freed",
           timedRuns([] {}, [&] { table = filledEnteredTable(participantTexts()); }), 16);

    core::Grid sorted = table;
    report("sort by Surname", timedRuns([&] { sorted = table; }, [&] { core::sortParticipants(sorted, 0); }), 16);
    report("sort by Start (text column)",
           timedRuns([&] { sorted = table; }, [&] { core::sortParticipants(sorted, core::EntrantColumn::Start); }), 16);

    // Moving rows: a group's worth leaves the table in one pass and lands in another.
    core::Grid entered = table;
    core::Grid started = core::makeStartedTable();
    report("move 200 rows to another table",
           timedRuns(
               [&] {
                   entered = table;
                   started = core::makeStartedTable();
               },
               [&] {
                   entered.removeRowsWhere([&](int row) {
                       if (row % 50 != 0)
                           return false;
                       const int to = started.addRow();
                       for (int c = 0; c < started.columnCount(); ++c)
                           started.setCell(c, to, entered.cell(c, row));
                       return true;
                   });
               }),
           16);
    report("delete one row near the top", timedRuns([&] { entered = table; }, [&] { entered.removeRow(2); }), 16);

    core::Grid shown = table;
    std::unique_ptr<GridView> view;
    report("create a view over the table and show it",
           timedRuns([&] { view.reset(); },
                     [&] {
                         view = std::make_unique<GridView>(shown);
                         view->resize(1200, 700);
                         view->show();
                         QApplication::processEvents();
                     }),
           50);
    report("refresh the view after a row left",
           timedRuns([&] { shown.removeRow(shown.rowCount() - 1); },
                     [&] {
                         view->refresh();
                         view->repaint();
                     }),
           4);
    report("refresh the view after cells changed",
           timedRuns([&] { shown.setCell(0, 5, QStringLiteral("Changed")); },
                     [&] {
                         view->refresh();
                         view->repaint();
                     }),
           4);
    // What a participant page adds after each change: its columns laid out in the room there is,
    // once the event loop turns.
    new ColumnFitter(view.get(), {core::EntrantColumn::Surname, core::EntrantColumn::FirstName});
    QApplication::processEvents();
    report("lay its columns out after cells changed",
           timedRuns(
               [&] {
                   shown.setCell(0, 7, QStringLiteral("Changed-Surname"));
                   view->refresh();
                   view->repaint(); // the refresh's own paint, timed above
               },
               [] { QApplication::processEvents(); }),
           4);
    return 0;
}
