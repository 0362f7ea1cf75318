#pragma once

#include "Change.h"
#include "engine/core/Command.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace command {

// One record of the event's history: an operator's command, the Undo or Redo of one, or the
// changes made outside any command (unnamed, and no line of the history the operator reads).
struct Record
{
    enum class Kind { Command, Undo, Redo, Unnamed };
    Kind kind = Kind::Command;
    QString name;         // "FINISH", "Confirm Finishers", ...
    QString participants; // the participants it concerned, "Smith, John"
    QString description;  // the rest of its line in the operator's words
    QDateTime timeOfDay;
    std::optional<qint64> raceMs;         // the race clock's reading, when it ran
    int target = -1;                      // Undo and Redo: the command they took back or made again
    bool undone = false;                  // a command taken back and not made again
    bool undoable = true;                 // a command Undo may take back
    Change change;                        // a command's own change; none for Undo and Redo
    std::optional<core::Command> command; // the command itself, which made the change
    bool commandsNotKept = false;         // read from a history written before records kept their commands
    // In a shared event: the station that made the command and its own number for it, which name it
    // in the event's log. Empty and 0 for an event of one station.
    QString station;
    qint64 number = 0;

    // The record in one line of text: "FINISH Smith, John (Long) 10:34:12 → 34:12".
    QString line() const;
};

// What the operator did to the event, command by command, with each command's change: it takes
// the last command back (Undo), any number of steps, and makes it again (Redo) until a new command
// ends the chain. The race clock and the files already written are never taken back.
class History
{
public:
    explicit History(core::RunData &run);

    // Takes the run as it stands as the state the next command starts from, without a record:
    // at start-up, and after a recovery.
    void restart();

    // The end of a command: a record of what it changed, or none when it changed nothing. A
    // command that cannot be taken back (the timer switched on) is listed all the same; if it
    // changed a table, Undo no longer reaches the commands before it.
    enum class Undoable { Yes, No };
    const Record *record(const QString &name, const QString &participants, const QString &description,
                         const QDateTime &now, Undoable undoable = Undoable::Yes,
                         std::optional<core::Command> command = std::nullopt);

    // A field typed letter by letter: each change joins the last command when that was typing
    // into the same field (the same name and participants) and nothing came between, so that Undo
    // takes the whole typing back at once.
    const Record *recordTyping(const QString &name, const QString &field, const QString &description,
                               const QDateTime &now, std::optional<core::Command> command = std::nullopt);

    // Changes made outside any command (results marked saved) are kept as an unnamed record that
    // cannot be taken back. One that changed a table ends the chain of commands Undo can reach,
    // whose changes no longer fit the tables; one that changed only fields does not. Returns
    // whether there was such a change.
    bool keepUnnamedChanges(const QDateTime &now);

    const Record *toUndo() const;
    const Record *toRedo() const;
    // Takes the last command back or makes the last one taken back again; the Undo or Redo record,
    // or none when there was nothing to take back or make again, or when that command's change no
    // longer fits the event: then nothing changes, and Undo (or Redo) reaches no further.
    const Record *undo(const QDateTime &now);
    const Record *redo(const QDateTime &now);

    const std::vector<Record> &records() const { return m_records; }

    // The history the journal keeps: the records not yet written (or all of them, for a journal
    // set up anew), each as bytes by its place; a record that changed since it was written (the
    // typing into a field went on) is written again. markWritten says they are in the journal.
    std::vector<std::pair<qint64, QByteArray>> unwrittenRecords(bool all) const;
    void markWritten() { m_firstUnwritten = m_records.size(); }
    // Takes up the records a recovered journal kept, as the history of the run as it stands now;
    // Undo and Redo reach what they reached before, or none of them when the records are only the
    // first part of the history (the rest was damaged), whose changes the tables no longer match.
    // False, with the history left empty, when the records do not make a history.
    enum class Reach { AsBefore, FromNow };
    bool takeRecords(std::vector<Record> records, Reach reach = Reach::AsBefore);
    // The last named record (a command, an Undo or a Redo), if any.
    const Record *last() const;

    // Takes every record from `count` on back, the last first, as though it had never been made:
    // the run stands as it stood after the records before it, and Undo and Redo reach what they
    // reached then. A shared event goes back so to the last command every station had, when the
    // log put another station's command before this station's own. Each record fits the run,
    // which stands where the records after it left it; one that did not would stay, with those
    // before it.
    void takeBackFrom(size_t count);
    // The origin the next record gets: a command of a shared event's log.
    void setOrigin(const QString &station, qint64 number);

    // In a shared event Undo and Redo name their command by its origin, and every station takes
    // it back where its history holds it.
    // The place of the command of that origin in the history; -1 when it holds none.
    int placeOf(const QString &station, qint64 number) const;
    // The last command of that station Undo (or Redo) could reach.
    const Record *lastToStep(Record::Kind kind, const QString &station) const;
    // The first command after the one at `target`, and not taken back, that changed any of the
    // participants it changed: taking the earlier back would take that change back too.
    const Record *laterChangeOfParticipants(int target) const;
    // Undo or Redo of the command at `target`, wherever it stands among those Undo (or Redo) can
    // reach: its record, named by `command`, or none when its change no longer fits.
    const Record *stepCommand(Record::Kind kind, int target, const QDateTime &now, const core::Command &command);

private:
    std::optional<qint64> raceMs() const;
    const Record &add(Record record);
    const Record &keep(Record::Kind kind, const QString &name, const QString &participants, const QString &description,
                       const QDateTime &now, Undoable undoable, Change change,
                       std::optional<core::Command> command = std::nullopt);
    const Record *step(Record::Kind kind, const QDateTime &now, int target = -1,
                       std::optional<core::Command> stepCommand = std::nullopt);

    core::RunData &m_run;
    Baseline m_baseline;
    std::vector<Record> m_records;
    std::vector<int> m_done;   // commands Undo can take back, the last on top
    std::vector<int> m_undone; // commands Redo can make again, the last taken back on top
    size_t m_firstUnwritten = 0;
    QString m_originStation;
    qint64 m_originNumber = 0;
};

// The change a record made going forward, and how: an Undo or Redo steps through its target's
// change. Nothing when an Undo or Redo names no earlier command.
struct Step
{
    const Change *change = nullptr;
    Baseline::Direction forward = Baseline::Direction::Again;
    Baseline::TimerSwitch timerSwitch = Baseline::TimerSwitch::Moved;
};
std::optional<Step> stepOf(const std::vector<Record> &records, int at);
Baseline::Direction reversed(Baseline::Direction direction);

} // namespace command
