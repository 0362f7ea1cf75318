#pragma once

#include "engine/core/Grid.h"

namespace core {
struct Event;
}

namespace tools {

// The speeds table: each confirmed finisher's average speed and pace over the course length.

namespace SpeedColumn {
enum : int { Name = 0, Kmh = 1, MinsPerKm = 2 };
}

// A speeds table with no one in it: the header row alone.
core::Grid makeSpeedTable();

// "How Fast are they": a row per Finished row not marked "dnf" (any case), with "Surname, First
// Name", km/h as "%7.4f" and min/km as "%7.4f", or "n/a" when the course has no length or is
// not in the course table. A Time without ":" counts as no time and gives the speed 0. Sorted
// by speed, fastest first; rows of equal speed keep the Finished table's order. The blank row of
// an empty Finished table shows as ", " with speed 0, as any other row would.
core::Grid speedTable(const core::Event &event);

} // namespace tools
