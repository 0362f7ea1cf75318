#include "StillOut.h"

#include "OTimeCalc.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/TimeTexts.h"

#include <algorithm>

Grid makeStillOutTable()
{
    Grid table({QStringLiteral("Surname"), QStringLiteral("First Name"), QStringLiteral("Elapsed Time")},
               Grid::BlankRow::None);
    for (int column = 0; column < table.columnCount(); ++column)
        table.setColumnEditor(column, CellEditor::None);
    return table;
}

qint64 TenthsOut(const EventData &event, const QString &start)
{
    const QTime base = event.clock.BaseTime().time();
    const int switchOn = base.isValid() ? base.msecsSinceStartOfDay() / 1000 : 0;
    const std::optional<int> started = ReadStandardTime(start);
    const qint64 startTenths = started ? qint64(SecondsBetween(switchOn, *started)) * 10 : 0;
    return event.clock.ElapsedTenths() - startTenths;
}

std::vector<StillOutPage> NomadsBtnClick(const EventData &event)
{
    const Grid &courses = event.courseTable;
    const Grid &started = event.StartList;
    const int pages = std::clamp(std::min(event.counters.ncs, courses.rowCount() - 1), 0, StillOutPageCount);

    std::vector<StillOutPage> result(static_cast<size_t>(pages));
    for (int k = 1; k <= pages; ++k) {
        StillOutPage &page = result[size_t(k - 1)];
        page.caption = courses.cell(CourseColumn::Name, k);
        for (int r = 1; r < started.rowCount(); ++r) {
            if (started.isBlankRow(r) || started.cell(EntrantColumn::Course, r) != page.caption ||
                !started.cell(EntrantColumn::Time, r).isEmpty())
                continue;
            const int row = page.table.addRow();
            page.table.setCell(StillOutColumn::Surname, row, started.cell(EntrantColumn::Surname, r));
            page.table.setCell(StillOutColumn::FirstName, row, started.cell(EntrantColumn::FirstName, r));
            page.table.setCell(StillOutColumn::ElapsedTime, row,
                               FormatOTime(TenthsOut(event, started.cell(EntrantColumn::Start, r))));
        }
    }
    return result;
}
