#pragma once

#include "engine/core/Command.h"

namespace core {
class RaceClock;
struct Event;
struct ScreenState;
class Prompter;
} // namespace core

namespace timing {

// The timer switch pressed now: its moment is the time of day of the wall clock the race clock
// takes its switch-on from; "R" in answers when the operator said to restart a running clock.
core::Command timerOnCommand(const core::RaceClock &clock, bool restart);

// The timer switch (TimerOn): switches the race clock on at the command's moment; a clock that
// runs already is restarted only when the operator said so ("R"). A switch-on adds its note to
// the window caption and leaves the switch disabled.
core::Applied applyTimerOn(core::Event &event, core::ScreenState &screen, const core::Command &command);

// "Timer Status": the switch-on time and the O-Time now.
void showTimerStatus(const core::Event &event, core::Prompter &prompter);

} // namespace timing
