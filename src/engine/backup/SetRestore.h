#pragma once

#include "EventDetailsFile.h"
#include "SetFiles.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace core {
struct Event;
struct FileDialogRequest;
struct OpenDialogState;
struct RunData;
struct RunPaths;
} // namespace core

namespace backup {

// "Restore Backup" and "Load a Setup" (Event Details page), in the steps the window takes them:
// the operator chooses any one file of a set (restoreFileRequest), the others are found beside it
// without regard to letter case (identifySet), every one of them is read and checked
// (readDetailsLines, readSet), and only then does the set replace the event's details, counters
// and tables (takeSet). A missing, unreadable or malformed file is told with its name and what is
// wrong, and the event stays as it was. So is a set whose files were not written together (the
// writing was cut off between two renames, or a table was changed since): every table file the
// event-details file holds no matching digest for is named beside it. A details file of an older
// program holds no digests, and its set is taken as it is.

// What a restore did, for the window to show.
struct RestoreResult
{
    // The details, the counters and the tables it read were replaced: every page is shown anew.
    bool changed = false;
    // The whole set was taken in and the row controls rebuilt; false after "Proceed" on a file
    // of an old version, which brings in only the details, the course and the Entered tables.
    bool complete = false;
};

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
};

// Understands the event-details lines and reads and checks every table file of the set, each as
// wide as the event's table it replaces. What is wrong, or nothing when the whole set is sound.
QString readSet(const FoundSet &set, const QStringList &detailsLines, SetKind kind, const core::Event &event,
                ReadSet &read);

// Replaces the event's details, counters and tables with the set read and stamps the restore
// time. A set of the current version ends with the row controls rebuilt, the course names of the
// restored event type and the timer switch enabled; an old one only with the Entered rows' controls
// and the course names.
RestoreResult takeSet(core::RunData &run, ReadSet &&read, const QString &restoreTime);

// Puts the cell controls back on tables that were read from files: FINISH or FINAL buttons and
// the DNF check box on the Started rows (running rows also back on the scratch pad's list),
// START buttons and the DNF and SST check boxes on the Entered rows, each box's state taken from
// the "Y"/"N" text it was written as; then the course names of the event type.
void RebuildRowControls(core::Event &event, const core::RunPaths &paths);

} // namespace backup
