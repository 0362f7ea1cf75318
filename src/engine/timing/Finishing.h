#pragma once

#include "engine/core/Command.h"

#include <QString>

#include <optional>

namespace core {
struct Event;
struct PageCaptions;
class Grid;
class Prompter;
} // namespace core

namespace timing {

class ToneOutput;

// The FINISH's questions, asked when the operator presses, before anything changes: the race clock
// is read (nothing while it is not running or past its day, the operator told why), and on a
// runner who has finished, "Replace Finish Time?" is asked. The command carries the runner, the
// moment and the answer; nothing when the operator said No. A Start that is no time of day is
// told now: applying puts that finish on the scratch pad instead.
std::optional<core::Command> askFinish(const core::Event &event, int row, core::Prompter &prompter);
// A finish given to a runner who has finished already replaces the recorded one only when the
// operator says so: the question is asked, and Yes goes into the command's answers with the
// finish it replaces (texts[0]). False when the operator said No.
bool askReplaceFinish(const core::Grid &started, int row, const QString &finish, core::Prompter &prompter,
                      core::Command &command);
// FINISH (Finish): the runner (and its group) finished at the command's moment. A runner no longer
// in the Started table, or whose finish is no longer the one the operator was asked about (one
// recorded meanwhile, or taken off), is refused. A runner whose Start is no time of day cannot
// take a time taken: the finish goes onto the scratch pad instead, so that no finish time is lost.
core::Applied applyFinish(core::Event &event, const core::Command &finish);
// The beep of a finish taken, on its own output when that is idle.
void soundFinishBeep(const core::Event &event, ToneOutput &beep);
// The race clock's time of day now; nothing, with the operator told why, while the clock is not
// running or past its day.
std::optional<QString> clockTimeOrReport(const core::Event &event, core::Prompter &prompter);

// A time read from the race clock ("Finish Time to ScratchPad", a finish button on a phone) into the
// pad's first free row. A full pad grows by a row rather than lose the time.
void putTimeOnScratchPad(core::Event &event, const QString &time);
// "Finish Time to ScratchPad" (PadTime) and a phone's finish button (PhoneFinish): the command's
// moment onto the pad.
core::Applied applyPadTime(core::Event &event, const core::Command &input);

// A name picked beside a time on the pad, asked when the operator picks it: a pad row without a
// time is told and makes nothing, and a participant who has finished is asked "Replace Finish
// Time?" as FINISH asks. The command names the pad row and the participant the item stands for;
// nothing when the item stands for no one or the operator said No.
std::optional<core::Command> askPadNaming(const core::Event &event, int padRow, const QString &item,
                                          core::Prompter &prompter);
// A participant named beside a time on the pad (NamePadTime): the time becomes that participant's
// finish, and the time and the participant's item leave the pad. A pad row without a time, a
// participant who is no longer running as the question left them (see applyFinish) or whose Start
// is no time of day is refused: the time stays on the pad and the item on its list.
core::Applied applyNamePadTime(core::Event &event, const core::Command &naming);

// "Confirm Finishers": every row awaiting confirmation moves to the Finished table, keeping its
// identity; every finisher's speed is worked out anew.
void MoveFinishers(core::Event &event, core::PageCaptions &captions);
core::Applied applyConfirmFinishers(core::Event &event, core::PageCaptions &captions);

// The speed text of a Finished row: "%4.1f||%4.1f" of km/h and min/km, or empty.
QString SpeedText(const core::Event &event, int row);

// "Find a Surname": the first data row whose surname begins with the text, any case; -1 if none.
int findSurname(const core::Grid &table, const QString &text);

} // namespace timing
