#pragma once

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

} // namespace core
