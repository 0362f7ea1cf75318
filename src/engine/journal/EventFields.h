#pragma once

#include "core/RaceClock.h"

#include <QByteArray>
#include <QtGlobal>

namespace core {
struct EventData;
}

namespace journal {

// Everything of the event that is not a table, as bytes for the journal: the details, the
// counters, flags and captions, the pick-lists, the group panel's list, the file names of the
// last backup and the race clock's kept state. The places of this run (program, backup and
// configuration paths) are not the event's and stay out, and so does a start signal sounding.
QByteArray eventFieldsBytes(const core::EventData &event);

// Takes the fields from bytes written by eventFieldsBytes, a running race clock running on from
// its reading at the last action (how, in resumption); false, with the event unchanged, when the
// bytes are not whole.
bool takeEventFields(core::EventData &event, const QByteArray &bytes, const core::RaceClock::Reading &clock,
                     core::RaceClock::Resumption *resumption = nullptr);

} // namespace journal
