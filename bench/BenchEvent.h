#pragma once

// The event the timing benchmarks work on.

#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/live/LiveSite.h"
#include "engine/timing/Finishing.h"

inline void addTenCourses(core::Event &event)
{
    event.courseTable.setRowCount(11);
    for (int c = 0; c < 10; ++c) {
        event.courseTable.setCell(core::CourseColumn::Name, c + 1, QStringLiteral("Course %1").arg(c));
        event.courseTable.setCell(core::CourseColumn::Length, c + 1, QStringLiteral("%1.5").arg(c + 2));
    }
}

// An event of n participants: half still entered, a quarter running, a quarter awaiting
// confirmation, on 10 courses.
inline void fillEvent(core::Event &event, int participants)
{
    event.clock.switchOn();
    addTenCourses(event);
    for (int i = 0; i < participants; ++i) {
        core::Grid &table = i % 2 == 0 ? event.EntList : event.StartList;
        const int row = table.addRow();
        table.setCell(core::EntrantColumn::Surname, row,
                      QStringLiteral("Surname%1").arg((i * 7919) % participants, 5, 10, QLatin1Char('0')));
        table.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("First"));
        table.setCell(core::EntrantColumn::Course, row, QStringLiteral("Course %1").arg(i % 10));
        if (i % 2 == 0) {
            core::setEnteredControls(table, row);
            continue;
        }
        table.setCell(core::EntrantColumn::StFin, row, i % 4 == 1 ? QStringLiteral("S") : QStringLiteral("X"));
        table.setCell(core::EntrantColumn::Start, row, QStringLiteral("18:00:00"));
        table.setCell(core::EntrantColumn::Time, row, QStringLiteral("41:32"));
        core::setRunningControls(table, row);
    }
    core::sortParticipants(event.EntList, 0);
    core::sortParticipants(event.StartList, 0);
}

// A phone's press as the program takes it: the race clock's time onto the scratch pad.
inline live::PadPress pressOntoPad(core::Event &event)
{
    const QString time = event.clock.ReadClockTime().value_or(QString());
    timing::putTimeOnScratchPad(event, time);
    return live::PadPress{time, {}};
}
