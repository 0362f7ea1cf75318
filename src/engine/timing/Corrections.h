#pragma once

#include "engine/core/Command.h"

namespace core {
struct Event;
class Grid;
class Prompter;
} // namespace core

namespace timing {

// Putting wrong entries right, each on the current row of its table and, but for the DNF box,
// after a confirmation. A command on a row that holds no participant does nothing.

// "Reset to Entry level": a Started row (and the rest of its group) back to the Entered table.
void resetToEntered(core::Event &event, int row, core::Prompter &prompter);
// "Reset to Started Status": a Started row (and its group) back to running.
void resetToRunning(core::Event &event, int row, core::Prompter &prompter);
// "Reset to Started Level": a Finished row (and its group) back to the Started table.
void resetToStarted(core::Event &event, int row, core::Prompter &prompter);
// "Recalculate Time" / "Recalculate Time taken" on the Started or the Finished table; a row whose
// Start or Finish is no time of day keeps its time, and the operator is told why.
void recalculateTimeTaken(core::Grid &table, int row, core::Prompter &prompter);
// The DNF box of a Started participant ticked or cleared (DnfTick). A runner still out is
// finished at the command's moment, which must be a time of day.
core::Applied applyDnfTick(core::Event &event, const core::Command &tick);
// SST ticked on an Entered participant (SstTick); the box then gives way to the text "SST".
core::Applied applySstTick(core::Event &event, const core::Command &tick);
// "Reset SST status" on an Entered row.
void resetSstStatus(core::Event &event, int row, core::Prompter &prompter);
// "Delete Entrant" and "Delete Entered Entry".
void deleteEntrant(core::Event &event, int row, core::Prompter &prompter);
// "Delete Finisher Entry".
void deleteFinisher(core::Event &event, int row, core::Prompter &prompter);
// "Paste Calculated O-Time" / "Paste Time from Clipboard": the clipboard's first value into a
// cell; a Start or Finish cell takes it only when it is a time of day (see TimeCells).
void pasteTimeFromClipboard(core::Grid &table, int column, int row, core::Prompter &prompter);

} // namespace timing
