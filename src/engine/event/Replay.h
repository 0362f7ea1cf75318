#pragma once

#include "engine/command/History.h"
#include "engine/core/ScreenState.h"
#include "engine/journal/JournalReader.h"

#include <QString>

#include <vector>

namespace event {

// The replay of an event's history, which shows that every command carries all its change needs:
// the event is taken back to where the history begins, then each command is applied again to a
// copy of the event as it stood before it and must give what its record changed, every table row
// by row (the participants' identities too) and every field the journal keeps. Undo and Redo step
// as the history stepped; changes outside any command may touch only the window's state.

// One record that fails the replay, and how.
struct ReplayFailure
{
    int record = -1; // its place in the history; -1 for the journal or the history as a whole
    QString name;    // the record's name ("Add Entrant"); empty for changes outside any command
    QString problem; // "StartList row 3 column 4 (Finish): the command gives "10:34:12", its record "10:34:13""

    QString text() const;
};

struct ReplayResult
{
    std::vector<ReplayFailure> failures; // in the history's order: the first is where it first differs
    int records = 0;
    int commandsReplayed = 0;
    int withoutCommands = 0; // written before records kept their commands: replayed as recorded

    bool holds() const { return failures.empty(); }
    // What the replay found, in a few lines: the failures first, and the names of the records
    // that lack their commands.
    QString summary() const;
};

// Replays the records of a history, given the event and the window's state they end at, as a
// recovered journal gives them.
ReplayResult replayHistory(const std::vector<command::Record> &records, const core::Event &event,
                           const core::ScreenState &screen);

// Replays what a journal holds, the event recovered as a start-up recovers it; a run that ended
// through Quit is read whole.
ReplayResult replayJournal(journal::JournalImage image);
ReplayResult replayJournal(const QString &path);

} // namespace event
