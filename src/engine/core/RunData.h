#pragma once

#include "Event.h"
#include "RunPaths.h"
#include "ScreenState.h"

namespace core {

// All the main window holds for one run of the program: the event, what the window shows beside
// it and the places of the run. An operation takes only the parts it needs.
struct RunData
{
    Event event;
    ScreenState screen;
    RunPaths paths;
};

} // namespace core
