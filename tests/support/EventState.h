#pragma once

#include "engine/core/RunData.h"
#include "engine/journal/EventFields.h"
#include "engine/journal/JournalFiles.h"

#include <QByteArray>

// Everything the journal keeps of a table, as bytes: its settings and every row.
inline QByteArray tableStateBytes(const core::Grid &table)
{
    QByteArray bytes = table.settingsBytes();
    for (int row = 0; row < table.rowCount(); ++row)
        bytes += table.rowBytes(row);
    return bytes;
}

// Everything the journal keeps of a run, as bytes: two runs with equal bytes hold the same event
// in every table, cell, control, colour, field, counter, flag and clock setting, and the window
// shows it the same.
inline QByteArray eventStateBytes(const core::RunData &run)
{
    QByteArray bytes = journal::eventFieldsBytes(run.event, run.screen);
    for (const core::Grid *table : core::eventTables(run.event))
        bytes += tableStateBytes(*table);
    return bytes;
}
