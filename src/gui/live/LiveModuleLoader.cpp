/*
 * Loads the live module and returns its table through the exported entry name.
 */
#include "LiveModuleLoader.h"

#include "LiveService.h"
#include "gui/ui/ModuleLoader.h"

const LiveModule *liveModule(QString &error)
{
    return moduleTable<LiveModule>("quillfen_live", liveModuleEntry, error);
}
