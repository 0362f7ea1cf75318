#pragma once

#include "engine/core/RaceClock.h"

#include <QByteArray>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace core {
struct Event;
struct ScreenState;
} // namespace core

namespace journal {

// Everything of the event that is not a table, and the window's state, as bytes for the journal:
// the fields of both lists, in their order (the tables are recorded row by row beside them), then
// those of the window's state kept apart (Live Results as switched). The places of this run are not
// the event's and stay out, and so does a start signal sounding.
QByteArray eventFieldsBytes(const core::Event &event, const core::ScreenState &screen);

// Takes the fields from bytes written by eventFieldsBytes, or by the earlier layout of the
// journal, a running race clock running on from its reading at the last action (how, in
// resumption); false, with the event and the window's state unchanged, when the bytes are not
// whole.
bool takeEventFields(core::Event &event, core::ScreenState &screen, const QByteArray &bytes,
                     const core::RaceClock::Reading &clock, core::RaceClock::Resumption *resumption = nullptr);

// Each field of the event and of the window's state that the journal keeps, apart and by its name
// in the lists, leaving out the tables and the race clock: what a command changed, to be taken
// back or made again.
using NamedFields = std::vector<std::pair<const char *, QByteArray>>;
NamedFields fieldsByName(const core::Event &event, const core::ScreenState &screen);

// Puts one field back from bytes of fieldsByName; false, with nothing changed, when neither list
// names it or the bytes are not whole.
bool takeNamedField(core::Event &event, core::ScreenState &screen, const char *name, const QByteArray &bytes);

} // namespace journal
