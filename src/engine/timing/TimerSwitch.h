#pragma once

struct EventData;
class Prompter;

// The timer switch: switches the race clock on, or, when it runs, asks whether to restart it.
// A switch-on adds its note to the window caption and leaves the switch disabled. Returns true
// when the clock was (re)started.
bool TimerONClick(EventData &event, Prompter &prompter);

// "Timer Status": the switch-on time and the O-Time now.
void TimerStatus1Click(EventData &event, Prompter &prompter);
