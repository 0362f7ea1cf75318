#pragma once

// The event the timing benchmarks work on.

#include "core/EventData.h"
#include "core/ParticipantTables.h"

inline void addTenCourses(EventData &event)
{
    event.courseTable.setRowCount(11);
    for (int c = 0; c < 10; ++c) {
        event.courseTable.setCell(CourseColumn::Name, c + 1, QStringLiteral("Course %1").arg(c));
        event.courseTable.setCell(CourseColumn::Length, c + 1, QStringLiteral("%1.5").arg(c + 2));
    }
}

// An event of n participants: half still entered, a quarter running, a quarter awaiting
// confirmation, on 10 courses.
inline void fillEvent(EventData &event, int participants)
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
