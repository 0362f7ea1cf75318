#pragma once

#include "engine/core/Command.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"
#include "engine/timing/ScratchPad.h"

#include <algorithm>

// Commands as the window builds them, on a participant's row as it stands: the event's
// participants get their identities first, and a command that carries a moment reads the event's
// race clock, as the window does when the operator acts.
inline core::Command commandOn(core::Event &event, core::CommandKind kind, const core::Grid &table, int row)
{
    core::giveIdentities(event);
    core::Command command{kind};
    command.participants = {table.identity(row)};
    return command;
}

inline core::Command dnfTick(core::Event &event, int row, bool ticked)
{
    core::Command tick = commandOn(event, core::CommandKind::DnfTick, event.StartList, row);
    tick.state = ticked;
    tick.moment = core::momentNow(event.clock);
    return tick;
}

inline core::Command sstTick(core::Event &event, int row)
{
    core::Command tick = commandOn(event, core::CommandKind::SstTick, event.EntList, row);
    tick.state = true;
    return tick;
}

// A table as a command names it: by its place in the journal's list.
inline int tableSlot(const core::Event &event, const core::Grid &table)
{
    const auto tables = core::eventTables(event);
    return int(std::find(tables.begin(), tables.end(), &table) - tables.begin());
}

inline core::Command recalculation(core::Event &event, const core::Grid &table, int row)
{
    core::Command command = commandOn(event, core::CommandKind::RecalculateTime, table, row);
    command.table = tableSlot(event, table);
    return command;
}

inline core::Command pasteTime(core::Event &event, const core::Grid &table, int column, int row, const QString &value)
{
    core::Command command = commandOn(event, core::CommandKind::PasteTime, table, row);
    command.table = tableSlot(event, table);
    command.column = column;
    command.texts = {value};
    return command;
}

// An input on a participant's row (Start on an Entered row, Finish on a Started one), at the race
// clock's time now.
inline core::Command inputOn(core::Event &event, core::CommandKind kind, const core::Grid &table, int row)
{
    core::Command input = commandOn(event, kind, table, row);
    input.moment = core::momentNow(event.clock);
    return input;
}

inline core::Command padTime(const core::Event &event)
{
    core::Command input{core::CommandKind::PadTime};
    input.moment = core::momentNow(event.clock);
    return input;
}

// An item of the pad's list picked beside the time of a pad row.
inline core::Command padNaming(core::Event &event, int padRow, const QString &item)
{
    core::giveIdentities(event);
    core::Command naming{core::CommandKind::NamePadTime};
    naming.row = padRow;
    naming.participants = {timing::padItemParticipant(event.StartList, item)};
    return naming;
}
