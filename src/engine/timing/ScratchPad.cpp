#include "ScratchPad.h"

#include "engine/core/Event.h"
#include "engine/core/ParticipantTables.h"

#include <QStringList>

namespace timing {

namespace {

constexpr int PadNameColumn = 1;

QString plainItem(const core::Grid &started, int row)
{
    return padItem(started.cell(core::EntrantColumn::Surname, row), started.cell(core::EntrantColumn::FirstName, row));
}

// Two rows of one name, compared in place: the namesake scans look over thousands of rows at every
// START and FINISH, and a name made for each would cost more than the rest of the command.
bool namesakes(const core::Grid &started, int a, int b)
{
    const QStringList &first = started.rowCells(a);
    const QStringList &second = started.rowCells(b);
    return first.at(core::EntrantColumn::Surname) == second.at(core::EntrantColumn::Surname) &&
           first.at(core::EntrantColumn::FirstName) == second.at(core::EntrantColumn::FirstName);
}

QString course(const core::Grid &started, int row)
{
    return started.cell(core::EntrantColumn::Course, row);
}

// Every item the row may have been given: the plain name, with its course, with course and club.
// A namesake that left the table since leaves the item as it was given.
QStringList itemsOf(const core::Grid &started, int row)
{
    const QString plain = plainItem(started, row);
    const QString withCourse = plain + QStringLiteral(" (") + course(started, row);
    return {plain, withCourse + u')',
            withCourse + QStringLiteral(", ") + started.cell(core::EntrantColumn::Club, row) + u')'};
}

// The item of the row as the pad's list holds it; empty when it holds none.
QString listedItem(const core::Event &event, const core::Grid &started, int row)
{
    const QStringList &items = event.FinTble.columnItems(PadNameColumn);
    const QString current = padItem(started, row);
    if (items.contains(current))
        return current;
    for (const QString &item : itemsOf(started, row))
        if (items.contains(item))
            return item;
    return {};
}

} // namespace

QString padItem(const QString &surname, const QString &firstName)
{
    return surname + QLatin1Char('|') + firstName;
}

QString padItem(const core::Grid &started, int row)
{
    bool namesake = false;
    bool sameCourse = false;
    for (int other = started.firstDataRow(); other < started.rowCount(); ++other) {
        if (other == row || !namesakes(started, row, other))
            continue;
        namesake = true;
        sameCourse = sameCourse || course(started, other) == course(started, row);
    }
    return namesake ? itemsOf(started, row).at(sameCourse ? 2 : 1) : plainItem(started, row);
}

core::Identity padItemParticipant(const core::Grid &started, const QString &item)
{
    core::Identity finished = 0;
    for (int row = started.firstDataRow(); row < started.rowCount(); ++row) {
        // Every item of a row begins with its plain name: only namesakes are looked at closer, so
        // that finding one runner among thousands takes one pass.
        if (started.isBlankRow(row) || !item.startsWith(plainItem(started, row)) ||
            (padItem(started, row) != item && !itemsOf(started, row).contains(item)))
            continue;
        if (started.cell(core::EntrantColumn::StFin, row) == core::RowStatus::Started)
            return started.identity(row);
        if (finished == 0)
            finished = started.identity(row);
    }
    return finished;
}

void addFinisherName(core::Event &event, const core::Grid &started, int row)
{
    core::Grid &pad = event.FinTble;
    for (int other = started.firstDataRow(); other < started.rowCount(); ++other) {
        if (other == row || !namesakes(started, row, other))
            continue;
        const QString listed = listedItem(event, started, other);
        const QString now = padItem(started, other);
        if (!listed.isEmpty() && listed != now) {
            QStringList items = pad.columnItems(PadNameColumn);
            items.replace(items.indexOf(listed), now);
            pad.setColumnItems(PadNameColumn, items);
        }
    }
    pad.addColumnItem(PadNameColumn, padItem(started, row));
}

void DropFinisherName(core::Event &event, const core::Grid &started, int row)
{
    const QString listed = listedItem(event, started, row);
    if (!listed.isEmpty())
        event.FinTble.removeColumnItem(PadNameColumn, listed);
}

bool hasPadItem(const core::Event &event, const core::Grid &started, int row)
{
    return !listedItem(event, started, row).isEmpty();
}

} // namespace timing
