#pragma once

#include "engine/results/Compilation.h"

#include <QList>
#include <QStringList>

// A compiled results table of the given rows, each surname, first name, time, course and club;
// the other cells empty.
inline core::Grid compiledTableOf(const QList<QStringList> &rows)
{
    core::Grid compiled = results::makeCompiledTable();
    compiled.setRowCount(1 + int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        const int columns[] = {results::CompiledColumn::Surname, results::CompiledColumn::FirstName,
                               results::CompiledColumn::Time, results::CompiledColumn::Course,
                               results::CompiledColumn::Club};
        for (int c = 0; c < 5; ++c)
            compiled.setCell(columns[c], i + 1, rows[i].value(c));
    }
    return compiled;
}
