#pragma once

#include <QString>

namespace core {

// The places of this run of the program, found at start-up: neither the journal nor a backup
// keeps them, since the same event may be taken up from another folder.
struct RunPaths
{
    QString pathname;    // the program's folder
    QString backuppath;  // "Backup Files" in it
    QString inifilename; // the configuration file
};

} // namespace core
