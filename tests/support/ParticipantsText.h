#pragma once

#include "engine/core/Event.h"

#include <QString>
#include <QStringList>

// The participant tables as text, a row a line with its identity: what two stations sharing an
// event must agree on.
inline QString participantsText(const core::Event &event)
{
    QStringList lines;
    for (const core::Grid *table : {&event.EntList, &event.StartList, &event.FinList}) {
        lines << QStringLiteral("--");
        for (int row = table->firstDataRow(); row < table->rowCount(); ++row)
            if (!table->isBlankRow(row))
                lines << QString::number(table->identity(row)) + u'|' + table->rowCells(row).join(u'|');
    }
    return lines.join(u'\n');
}
