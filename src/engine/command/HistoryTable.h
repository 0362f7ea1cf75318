#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace core {
struct Event;
class Grid;
class Prompter;
} // namespace core

namespace command {

class History;
struct Record;

// The event history as the operator reads it: one line for every command, Undo and Redo, oldest
// first, in the window and in the file "Save" writes.

// "Time", "Race Clock", "Command", "Participants", "Description", "Undone".
const QStringList &historyHeaders();

// A record's line: its time of day (hh:mm:ss), the race clock's reading then (h:mm:ss, empty
// while the clock did not run), its name, participants and description, and "undone" for a command taken
// back.
QStringList historyRow(const Record &record);

// Whether a record is one of the history's lines: the changes made outside any command are not.
bool isHistoryLine(const Record &record);

// The history as comma-separated text in UTF-8 with a byte-order mark, CR LF after each line.
QByteArray historyFileBytes(const History &history);

// "Save": writes fileRoot + "HISTORY.CSV" into the result folder, replacing it whole, and tells
// the operator where, or why it could not be written. Returns the path written, or nothing.
QString saveHistory(const History &history, const core::Event &event, core::Prompter &prompter);

} // namespace command
