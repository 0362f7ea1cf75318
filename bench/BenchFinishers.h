/*
 * Builds an Event of confirmed finishers for the benchmarks: fixed event details, a course table
 * of Courses courses, and one FinList row per finisher with clock times formatted by clockText.
 * Every cell is derived from the row index alone, so the same count always gives the same event.
 */
#pragma once

// An event of confirmed finishers on 10 courses, as Produce Results finds it, for the benchmarks
// of the results and of the whole program's memory.

#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"

#include <QDate>
#include <QDateTime>
#include <QString>

inline constexpr int Courses = 10;

// Zero-padded HH:MM:SS of a count of seconds, with hours not wrapped at 24; 66900 gives 18:35:00.
inline QString clockText(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

inline core::Event eventOf(int finishers)
{
    core::Event event;
    event.fileRoot = QStringLiteral("Rivers20142811");
    event.dataFolder = QStringLiteral("Result Files");
    event.details.eventName = QStringLiteral("Autumn MidWeek Series");
    event.details.map = QStringLiteral("Riverside Park");
    event.details.date = QDate(2014, 11, 28);
    event.details.comments = QStringList{QStringLiteral("Dry and sunny")};
    event.openedAt = QDateTime(event.details.date, QTime(17, 45));
    event.counters.courses = Courses;
    // The loop below fills rows 1 to Courses; row 0 is left as setRowCount leaves it.
    event.courseTable.setRowCount(1 + Courses);
    for (int k = 1; k <= Courses; ++k) {
        event.courseTable.setCell(core::CourseColumn::Name, k, QStringLiteral("Course %1").arg(k));
        event.courseTable.setCell(core::CourseColumn::Length, k, QString::number(2.0 + k * 0.5));
        event.courseTable.setCell(core::CourseColumn::Controls, k, QString::number(8 + k));
        event.courseTable.setCell(core::CourseColumn::Climb, k, QString::number(40 + 10 * k));
    }
    for (int i = 0; i < finishers; ++i) {
        const int row = event.FinList.addRow();
        // Starts are spread over two hours from 18:00:00; for i = 3, 64800 + 111 gives 18:01:51.
        const int start = 18 * 3600 + (i * 37) % 7200;
        // Times in a scrambled order, with ties and the odd participant who did not finish.
        const int taken = 900 + (i * 7919) % 3600;
        // The zero-padded index keeps surnames unique and of one length, e.g. Surname00042.
        event.FinList.setCell(core::EntrantColumn::Surname, row,
                              QStringLiteral("Surname%1").arg(i, 5, 10, QLatin1Char('0')));
        event.FinList.setCell(core::EntrantColumn::FirstName, row, QStringLiteral("First"));
        event.FinList.setCell(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
        event.FinList.setCell(core::EntrantColumn::Start, row, clockText(start));
        event.FinList.setCell(core::EntrantColumn::Finish, row, clockText(start + taken));
        // Row 0 and every 97th row after it get 9999 in place of a time. The others get
        // minutes:seconds of taken, which runs from 900 to 4499 s; for i = 1, taken is 900 + 719 =
        // 1619, written "26:59".
        event.FinList.setCell(core::EntrantColumn::Time, row,
                              i % 97 == 0
                                  ? QStringLiteral("9999")
                                  : QStringLiteral("%1:%2").arg(taken / 60).arg(taken % 60, 2, 10, QLatin1Char('0')));
        // Courses run 1 to Courses, matching the names written into the course table.
        event.FinList.setCell(core::EntrantColumn::Course, row, QStringLiteral("Course %1").arg(1 + i % Courses));
        event.FinList.setCell(core::EntrantColumn::Gender, row, i % 2 ? QStringLiteral("F") : QStringLiteral("M"));
        event.FinList.setCell(core::EntrantColumn::DobYr, row, QString::number(1950 + i % 60));
        // One finisher in five, from row 0, is in club NON; the rest are TT.
        event.FinList.setCell(core::EntrantColumn::Club, row,
                              i % 5 == 0 ? QStringLiteral("NON") : QStringLiteral("TT"));
    }
    return event;
}
