#pragma once

#include "EventDetailsFile.h"
#include "SetFiles.h"
#include "engine/core/Command.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace core {
struct Event;
struct FileDialogRequest;
struct OpenDialogState;
struct RunPaths;
struct ScreenState;
} // namespace core

namespace backup {

// "Restore Backup" and "Load a Setup" (Event Details page), in the steps the window takes them:
// the operator chooses any one file of a set (restoreFileRequest), the others are found beside it
// without regard to letter case (identifySet), every one of them is read and checked
// (readDetailsLines, readSet), and only then is the set, read whole, carried by the command that
// replaces the event's details, counters and tables (restoreCommand, applyRestore). A missing,
// unreadable or malformed file is told with its name and what is wrong, and the event stays as it
// was. So is a set whose files were not written together (the writing was cut off between two
// renames, or a table was changed since): every table file the event-details file holds no
// matching digest for is named beside it. A details file of an older program holds no digests, and
// its set is taken as it is.

// The open-file dialog's request for a file of a set of the kind; the dialog keeps its folder
// (the backup folder) and file type.
core::FileDialogRequest restoreFileRequest(core::OpenDialogState &dialog, const core::RunPaths &paths, SetKind kind);

// Reads the lines of the set's event-details file. What is wrong, or nothing when they were read.
QString readDetailsLines(const FoundSet &set, QStringList &lines);

// Everything a restore takes in, read and checked before any of it replaces the event's data.
struct ReadSet
{
    EventDetailsRecord details;
    // The details file carries the version mark; a set without it brings in its setup only.
    bool currentVersion = false;
    SetKind kind = SetKind::Setup;          // whose tables were read
    std::vector<QList<QStringList>> tables; // in the order of setTables(kind)
    QStringList courseNames;                // of the set's event type, as the configuration gives them
    // Each table as a command's payload holds it (tableBytes), made beside the reading; where
    // missing, made when the payload is.
    std::vector<QByteArray> tablesBytes;
};

// Understands the event-details lines and reads and checks every table file of the set, each as
// wide as the event's table it replaces. What is wrong, or nothing when the whole set is sound.
QString readSet(const FoundSet &set, const QStringList &detailsLines, SetKind kind, const core::Event &event,
                ReadSet &read);

// The command (Restore for a backup, LoadSetup for a setup) that takes the set read, whole, as its
// payload, with the course names the configuration gives the set's event type; "P" in answers when
// the operator said Proceed to a set of an old version.
core::Command restoreCommand(const core::Event &event, ReadSet read, SetKind kind, const core::RunPaths &paths,
                             const core::Moment &moment, const QString &answers = {});

// Whether the command takes a whole set, not only the setup part of a set of an old version.
bool takesWholeSet(const core::Command &command);

// Restore or LoadSetup: replaces the event's details, counters and tables with the set the command
// carries and stamps the restore time (the command's moment). A set of the current version ends
// with the row controls rebuilt (FINISH or FINAL buttons and the DNF box on the Started rows, the
// running rows back on the scratch pad's list, START buttons and the DNF and SST boxes on the
// Entered rows, each box's state taken from the "Y"/"N" text it was written as), the course names
// of the restored event type and the timer switch enabled; an old one only with the Entered rows'
// controls and the course names. The rows come in without identities, so they get new ones.
core::Applied applyRestore(core::Event &event, core::ScreenState &screen, const core::Command &command);

} // namespace backup
