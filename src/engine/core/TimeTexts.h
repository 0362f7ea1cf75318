#pragma once

#include <QString>

#include <optional>

namespace core {

class Grid;

// The time texts the timing shares: O-Time text " h: m: s", time of day "HH:MM:SS" and time
// taken "M:SS".

// Tenths of a second as " h: m: s", the tenths rounded half up to the second.
QString FormatOTime(qint64 tenths);

// A time of day or an O-Time in seconds, read from "h:m:s" (or "h:m"): at most the first 8
// characters, blanks inside a field ignored, hours 0 to 99, seconds and minutes of 60 or more
// carried. Nothing when the text is not such a time.
std::optional<int> readClockSeconds(const QString &text);

// A time of day as a Start or Finish cell holds it, in seconds of the day: "HH:MM:SS" or "HH:MM",
// each field one or two digits, blanks beside the digits ignored (the O-Time text " 0:45: 7"
// reads too), hours 0 to 23, minutes and seconds 0 to 59. Nothing for any other text.
std::optional<int> readCellTime(const QString &text);

// The forms readCellTime reads, as the operator is told them.
QString cellTimeForms();

// Whether a participant row's Start and Finish both read as times of day, so that its time taken
// was computed from them.
bool timesReadable(const Grid &table, int row);

// Seconds as "HH:MM:SS" on a 24-hour clock (past midnight the hours start again at 00).
QString formatTimeOfDay(qint64 seconds);

// Whether a time of day ("to") lies on the day after another ("from"): it is earlier in the day
// by more than twelve hours. A smaller reversal is a slip of the clock, not a midnight.
bool isNextDay(int fromSeconds, int toSeconds);

// The seconds from one time of day to another, across midnight where isNextDay says so; negative
// for a smaller reversal.
int secondsBetween(int fromSeconds, int toSeconds);

// The time taken between two times of day as "M:SS"; "0:00" when either cannot be read. A
// finish on the day after its start counts across midnight; otherwise the order does not matter.
QString TimeTaken(const QString &start, const QString &finish);

// The time taken of a participant row, from its Start and Finish cells.
QString TimeTaken(const Grid &table, int row);

} // namespace core
