#pragma once

#include <QString>

struct EventData;
class Grid;

// The scratch pad's name list holds one item per running participant: surname "|" first name.
QString padItem(const QString &surname, const QString &firstName);
// Adds the item of a participant row to the pad's list.
void AddFinisherName(EventData &event, const Grid &table, int row);
// Takes the first item of a participant row off the pad's list; nothing when there is none.
void DropFinisherName(EventData &event, const Grid &table, int row);
