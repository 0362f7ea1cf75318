#pragma once

#include <QString>

struct LiveModule;

// The live results module (see LiveService.h), loaded the first time it is asked for and kept for
// the rest of the run. It is looked for where the package installs it beside the program, then in
// the build tree the program was built in. Nothing when it cannot be loaded, with the reason.
const LiveModule *liveModule(QString &error);
