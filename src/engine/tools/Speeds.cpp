#include "Speeds.h"

#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <vector>

namespace {

struct SpeedRow
{
    QString name;
    double speed = 0;
    QString pace;
};

// The length of the course of that name; the last row of the name counts, 0 when none has it.
double courseLength(const Grid &courses, const QString &course)
{
    double length = 0;
    for (int row = 1; row < courses.rowCount(); ++row)
        if (courses.cell(CourseColumn::Name, row) == course)
            length = NumberValue(courses.cell(CourseColumn::Length, row));
    return length;
}

} // namespace

Grid makeSpeedTable()
{
    Grid table({QStringLiteral("Name"), QStringLiteral("km/hr"), QStringLiteral("mins/km")}, Grid::BlankRow::None);
    for (int column = 0; column < table.columnCount(); ++column)
        table.setColumnEditor(column, CellEditor::None);
    return table;
}

Grid HowFastarethey1Click(const EventData &event)
{
    const Grid &finished = event.FinList;
    std::vector<SpeedRow> rows;
    for (int r = 1; r < finished.rowCount(); ++r) {
        if (finished.cell(EntrantColumn::Dnf, r).toUpper() == QStringLiteral("DNF"))
            continue;
        const double length = courseLength(event.courseTable, finished.cell(EntrantColumn::Course, r));
        const QString time = finished.cell(EntrantColumn::Time, r);
        const double hours = NumberValue(TextBefore(QStringLiteral(":"), time)) / 60 +
                             NumberValue(TextAfter(QStringLiteral(":"), time)) / 3600;
        SpeedRow row;
        row.name = finished.cell(EntrantColumn::Surname, r) + QStringLiteral(", ") +
                   finished.cell(EntrantColumn::FirstName, r);
        row.speed = hours > 0 ? length / hours : 0;
        row.pace = length > 0 ? QString::asprintf("%7.4f", hours * 60 / length) : QStringLiteral("n/a");
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const SpeedRow &a, const SpeedRow &b) { return a.speed > b.speed; });

    Grid table = makeSpeedTable();
    for (const SpeedRow &speed : rows) {
        const int row = table.addRow();
        table.setCell(SpeedColumn::Name, row, speed.name);
        table.setCell(SpeedColumn::Kmh, row, QString::asprintf("%7.4f", speed.speed));
        table.setCell(SpeedColumn::MinsPerKm, row, speed.pace);
    }
    return table;
}
