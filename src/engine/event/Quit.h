#pragma once

#include <QStringList>

namespace core {
struct RunData;
class Prompter;
} // namespace core

namespace event {

// The one way out of the program: not while a START's signal still sounds (its START is recorded
// when the signal ends); warns while the SI-format results are unsaved, or while result files
// saved in this run no longer match the results (staleResultFiles names them), asks for
// confirmation and writes the organiser and setter lists back to the configuration file; only
// once that has succeeded is the race clock stopped. Returns true when the program may end.
bool quitProgram(core::RunData &run, core::Prompter &prompter, const QStringList &staleResultFiles = {});

} // namespace event
