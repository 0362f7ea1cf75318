#include "ScratchPad.h"

#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"

namespace timing {

namespace {
constexpr int PadNameColumn = 1;
}

QString padItem(const QString &surname, const QString &firstName)
{
    return surname + QLatin1Char('|') + firstName;
}

void addFinisherName(core::Event &event, const core::Grid &table, int row)
{
    event.FinTble.addColumnItem(PadNameColumn, padItem(table.cell(core::EntrantColumn::Surname, row),
                                                       table.cell(core::EntrantColumn::FirstName, row)));
}

void DropFinisherName(core::Event &event, const core::Grid &table, int row)
{
    event.FinTble.removeColumnItem(PadNameColumn, padItem(table.cell(core::EntrantColumn::Surname, row),
                                                          table.cell(core::EntrantColumn::FirstName, row)));
}

} // namespace timing
