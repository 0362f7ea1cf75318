#pragma once

namespace core {
struct RunData;
class Prompter;
} // namespace core

namespace event {

// The one way out of the program: warns while the SI-format results are unsaved, asks for
// confirmation and writes the organiser and setter lists back to the configuration file; only
// once that has succeeded is the race clock stopped. Returns true when the program may end.
bool quitProgram(core::RunData &run, core::Prompter &prompter);

} // namespace event
