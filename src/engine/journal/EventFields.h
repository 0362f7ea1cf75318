#pragma once

#include "core/RaceClock.h"

#include <QByteArray>
#include <QtGlobal>

namespace core {
struct Event;
struct ScreenState;
} // namespace core

namespace journal {

// Everything of the event that is not a table, and the window's state, as bytes for the journal:
// the fields of both lists, in their order (the tables are recorded row by row beside them). The
// places of this run are not the event's and stay out, and so does a start signal sounding.
QByteArray eventFieldsBytes(const core::Event &event, const core::ScreenState &screen);

// Takes the fields from bytes written by eventFieldsBytes, or by the earlier layout of the
// journal, a running race clock running on from its reading at the last action (how, in
// resumption); false, with the event and the window's state unchanged, when the bytes are not
// whole.
bool takeEventFields(core::Event &event, core::ScreenState &screen, const QByteArray &bytes,
                     const core::RaceClock::Reading &clock, core::RaceClock::Resumption *resumption = nullptr);

} // namespace journal
