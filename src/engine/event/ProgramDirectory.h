#pragma once

#include <QString>
#include <QStringList>

namespace event {

// The folder the program keeps its configuration, member name list, results and backups in.
struct ProgramDirectory
{
    QString path;
    QStringList seeded;   // sample files copied into it on this start
    QStringList problems; // what could not be done, each saying where
};

// Where the program keeps its files. A program in a folder that takes new files keeps them there,
// beside itself, as it always has. One installed where the operator cannot write (a system
// folder) keeps them in appDataDir instead: that folder is made, and each sample file (the
// configuration and the member name list) it does not hold yet is copied from sampleDir, so that
// the first start finds a configuration. A file the operator already has there is never
// replaced. A missing sample folder or a failed copy is reported in problems; the start-up then
// names the configuration file it could not find.
ProgramDirectory chooseProgramDirectory(const QString &executableDir, const QString &appDataDir,
                                        const QString &sampleDir);

} // namespace event
