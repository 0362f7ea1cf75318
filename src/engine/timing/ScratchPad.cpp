#include "ScratchPad.h"

#include "core/EventData.h"
#include "core/ParticipantTables.h"

namespace {
constexpr int PadNameColumn = 1;
}

QString padItem(const QString &surname, const QString &firstName)
{
    return surname + QLatin1Char('|') + firstName;
}

void AddFinisherName(EventData &event, const Grid &table, int row)
{
    event.FinTble.addColumnItem(
        PadNameColumn, padItem(table.cell(EntrantColumn::Surname, row), table.cell(EntrantColumn::FirstName, row)));
}

void DropFinisherName(EventData &event, const Grid &table, int row)
{
    event.FinTble.removeColumnItem(
        PadNameColumn, padItem(table.cell(EntrantColumn::Surname, row), table.cell(EntrantColumn::FirstName, row)));
}
