#pragma once

#include <QString>

namespace core {

// The places of this run of the program, found at start-up: neither the journal nor a backup
// keeps them, since the same event may be taken up from another folder.
struct RunPaths
{
    QString programFolder; // the program's folder
    QString backupFolder;  // "Backup Files" in it
    QString configFile;    // the configuration file
};

} // namespace core
