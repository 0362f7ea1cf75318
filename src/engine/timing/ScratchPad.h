#pragma once

#include <QString>

namespace core {
struct Event;
class Grid;
} // namespace core

namespace timing {

// The scratch pad's name list holds one item per running participant: surname "|" first name.
QString padItem(const QString &surname, const QString &firstName);
// Adds the item of a participant row to the pad's list.
void addFinisherName(core::Event &event, const core::Grid &table, int row);
// Takes the first item of a participant row off the pad's list; nothing when there is none.
void DropFinisherName(core::Event &event, const core::Grid &table, int row);

} // namespace timing
