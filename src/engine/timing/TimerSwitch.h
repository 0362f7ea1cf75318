#pragma once

namespace core {
struct Event;
struct ScreenState;
class Prompter;
} // namespace core

namespace timing {

// The timer switch: switches the race clock on, or, when it runs, asks whether to restart it.
// A switch-on adds its note to the window caption and leaves the switch disabled. Returns true
// when the clock was (re)started.
bool switchTimerOn(core::Event &event, core::ScreenState &screen, core::Prompter &prompter);

// "Timer Status": the switch-on time and the O-Time now.
void showTimerStatus(const core::Event &event, core::Prompter &prompter);

} // namespace timing
