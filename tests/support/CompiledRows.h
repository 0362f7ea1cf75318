#pragma once

#include "results/Compilation.h"

#include <QList>
#include <QStringList>

// A compiled results table of the given rows, each surname, first name, time, course and club;
// the other cells empty.
inline Grid compiledTableOf(const QList<QStringList> &rows)
{
    Grid compiled = makeCompiledTable();
    compiled.setRowCount(1 + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const int columns[] = {CompiledColumn::Surname, CompiledColumn::FirstName, CompiledColumn::Time,
                               CompiledColumn::Course, CompiledColumn::Club};
        for (int c = 0; c < 5; ++c)
            compiled.setCell(columns[c], i + 1, rows[i].value(c));
    }
    return compiled;
}
