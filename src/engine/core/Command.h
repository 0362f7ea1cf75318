#pragma once

#include "Identity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace core {

// Every operator action, and every input that carries a moment, as the engine knows it. The
// journal stores the code: a code never changes and is never given to another kind; a kind no
// longer made keeps its code unused.
enum class CommandKind : quint16 {
    // Inputs: each carries its moment.
    Start = 1,       // a START's signal ended: participants[0], moment
    Finish = 2,      // FINISH pressed: participants[0], moment; answers "Y" and texts[0] the finish it replaces
                     // when the runner had finished
    PadTime = 3,     // "Finish Time to ScratchPad": moment
    PhoneFinish = 4, // a phone's finish button: moment, texts[0] the phone
    // The race timing.
    NamePadTime = 10,      // a pad time given to a finisher: row (the pad's), participants[0]; answers and
                           // texts as Finish's
    DnfTick = 11,          // DNF ticked or cleared: participants[0], state
    SstTick = 12,          // SST ticked or cleared: participants[0], state
    ConfirmFinishers = 13, // the finishers moved to the Finished table
    ResetToEntered = 14,   // a started participant (and its group) back to Entered: participants[0]
    ResetToRunning = 15,   // a finish taken off a Started row: participants[0]
    ResetFinisher = 16,    // a finisher (and its group) back to Started: participants[0]
    RecalculateTime = 17,  // Time worked out again from Start and Finish: table (2 or 3), participants[0]
    ResetSst = 18,         // SST status cleared: participants[0]
    DeleteEntrant = 19,    // participants[0] taken out of Entered
    DeleteFinisher = 20,   // participants[0] taken out of Finished
    PasteTime = 21,        // a time pasted: table (2 or 3), column, participants[0], texts[0] the time
    // Registration.
    AddEntrant = 30,         // texts: seven fields an entrant (the group grid's columns); more than one: a group;
                             // state: the Entered table sorted by surname afterwards
    SetAsGroup = 31,         // the participants ticked on the group panel, in the panel's order
    AddSelectedToGroup = 32, // participants[0] joins the group numbered row
    ReadPreEntries = 33,     // the file's lines as read: payload; answers "Y": those read before replaced
    ClubInitials = 34,       // the configuration's club pairs, read before: payload
    LoadNamesToStartList = 35,
    PickGroupCourse = 36, // a course picked on a grouped row: participants[0], texts[0] the course
    // The event's details.
    EventDetails = 40,    // a field typed into: texts[0] the field ("Event Name", "Comments", ...), texts[1] its
                          // whole new text (a date as dd/MM/yyyy, the score box "ticked" or "cleared")
    AddName = 41,         // a name added to a pick list: texts[0] the list ("Organiser", "Setter"), texts[1] the name
    NumberOfCourses = 42, // row: the new number
    EventType = 43,       // row: the type's index; texts the course names its section of the configuration gives
    StartEvent = 44,      // the event opened: moment; texts the club initials of the configuration
    TimerOn = 45,         // the race clock switched on: moment; answers "R" to restart a running clock
    Restore = 46,         // a backup set taken whole: payload the set read (with the course names of its event
                          // type); moment; answers "P" to take a set of an old version
    LoadSetup = 47,       // a setup set taken whole: as Restore
    ResultsSaved = 48,    // the results marked saved as they stand: texts those saved ("text", "CSV"), the others not
    BackupWritten = 49,   // a backup or setup set written: moment; texts[0] the set ("Backup" or "Setup"), texts[1]
                          // the backup's time, texts[2] the clock's reading, texts[3] the file name
    // Any table.
    TypedCell = 50, // table, column, participants[0] (or row where no participant), texts[0] the text
    // The history.
    Undo = 60, // row: the history's record taken back
    Redo = 61, // row: the history's record made again
    // A shared event.
    WholeEvent = 70, // the event as a station published it: payload (share::wholeEventBytes)
};
// The commands by which participants enter the event (Add Entrant, Load Names, Restore, Load Setup)
// give them identities; where row is above 0 (a station of a shared event), from row on. Every other
// command moves rows with the identities they have, so the tables need not be looked over after it.
bool bringsParticipants(CommandKind kind);
// Whether Undo may take a command of that kind back: never the race clock switched on, a file
// written or a shared event taken whole.
bool undoable(CommandKind kind);

// An input's moment: the race clock's time of day ("10:34:12"; empty past the clock's day) and the
// wall clock's.
struct Moment
{
    QString race;
    QDateTime wall;
    friend bool operator==(const Moment &a, const Moment &b) { return a.race == b.race && a.wall == b.wall; }
};

class RaceClock;
// The moment now: the race clock's time of day (empty when the clock is not running or past its
// day) and the wall clock's. The only reading of the clocks a command
// takes: where it is asked for, never where it is applied.
Moment momentNow(const RaceClock &clock);

// One command: what the operator (or an input) asked for, with everything its applying needs.
// Applying it asks nothing and reads no clock and no file: the same command on the same event
// gives the same event on any machine.
struct Command
{
    Command() = default;
    explicit Command(CommandKind kind) : kind(kind) {}

    CommandKind kind = CommandKind::Undo;
    std::vector<Identity> participants; // the participants it names
    QStringList texts;                  // its parameters, as each kind says
    int table = -1;                     // a table by its place in the journal's list
    int column = -1;
    int row = -1;       // a row of a table without participants (courses, the pad), or a number
    bool state = false; // a tick's new state
    QString answers;    // the operator's answers to its questions, one letter each, in order
    std::optional<Moment> moment;
    QByteArray payload; // what a file read for it held

    // The participant it names first (or at that place); 0 for none.
    Identity participant(size_t at = 0) const { return at < participants.size() ? participants[at] : 0; }

    friend bool operator==(const Command &a, const Command &b);
};

// A command as bytes, for the journal and the history, and read back: nothing when the bytes
// are no command (damaged, or of a kind this version does not know).
QByteArray commandBytes(const Command &command);
std::optional<Command> commandFromBytes(const QByteArray &bytes);

// The name the history gives a kind: "START", "Confirm Finishers", ...
QString commandName(CommandKind kind);

// What applying a command did: its line of the history, or why it changed nothing.
struct Applied
{
    QString refusal; // empty when the command was applied
    QString name;    // the history's name when it is not the kind's ("Add Organiser")
    QString participants;
    QString description;

    bool applied() const { return refusal.isEmpty(); }
    static Applied refused(const QString &why) { return {why, {}, {}, {}}; }
};

} // namespace core
