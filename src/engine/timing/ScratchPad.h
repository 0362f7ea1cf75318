#pragma once

#include "engine/core/Identity.h"

#include <QString>

namespace core {
struct Event;
class Grid;
} // namespace core

namespace timing {

// The scratch pad's name list holds one item per running participant: surname "|" first name.
// Where another participant of the Started table has the same name, the item names the course
// too, and where that is the same, the club: "Smith|Tom (Long)", "Smith|Tom (Long, BRK)".
QString padItem(const QString &surname, const QString &firstName);
QString padItem(const core::Grid &started, int row);
// The participant of the Started table an item of the pad's list stands for (a runner still out
// before one who finished); 0 for none.
core::Identity padItemParticipant(const core::Grid &started, const QString &item);
// Adds the item of a Started row to the pad's list; a namesake's item already there is told
// apart from it.
void addFinisherName(core::Event &event, const core::Grid &started, int row);
// Takes the item of a Started row off the pad's list; nothing when there is none.
void DropFinisherName(core::Event &event, const core::Grid &started, int row);
// Whether the pad's list holds the item of a Started row.
bool hasPadItem(const core::Event &event, const core::Grid &started, int row);

} // namespace timing
