#pragma once

#include <QString>

struct LiveModule;

// The live results module (see LiveService.h and ModuleLoader.h), loaded the first time it is
// asked for and kept for the rest of the run. Nothing when it cannot be loaded, with the reason.
const LiveModule *liveModule(QString &error);
