#pragma once

#include <QString>

#include <optional>

namespace core {

// A finisher's average speed over the course and the pace that goes with it.
struct Speed
{
    double kmPerHour = 0;
    double minutesPerKm = 0;
};

// The speed over a course of lengthKm taken in hours; none when either is not positive.
std::optional<Speed> speedOver(double lengthKm, double hours);

// The hours of a time taken as a Time cell holds it, "M:SS": the number before the first colon
// as minutes and the number after it as seconds, each read as NumberValue reads a number with the
// regional settings; 0 for a text without a colon.
double hoursTaken(const QString &time);

// A speed as the Finished table shows it beside each finisher, "%4.1f||%4.1f" of the speed and
// the pace: " 7.5|| 8.0". An exact half rounds away from zero ("12.25" shows as "12.3").
QString speedCellText(const Speed &speed);

} // namespace core
