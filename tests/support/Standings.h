/*
 * Lists each participant of the Entered and Started tables as "surname|state" in one sorted list;
 * Entered rows get the word "Entered", Started rows their StFin cell.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"

#include <QStringList>

// Where each participant stands, in surname order: "Adams|Entered", "Brown|S", "Davis|X" (started,
// finished).
inline QStringList whereEachStands(const core::Event &event)
{
    QStringList where;
    // Row 0 of both tables is skipped, and blank rows are left out.
    for (int row = 1; row < event.EntList.rowCount(); ++row)
        if (!event.EntList.isBlankRow(row))
            where << event.EntList.cell(core::EntrantColumn::Surname, row) + QStringLiteral("|Entered");
    for (int row = 1; row < event.StartList.rowCount(); ++row)
        if (!event.StartList.isBlankRow(row))
            where << event.StartList.cell(core::EntrantColumn::Surname, row) + u'|' +
                         event.StartList.cell(core::EntrantColumn::StFin, row);
    where.sort();
    return where;
}
