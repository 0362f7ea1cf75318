#pragma once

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

// FINISH on a Started row: the finish from the race clock, the time taken, the row (and the rest
// of its group) awaiting confirmation. The beep sounds on its own output when that is idle, after
// the time has been taken. Refused while the clock is not running. On a row that has finished
// already, the new finish replaces the recorded one only when the operator says so.
void recordFinish(core::Event &event, int row, core::Prompter &prompter, ToneOutput &beep);
// The same FINISH in steps, for a caller that keeps the time before it changes the event:
// askFinish makes the checks and asks its question, and gives the finish read from the race
// clock when the row may take it; finishOrKeepOnPad finishes the row (and its group) at that
// time, and the beep sounds after it. A row whose Start is no time of day cannot take a time
// taken: it runs on, the operator is told why, and the finish goes onto the scratch pad, so that
// no finish time is lost; false then.
std::optional<QString> askFinish(const core::Event &event, int row, core::Prompter &prompter);
bool finishOrKeepOnPad(core::Event &event, int row, const QString &finish, core::Prompter &prompter);
void soundFinishBeep(const core::Event &event, ToneOutput &beep);
// The race clock's time of day now; nothing, with the operator told why, while the clock is not
// running or past its day.
std::optional<QString> clockTimeOrReport(const core::Event &event, core::Prompter &prompter);

// "Finish Time to ScratchPad": the clock's time into the first free row of the pad. A full pad
// grows by a row rather than lose the time. Refused while the clock is not running.
void finishTimeToScratchPad(core::Event &event, core::Prompter &prompter);

// A time read from the race clock elsewhere (a finish button on a phone) into the pad's first
// free row, as "Finish Time to ScratchPad" puts it.
void putTimeOnScratchPad(core::Event &event, const QString &time);

// A name picked beside a time on the pad: the time becomes that participant's finish. A pad row
// without a time, or a participant whose Start is no time of day, is refused with a message; the
// name goes back to the list, the time stays on the pad and the participant runs on.
void assignPadTime(core::Event &event, int padRow, const QString &item, core::Prompter &prompter);

// "Confirm Finishers": every row awaiting confirmation moves to the Finished table; every
// finisher's speed is worked out anew.
void MoveFinishers(core::Event &event, core::PageCaptions &captions);

// The speed text of a Finished row: "%4.1f||%4.1f" of km/h and min/km, or empty.
QString SpeedText(const core::Event &event, int row);

// "Find a Surname": the first data row whose surname begins with the text, any case; -1 if none.
int findSurname(const core::Grid &table, const QString &text);

} // namespace timing
