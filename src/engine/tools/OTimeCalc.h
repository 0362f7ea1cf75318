#pragma once

#include <QString>

#include <optional>

namespace core {
class Prompter;
}

namespace tools {

// The O-Time calculator: standard times of day, read off a watch or another clock, turned into
// O-Time against the race clock's switch-on time, and the time between two of them.

// A standard time of day as the operator types it: "HH:MM:SS", or "HH:MM" with seconds 0, the
// fields separated by ":" or "." and of one or two digits each; blanks around it are ignored.
// Seconds since midnight; nothing when the text is not a time of day.
std::optional<int> readStandardTime(const QString &text);

// The refusal of a text that is not a time of day.
QString invalidTimeMessage(const QString &text);

// The O-Time of a time of day against the switch-on time, both in seconds since midnight, as
// "MMM:SS.00". The distance is taken either way round and without wrapping at midnight: a time
// before the switch-on gives the time before it.
QString convertToOTime(int time, int switchOn);

// The time between two times of day, either way round, as "HH:MM:SS".
QString timeDifference(int first, int second);

// A time difference "H:M:S" as O-Time "M:SS.0". Each field is read as IntOfText reads it;
// missing fields count 0, and nothing is refused.
QString differenceToOTime(const QString &difference);

// What the calculator window shows. It lives for the whole run, so its boxes and its caption
// carry over from one opening to the next.
struct OTimeCalculator
{
    static const QString baseCaption; // "O-Time Calculations"

    QString caption = baseCaption;
    int TimerStartTime = 0; // the switch-on time, seconds since midnight, read at each opening

    QString InpTime;  // the standard time to convert
    QString ActTime;  // its O-Time
    QString Time1;    // first time of the difference
    QString Time2;    // second time of the difference
    QString TimeDiff; // their difference "HH:MM:SS", or one typed
    QString OTdiff;   // the difference in O-Time form
};

// Opening the calculator on the race clock's SWstarted text: reads it as the base and notes it in
// the caption. Refused with a message, caption and base unchanged, when SWstarted is empty or
// not a time of day; the calculator is then not to be shown.
bool openCalculator(OTimeCalculator &calc, const QString &SWstarted, core::Prompter &prompter);

// "Calculate" of the first panel: InpTime to ActTime. A text that is not a time is refused with a
// message and ActTime keeps its text.
bool calculateOTime(OTimeCalculator &calc, core::Prompter &prompter);

// "Calculate" of the second panel: Time1 and Time2 to TimeDiff. Refused like calculateOTime, naming
// the first box that is not a time.
bool calculateDifference(OTimeCalculator &calc, core::Prompter &prompter);

// "Convert": TimeDiff to OTdiff.
void convertDifference(OTimeCalculator &calc);

// "Copy Conversion Value" and "Copy OT Difference Value": the result box's text to the clipboard.
// An empty box leaves the clipboard as it was.
void copyConversion(const OTimeCalculator &calc, core::Prompter &prompter);
void copyDifference(const OTimeCalculator &calc, core::Prompter &prompter);

// The calculator closed: with "Finished" the operator is reminded where the value went, whether
// or not anything was copied. Any other way out says nothing.
void calculatorClosed(bool finished, core::Prompter &prompter);

} // namespace tools
