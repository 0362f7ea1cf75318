#pragma once

#include "engine/core/Command.h"

namespace core {
struct Event;
class Grid;
} // namespace core

namespace timing {

// Putting wrong entries right: each command names its participant, and changes nothing (and
// says why) once the participant is no longer in the table it corrects. What the operator is
// asked first is in CorrectionQuestions.h.

// ResetToEntered: a Started participant (and the rest of its group) back to the Entered table.
core::Applied applyResetToEntered(core::Event &event, const core::Command &command);
// ResetToRunning: a Started participant (and its group) running again.
core::Applied applyResetToRunning(core::Event &event, const core::Command &command);
// ResetFinisher: a Finished participant (and its group) back to the Started table.
core::Applied applyResetFinisher(core::Event &event, const core::Command &command);
// RecalculateTime: the time taken worked out again from Start and Finish, on the Started or the
// Finished table; refused while either is no time of day.
core::Applied applyRecalculateTime(core::Event &event, const core::Command &command);
// The DNF box of a Started participant ticked or cleared (DnfTick). A runner still out is
// finished at the command's moment, which must be a time of day.
core::Applied applyDnfTick(core::Event &event, const core::Command &tick);
// SST ticked on an Entered participant (SstTick); the box then gives way to the text "SST".
core::Applied applySstTick(core::Event &event, const core::Command &tick);
// ResetSst: the text "SST" of an Entered participant gives way to an unticked box again.
core::Applied applyResetSst(core::Event &event, const core::Command &command);
// Whether an Entered row is marked SST: the text that took the box's place.
bool sstMarked(const core::Grid &entered, int row);
// DeleteEntrant: an Entered participant taken out of the event.
core::Applied applyDeleteEntrant(core::Event &event, const core::Command &command);
// DeleteFinisher: a Finished participant taken out of the table.
core::Applied applyDeleteFinisher(core::Event &event, const core::Command &command);
// PasteTime: a value into a cell of the Started or the Finished table; a Start or Finish cell
// takes only a time of day (see TimeCells).
core::Applied applyPasteTime(core::Event &event, const core::Command &command);

} // namespace timing
