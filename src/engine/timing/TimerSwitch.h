#pragma once

#include "engine/core/Command.h"

namespace core {
struct Event;
struct ScreenState;
class Prompter;
} // namespace core

namespace timing {

// The timer switch (TimerOn): switches the race clock on at the command's moment; a clock that
// runs already is restarted only when the operator said so ("R"). A switch-on adds its note to
// the window caption and leaves the switch disabled.
core::Applied applyTimerOn(core::Event &event, core::ScreenState &screen, const core::Command &command);

// "Timer Status": the switch-on time and the O-Time now.
void showTimerStatus(const core::Event &event, core::Prompter &prompter);

} // namespace timing
