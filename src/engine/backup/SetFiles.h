#pragma once

#include <QDateTime>
#include <QDir>
#include <QString>
#include <QStringList>

#include <vector>

namespace core {
class Grid;
struct Event;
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
QStringList setFileNames(const QString &fileRoot, SetKind kind);

// The marker of the event-details file's name; it is written with a lower-case s.
extern const QString detailsMarker;

// A table of a set and the marker of its file ("_CT." and the like).
struct SetTable
{
    QString marker;
    core::Grid core::Event::*grid;
};

// The tables of a set in the order their files are written.
std::vector<SetTable> setTables(SetKind kind);

// How the event-details file names a table it vouches for: its marker without "_" and ".".
QString digestMarker(const QString &fileMarker);

// The time of day a set was written or taken up, as the event-details file and the event hold it.
QString setTimeText(const QDateTime &now);

// The message of a set's file that could not be written or read: its name, the reason and what
// follows from it, each on a line of its own.
QString setFileProblem(const QString &path, const QString &reason, const QString &consequence);

// A set found from one of its files: the folder, the root of the names as the chosen file spells
// it (up to and with the "_" before the marker), and the folder's entries to look the other files
// up in.
struct FoundSet
{
    QDir dir;
    QString root;
    QString extension;
    QStringList entries;

    // The path of the file with the marker ("_CT." and the like, looked up without its "_"); the
    // written spelling is preferred where names differ only in case. An absent file gives the path
    // it was written under.
    QString path(const QString &marker) const;
};

// The set of the kind a chosen file belongs to, by the marker and extension in its name; the last
// marker found in the order CT, ST, EDS, EN, FN counts. Only the file's own name is looked at, so
// that a folder named like a backup file leads nowhere. False when the name is of no such set.
bool identifySet(const QString &chosen, SetKind kind, FoundSet &set);

} // namespace backup
