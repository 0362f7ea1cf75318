#pragma once

#include "engine/core/Command.h"

#include <QString>

#include <functional>
#include <optional>

namespace core {
struct Event;
struct ScreenState;
class Prompter;
} // namespace core

namespace timing {

class ToneOutput;

// START on an Entered row, in two steps, for a caller that may be inside another command when the
// signal ends: beginStart checks the row (refused when the clock is not running, the row has finished
// or is faulty, or another start signal is still sounding), marks it in the window's state as the one
// being started and sounds the start signal chosen on the Event Details page; when the signal has
// ended it hands over the start time read from the race clock (nothing past the clock's day). Until
// the START is applied, it counts as sounding.
bool beginStart(const core::Event &event, core::ScreenState &screen, int row, core::Prompter &prompter,
                ToneOutput &signal, std::function<void(const std::optional<QString> &start)> signalEnded);
// A START whose signal has ended (Start): the entrant of the command's identity, wherever it
// stands by then, its group and, when it is marked SST, every SST entrant are started at the
// command's moment and moved to the Started table. An entrant deleted while the signal sounded
// starts nobody, and neither does a signal that ended past the clock's day.
core::Applied applyStart(core::Event &event, core::ScreenState &screen, const core::Command &start);

// A START whose signal never ended (the program stopped while it sounded, and its event was
// recovered) did not start anyone: a row an earlier version marked for it shows START again.
void abandonPendingStart(core::Event &event, core::ScreenState &screen);

// Whether a start signal is sounding: a further START waits for it.
bool startSignalSounding(const core::ScreenState &screen);

// The SST box of an Entered row ticked: the text "SST" takes the box's place.
void markSst(core::Event &event, int row, bool checked);

// Refuses an operation that reads the race clock while the clock is not running.
bool refuseWithoutClock(const core::Event &event, core::Prompter &prompter);

} // namespace timing
