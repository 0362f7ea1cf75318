#pragma once

#include <QtGlobal>

namespace core {

// A participant's lasting identity: given when the participant enters the event, kept through
// every table it moves to and every edit, and across a restart and a recovery. 0 is no one.
using Identity = quint32;

} // namespace core
