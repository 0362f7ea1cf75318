#pragma once

#include "Colour.h"
#include "Event.h"
#include "Grid.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace core {

// The columns of a participant row; the same indexes in the Entered, Started and Finished
// tables, whatever is hidden on screen.
namespace EntrantColumn {
enum : int {
    Surname = 0,
    FirstName = 1,
    StFin = 2,
    Start = 3,
    Finish = 4,
    Time = 5,
    Dnf = 6,
    Course = 7,
    Gender = 8,
    DobYr = 9,
    PCode = 10,
    Club = 11,
    GrpNo = 12,
    Extra = 13, // Entered: SST; Finished: speed text
};
}

namespace CourseColumn {
enum : int { Number = 0, Name = 1, Length = 2, Controls = 3, Climb = 4 };
}

// The St/Fin texts that carry a row's progress.
namespace RowStatus {
inline const QString Entered;
inline const QString Started = QStringLiteral("S");
inline const QString Finished = QStringLiteral("X");
inline const QString Confirmed = QStringLiteral("FINAL");
} // namespace RowStatus

// The colours of the row states.
namespace StateColour {
inline constexpr Colour StartButton{25, 155, 37};
inline constexpr Colour BeingStarted{189, 255, 189};
inline constexpr Colour FinishButton{255, 99, 99};
inline constexpr Colour AwaitingConfirmation{255, 255, 0};
inline constexpr Colour NotFinished{237, 156, 157};
} // namespace StateColour

Grid makeEnteredTable();
Grid makeStartedTable();
Grid makeFinishedTable();
Grid makeCourseTable();
// The finish scratch pad: rows of (finish time, finisher), no header. It starts with
// ScratchPadRows rows and grows by one whenever a time comes in while every row holds one, so
// that no finish time is lost.
Grid makeScratchPad();

inline constexpr int ScratchPadRows = 25;

// Rows of the participant tables sort by Surname and the like with the time columns as plain
// text and every other column by automatic type.
void sortParticipants(Grid &table, int column);

// Gives an Entered row the controls of the entered state: the START button in its cell colour on
// St/Fin, and unticked check boxes for DNF and SST.
void setEnteredControls(Grid &entered, int row);

// Gives a Started row the controls of the running state: the FINISH button in its cell colour on
// St/Fin, and an unticked DNF check box.
void setRunningControls(Grid &started, int row);

// A participant as the history names one: "Smith, John"; nothing for a row that is not a
// participant's. withCourse puts the participant's course before a description: "(Long) 10:34:12".
QString participantOf(const Grid &table, int row);
QString withCourse(const Grid &table, int row, const QString &description = {});

// A row's name in confirmations: First Name, a blank, Surname.
QString rowName(const Grid &table, int row);

// Adds a row to a table (the one-blank-row rule) and copies into it the given columns of a row
// of another table, and the participant's identity with them. Returns the new row.
int addCopiedRow(Grid &to, const Grid &from, int fromRow, std::initializer_list<int> columns);

// Moves participants from one table to another: each of the rows, in the order given, is copied
// into the other table (the given columns and the identity) and set up there by placed(from row,
// to row); then the rows leave their table in one pass, and the other table is sorted by surname
// (a stable sort: the order given decides between equal names).
void moveRows(Grid &from, Grid &to, const std::vector<int> &rows, std::initializer_list<int> columns,
              const std::function<void(int fromRow, int toRow)> &placed);

// Gives every participant row of the Entered, Started and Finished tables that has no identity
// yet (one just added, read from a file or from a journal written before identities were kept) a
// new one from the event's count, top down table by table: the same event gets the same
// identities on any machine. A station of a shared event gives them from a range of its own,
// from `first` on, so that participants added at two stations meanwhile never share one.
// Returns how many were given.
int giveIdentities(Event &event, Identity first = 0);

// Where a participant stands now: its table and row; nothing once it has left the event.
struct ParticipantRow
{
    const Grid *table = nullptr;
    int row = 0;
};
std::optional<ParticipantRow> findParticipant(const Event &event, Identity identity);

// Columns 0 to 12: everything a row carries from table to table.
inline constexpr std::initializer_list<int> allEntrantColumns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// The group number of a participant row: its GrpNo text before the first "(".
QString groupNumber(const Grid &table, int row);

} // namespace core
