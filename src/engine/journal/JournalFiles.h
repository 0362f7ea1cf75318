#pragma once

#include "engine/core/Event.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>

namespace core {
struct Event;
class Grid;
} // namespace core

namespace journal {

class SqliteDatabase;

// Where the journals live and what they are called. A run's journal is in the backup folder,
// named after the event's file-name root (as its backups are) and the moment the run began:
// "Rivers20261114 journal 2026-11-14 09.30.12.qfj"; before the event has a root, "New event".
// A journal that was recovered from, or that the operator chose not to recover, is kept aside
// under its name with the moment it was put aside and the extension ".qfjold".
namespace JournalFiles {

inline const QString extension = QStringLiteral(".qfj");
inline const QString asideExtension = QStringLiteral(".qfjold");

QString fileName(const QString &fileRoot, const QDateTime &runStarted);

// The journals in the folder that may hold a run that did not end, newest first; those kept in
// place are not among them.
QStringList journalsIn(const QString &folder);

// The journals put aside as recovered from, newest first, and those of every kind: a journal put
// aside and never taken up by a new run's journal still holds the event (see Recovery.h).
QStringList recoveredAside(const QString &folder);
QStringList everyJournalIn(const QString &folder);

// Renames the journal and SQLite's files beside it (its write-ahead log and index). False, with
// the files as they were, when a rename failed.
bool move(const QString &from, const QString &to, QString &error);

// Puts a journal aside: "<name> (recovered 2026-11-14 10.02.33).qfjold" and the like; one put
// aside before keeps that note and gets another. Returns the new path, or an empty text with
// error when it could not be renamed.
QString setAside(const QString &path, const QString &why, const QDateTime &now, QString &error);

// Journals that stay where they are and are not offered again: those the operator has been told
// of but that could not be put aside (an immutable file), and those of a newer version of the
// program, which is left to recover them. Their names are listed in a text file beside them.
inline const QString keptInPlaceList = QStringLiteral("Journals kept in place.txt");
QStringList keptInPlace(const QString &folder);
bool keepInPlace(const QString &path, QString &error);

// What keeps a journal from being written in the folder, in the operator's words: a file of the
// folder's name in the way, no permission, a full disk; empty when none of them is seen.
QString folderProblem(const QString &folder);
// The same, for a failure the database reported: what is seen of the folder, else SQLite's words.
QString problem(const QString &folder, const SqliteDatabase &db);

} // namespace JournalFiles

// The journal keeps the event's tables in their fixed order (core::eventTables).
inline constexpr int JournalTableCount = core::TableSlot::Count;

// A checksum of a record's bytes, kept beside it: SQLite checks its own structure, not the
// contents of a page that was damaged on the disk.
qint64 recordChecksum(const QByteArray &bytes);

} // namespace journal
