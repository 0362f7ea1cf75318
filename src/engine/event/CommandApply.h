#pragma once

#include "engine/core/Command.h"

namespace core {
struct Event;
struct ScreenState;
} // namespace core

namespace event {

// Applies one command to the event: a function of the event and the command alone. It asks
// nothing, opens nothing and reads no clock and no file; the same command on the same event gives
// the same event on any machine. A command that no longer fits (its participant went, or finished
// meanwhile) changes nothing and says why. Participants who entered the event by it get their
// identities here.
core::Applied applyCommand(core::Event &event, core::ScreenState &screen, const core::Command &command);

} // namespace event
