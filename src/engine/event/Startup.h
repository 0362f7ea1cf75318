#pragma once

struct EventData;
class Prompter;
class QString;

// The start-up of the program on its directory: the result and backup directories, the paths,
// the configuration file and its pick-lists. Returns false when the configuration file is
// missing; the operator has then been told, and the program must end.
bool StartUp(EventData &event, const QString &programDir, Prompter &prompter);
