#pragma once

#include "engine/core/Command.h"
#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"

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
