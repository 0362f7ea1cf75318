#pragma once

#include <QString>

namespace core {

// The machine's two monotonic clocks in milliseconds from an arbitrary moment. The race clock
// runs on the first, which goes on counting while the computer is suspended (a closed lid, a
// sleeping laptop); the second stops while it sleeps, so the gap between their advances is the
// time the computer slept. The build picks the implementation for the platform; where the
// platform offers no suspend-counting clock both read the same clock and no sleep is seen.
qint64 suspendCountingMs();
qint64 awakeMs();

// Which boot of the machine the suspend-counting clock counts from: two readings of one boot can
// be compared, readings of different boots cannot. Empty where the platform cannot tell.
QString suspendCountingOrigin();

} // namespace core
