/*
 * Builds the speeds table from the Finished table. Each row not marked DNF gets its course's
 * length from the course table and its time turned into hours, and a speed and a pace are worked
 * from the two. The rows are gathered as SpeedRow values so they can be sorted by speed before any
 * goes into the grid, which makeSpeedTable supplies with its header and read-only columns.
 */
#include "Speeds.h"

#include "engine/core/CourseDetails.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/TextHelpers.h"

#include <algorithm>
#include <vector>

namespace tools {

namespace {

// One finisher before sorting; speed stays a number so the sort compares values, not formatted
// text.
struct SpeedRow
{
    QString name;
    double speed = 0;
    QString pace;
};

// The length of the course of that name; the last row of the name counts, 0 when none has it.
double courseLength(const core::Grid &courses, const QString &course)
{
    double length = 0;
    // Row 0 is the header, so the scan starts at 1; a later row of the same name overwrites an
    // earlier length.
    for (int row = 1; row < courses.rowCount(); ++row)
        if (courses.cell(core::CourseColumn::Name, row) == course)
            length = core::courseLengthKm(courses.cell(core::CourseColumn::Length, row));
    return length;
}

} // namespace

core::Grid makeSpeedTable()
{
    core::Grid table({QStringLiteral("Name"), QStringLiteral("km/hr"), QStringLiteral("mins/km")},
                     core::Grid::BlankRow::None);
    for (int column = 0; column < table.columnCount(); ++column)
        table.setColumnEditor(column, core::CellEditor::None);
    return table;
}

core::Grid speedTable(const core::Event &event)
{
    const core::Grid &finished = event.FinList;
    std::vector<SpeedRow> rows;
    for (int r = 1; r < finished.rowCount(); ++r) {
        if (finished.cell(core::EntrantColumn::Dnf, r).toUpper() == QStringLiteral("DNF"))
            continue;
        const double length = courseLength(event.courseTable, finished.cell(core::EntrantColumn::Course, r));
        const QString time = finished.cell(core::EntrantColumn::Time, r);
        // Time is minutes:seconds, so "45:30" gives 45/60 + 30/3600 ≈ 0.7583 hours.
        const double hours = core::NumberValue(core::TextBefore(QStringLiteral(":"), time)) / 60 +
                             core::NumberValue(core::TextAfter(QStringLiteral(":"), time)) / 3600;
        SpeedRow row;
        row.name = finished.cell(core::EntrantColumn::Surname, r) + QStringLiteral(", ") +
                   finished.cell(core::EntrantColumn::FirstName, r);
        // A zero time would divide by zero, so the speed is 0 instead; 10 km in 0.7583 h gives
        // about 13.1868 km/h.
        row.speed = hours > 0 ? length / hours : 0;
        // Minutes per km: 0.7583 h × 60 / 10 km ≈ 4.5500.
        row.pace = length > 0 ? QString::asprintf("%7.4f", hours * 60 / length) : QStringLiteral("n/a");
        rows.push_back(row);
    }
    // A speed of 0 from a missing time falls below every positive speed.
    std::stable_sort(rows.begin(), rows.end(), [](const SpeedRow &a, const SpeedRow &b) { return a.speed > b.speed; });

    core::Grid table = makeSpeedTable();
    for (const SpeedRow &speed : rows) {
        const int row = table.addRow();
        table.setCell(SpeedColumn::Name, row, speed.name);
        // The speed is formatted only here, after the sort has used the number.
        table.setCell(SpeedColumn::Kmh, row, QString::asprintf("%7.4f", speed.speed));
        table.setCell(SpeedColumn::MinsPerKm, row, speed.pace);
    }
    return table;
}

} // namespace tools
