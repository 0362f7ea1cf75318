#pragma once

#include "ColumnEdits.h"
#include "engine/core/Grid.h"
#include "engine/journal/EventFields.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace core {
struct RunData;
}

namespace command {

// How a run of one table's rows changed: the rows as they were, and those that stand from first
// on now; with the table's first run, the columns whose settings changed. A table may change in
// several runs, each placed where it stands once the runs above it have changed. Rows keep their
// stamps, so that a table taken back is the table it was, row for row. A file read into a table
// may give it another width: its rows before have the width it had, those after the width it has.
struct TableEdit
{
    int slot = 0; // the table's place in the journal's list of tables
    int first = 0;
    int columnsBefore = 0;
    int columnsAfter = 0;
    core::Grid::RowRun before;
    core::Grid::RowRun after;
    std::optional<ColumnEdits> settings;
};

// One field of the event or of the window's state, before and after, as the journal writes it.
struct FieldEdit
{
    QByteArray name; // the field's name in its list
    QByteArray before;
    QByteArray after;
};

// Everything one command changed. The race clock is never part of it.
struct Change
{
    std::vector<TableEdit> tables;
    std::vector<FieldEdit> fields;

    bool isEmpty() const { return tables.empty() && fields.empty(); }
    bool changesTables() const { return !tables.empty(); }
};

// The event and the window's state as they stood when the last command ended: what tells the next
// command's change, and what is kept in step when a change is taken back or made again.
class Baseline
{
public:
    explicit Baseline(const core::RunData &run);

    // What changed in the run since the baseline, which then stands at the run as it is now.
    Change changeTo(const core::RunData &run);

    enum class Direction { Back, Again };
    // Whether the change moves the switch that starts the race clock, or leaves it as it is.
    enum class TimerSwitch { Moved, AsItIs };
    // Takes a change back from the run, or makes it again, and the baseline with it. A change
    // whose rows no longer fit the tables (a record of an earlier version, or one read back
    // damaged) is not made at all: false, with the run and the baseline as they were.
    bool apply(const Change &change, Direction direction, core::RunData &run,
               TimerSwitch timerSwitch = TimerSwitch::Moved);

private:
    std::vector<core::Grid> m_tables;
    std::vector<quint64> m_seenStamps; // the run's table stamps when the baseline last matched it
    journal::NamedFields m_fields;
};

// A run stepped back through a change or through it again, alone, with no baseline kept in step:
// what a replay of the history does.
bool stepRun(const Change &change, Baseline::Direction direction, core::RunData &run,
             Baseline::TimerSwitch timerSwitch = Baseline::TimerSwitch::Moved);

} // namespace command
