#pragma once

#include "engine/core/Command.h"

#include <QByteArray>

namespace core {
struct Event;
struct ScreenState;
} // namespace core

namespace share {

// The whole event as the first command of a shared event's log: every field the journal keeps,
// the race clock's elapsed time as it was read, and every table with its rows' identities.
QByteArray wholeEventBytes(const core::Event &event, const core::ScreenState &screen);

// Takes the event a station published (CommandKind::WholeEvent) in place of this one, with what the
// window shows of it (the pages shown, the captions, the courses to enter on); what is this
// station's own (its live results server, its group panel, its file dialogs' places) stays. A
// running race clock runs on from the elapsed time it was published with, counted from the
// command's moment (the time the log took it, on the reference clock). Nothing changes when the
// bytes are not whole.
core::Applied applyWholeEvent(core::Event &event, core::ScreenState &screen, const core::Command &command);

} // namespace share
