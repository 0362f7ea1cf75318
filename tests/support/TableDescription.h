/*
 * Turns a grid, or the event's counters, into text so that one string comparison shows whether
 * anything changed. describeTable walks every cell row by row; describeCounters joins eight
 * counters with spaces.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Grid.h"

#include <QString>

// A table as text, controls and colours included, so that a test can tell "nothing changed"
// with one comparison.
inline QString describeTable(const core::Grid &table)
{
    QString text;
    // Row 0 is described too, so header changes show.
    for (int row = 0; row < table.rowCount(); ++row) {
        // A set row colour is written as its own field before the row's first cell.
        if (const auto colour = table.rowColour(row))
            text += QStringLiteral("row colour %1,%2,%3|").arg(colour->red).arg(colour->green).arg(colour->blue);
        for (int column = 0; column < table.columnCount(); ++column) {
            text += table.cell(column, row);
            if (const core::CellButton *button = table.button(column, row))
                text += QStringLiteral("[%1 %2x%3]").arg(button->caption).arg(button->width).arg(button->height);
            if (const auto box = table.checkBox(column, row))
                text += *box ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            if (const auto colour = table.cellColour(column, row))
                text += QStringLiteral("{%1,%2,%3}").arg(colour->red).arg(colour->green).arg(colour->blue);
            // Each cell ends with '|' and each row with a newline, so an empty cell still keeps
            // the following cells in their places.
            text += QLatin1Char('|');
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// The event's counters as one line of text.
inline QString describeCounters(const core::Counters &c)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
        .arg(c.registered)
        .arg(c.enteredRows)
        .arg(c.started)
        .arg(c.finished)
        .arg(c.groups)
        .arg(c.courses)
        .arg(c.commentLines)
        .arg(c.restoredEventType);
}
