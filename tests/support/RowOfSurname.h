#pragma once

#include "engine/core/Grid.h"
#include "engine/core/ParticipantTables.h"

#include <QString>

// The first data row of a participant table with that surname; -1 when none has it.
inline int rowOfSurname(const core::Grid &table, const QString &surname)
{
    for (int row = table.firstDataRow(); row < table.rowCount(); ++row)
        if (table.cell(core::EntrantColumn::Surname, row) == surname)
            return row;
    return -1;
}
