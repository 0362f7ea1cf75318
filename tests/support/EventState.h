#pragma once

#include "core/EventData.h"
#include "journal/EventFields.h"
#include "journal/JournalFiles.h"

#include <QByteArray>

// Everything the journal keeps of an event, as bytes: two events with equal bytes are the same
// event in every table, cell, control, colour, field, counter, flag and clock setting.
inline QByteArray eventStateBytes(const core::EventData &event)
{
    QByteArray bytes = journal::eventFieldsBytes(event);
    for (const core::Grid *table : journal::journalTables(event)) {
        bytes += table->settingsBytes();
        for (int row = 0; row < table->rowCount(); ++row)
            bytes += table->rowBytes(row);
    }
    return bytes;
}
