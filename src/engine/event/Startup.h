#pragma once

class QString;
namespace core {
struct RunData;
class Prompter;
} // namespace core

namespace event {

// The start-up of the program on its directory: the result and backup directories, the paths,
// the configuration file and its pick-lists. Returns false when the configuration file is
// missing; the operator has then been told, and the program must end.
bool startUp(core::RunData &run, const QString &programDir, core::Prompter &prompter);

} // namespace event
