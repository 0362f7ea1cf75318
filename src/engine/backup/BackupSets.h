#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace core {
struct EventData;
class Prompter;
} // namespace core

namespace backup {

// Backup and setup sets: the whole state of an event written to the backup folder and taken up
// again. A backup set ("BAK") holds the course, Entered, Started and Finished tables and the
// event details; a setup set ("SET") the course and Entered tables and the event details.
enum class SetKind { Backup, Setup };

// "BAK" or "SET".
QString setExtension(SetKind kind);

// The names of a set's files in the order they are written: course, entry, (start, finish,)
// event details. An event not yet started has no file-name root and gives _CT.SET and the like.
QStringList setFileNames(const QString &fnroot, SetKind kind);

// "Backup Tables" (Entered, Started and Finished pages) and "Save this Setup" (Event Details
// page). Writes the set into backuppath, replacing the files of the same names as a whole: every
// file goes to a temporary first, and only when all are written are they renamed into place, so
// that a failure leaves the previous set as it was, never a mixture. A failure names the file
// and the reason and shows no confirmation. The event-details file, renamed into place last,
// holds the digest of every table file written with it. Sets SWatBackup, backuptime and fn when
// the set was written; nothing else of the event changes. Returns true when the set was written.
bool writeSet(core::EventData &event, SetKind kind, core::Prompter &prompter,
              const QDateTime &now = QDateTime::currentDateTime());

// What a restore did, for the window to show.
struct RestoreResult
{
    // The details, the counters and the tables it read were replaced: every page is shown anew.
    bool changed = false;
    // The whole set was taken in and the row controls rebuilt; false after "Proceed" on a file
    // of an old version, which brings in only the details, the course and the Entered tables.
    bool complete = false;
};

// "Restore Backup" and "Load a Setup" (Event Details page). Asks for any one file of a set
// through the shared open-file dialog, finds the others beside it without regard to letter
// case, reads and checks every one of them, and only then replaces the event's details,
// counters and tables: a missing, unreadable or malformed file is reported with its name and
// what is wrong, and the event stays as it was. So is a set whose files were not written together
// (the writing was cut off between two renames, or a table was changed since): every table file
// the event-details file holds no matching digest for is named beside it. A details file of an
// older program holds no digests, and its set is taken as it is. Ends with the row controls
// rebuilt, the course names of the restored event type and the timer switch enabled.
RestoreResult restoreSet(core::EventData &event, SetKind kind, core::Prompter &prompter,
                         const QDateTime &now = QDateTime::currentDateTime());

// Puts the cell controls back on tables that were read from files: FINISH or FINAL buttons and
// the DNF check box on the Started rows (running rows also back on the scratch pad's list),
// START buttons and the DNF and SST check boxes on the Entered rows, each box's state taken from
// the "Y"/"N" text it was written as; then the course names of the event type.
void RebuildRowControls(core::EventData &event);

// One file of a set, and what it is to hold.
struct SetFile
{
    QString path;
    QByteArray bytes;
};

// Replaces the files together: each is written to a temporary beside it, then all are renamed
// into place; a rename that fails puts back the files already replaced. False, with the file
// that failed and the reason, when any step failed; the files are then as they were before.
bool writeFilesTogether(const QList<SetFile> &files, QString &failedPath, QString &error);

} // namespace backup
