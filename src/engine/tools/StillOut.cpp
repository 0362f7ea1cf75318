/*
 * Finds who is still out and for how long. runnersOut takes each Started row with no Time, and
 * tenthsOut measures its time out against the race clock. stillOutPages then splits those runners
 * by course into at most StillOutPageCount pages, each a grid from makeStillOutTable. The runners
 * are collected once, and every page filters that same list by course name.
 */
#include "StillOut.h"

#include "OTimeCalc.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TimeTexts.h"

#include <algorithm>

namespace tools {

core::Grid makeStillOutTable()
{
    core::Grid table({QStringLiteral("Surname"), QStringLiteral("First Name"), QStringLiteral("Elapsed Time")},
                     core::Grid::BlankRow::None);
    for (int column = 0; column < table.columnCount(); ++column)
        table.setColumnEditor(column, core::CellEditor::None);
    return table;
}

qint64 tenthsOut(const core::Event &event, const QString &start)
{
    const QTime base = event.clock.BaseTime().time();
    // The clock's base time in seconds since midnight, or 0 when the base time is invalid.
    const int switchOn = base.isValid() ? base.msecsSinceStartOfDay() / 1000 : 0;
    const std::optional<int> started = readStandardTime(start);
    // The seconds from switch-on to the start, in tenths; with a base of 10:00:00 and a start of
    // 10:05:00 this is 300 s, or 3000 tenths, so a clock reading 5000 tenths leaves 2000 tenths
    // out.
    const qint64 startTenths = started ? qint64(core::secondsBetween(switchOn, *started)) * 10 : 0;
    return event.clock.ElapsedTenths() - startTenths;
}

std::vector<RunnerOut> runnersOut(const core::Event &event)
{
    const core::Grid &started = event.StartList;
    std::vector<RunnerOut> out;
    for (int r = 1; r < started.rowCount(); ++r) {
        if (started.isBlankRow(r) || !started.cell(core::EntrantColumn::Time, r).isEmpty())
            continue;
        const QString start = started.cell(core::EntrantColumn::Start, r);
        out.push_back({started.cell(core::EntrantColumn::Surname, r), started.cell(core::EntrantColumn::FirstName, r),
                       started.cell(core::EntrantColumn::Course, r), start, tenthsOut(event, start)});
    }
    return out;
}

std::vector<StillOutPage> stillOutPages(const core::Event &event)
{
    const core::Grid &courses = event.courseTable;
    // Bounded by the course counter, by the table's rows less the header, and by
    // StillOutPageCount, never below 0; a counter of 5 with 4 table rows gives min(5, 3) = 3
    // pages.
    const int pages = std::clamp(std::min(event.counters.courses, courses.rowCount() - 1), 0, StillOutPageCount);
    const std::vector<RunnerOut> out = runnersOut(event);

    std::vector<StillOutPage> result(static_cast<size_t>(pages));
    for (int k = 1; k <= pages; ++k) {
        StillOutPage &page = result[size_t(k - 1)];
        // Course k is on table row k, since row 0 is the header.
        page.caption = courses.cell(core::CourseColumn::Name, k);
        for (const RunnerOut &runner : out) {
            if (runner.course != page.caption)
                continue;
            const int row = page.table.addRow();
            page.table.setCell(StillOutColumn::Surname, row, runner.surname);
            page.table.setCell(StillOutColumn::FirstName, row, runner.firstName);
            // The elapsed time stays in tenths until it is formatted here.
            page.table.setCell(StillOutColumn::ElapsedTime, row, core::FormatOTime(runner.tenthsOut));
        }
    }
    return result;
}

} // namespace tools
