/*
 * Packs an event into one command's payload and unpacks it onto another station's event. The
 * payload is a mark, the clock's elapsed time, the journal's event fields, then each table's
 * settings and rows in core::eventTables order, and applyWholeEvent reads them back in that order.
 * The new state is built on copies and moved in only after every part has read whole, so a damaged
 * payload changes nothing.
 */
#include "WholeEvent.h"

#include "engine/core/BoundedLists.h"
#include "engine/core/Event.h"
#include "engine/core/ScreenState.h"
#include "engine/journal/EventFields.h"

#include <QDataStream>
#include <QIODevice>

namespace share {

namespace {

constexpr quint32 wholeEventMark = 0x51574531; // "QWE1"

} // namespace

QByteArray wholeEventBytes(const core::Event &event, const core::ScreenState &screen)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << wholeEventMark << event.clock.elapsedMs() << journal::eventFieldsBytes(event, screen);
    for (const core::Grid *table : core::eventTables(event)) {
        QList<QByteArray> rows;
        rows.reserve(table->rowCount());
        for (int row = 0; row < table->rowCount(); ++row)
            rows << table->rowBytes(row);
        out << table->settingsBytes() << rows;
    }
    return bytes;
}

core::Applied applyWholeEvent(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    const core::Applied damaged = core::Applied::refused(QStringLiteral("The shared event cannot be read"));
    QDataStream in(command.payload);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    qint64 elapsedMs = 0;
    QByteArray fields;
    in >> mark >> elapsedMs >> fields;
    if (in.status() != QDataStream::Ok || mark != wholeEventMark || !command.moment)
        return damaged;
    std::vector<core::Grid> tables;
    // Reads one table per slot: a payload with fewer tables fails the stream status, and one with
    // more fails the atEnd check below.
    for (size_t slot = 0; slot < core::TableSlot::Count; ++slot) {
        QByteArray settings;
        QList<QByteArray> rows;
        core::readBoundedList(in >> settings, rows);
        std::optional<core::Grid> table =
            in.status() == QDataStream::Ok ? core::Grid::fromBytes(settings, rows) : std::nullopt;
        if (!table)
            return damaged;
        tables.push_back(std::move(*table));
    }
    if (!in.atEnd())
        return damaged;
    core::Event taken = event;
    core::ScreenState shown = screen;
    const core::RaceClock::Reading read{elapsedMs, 0, {}, command.moment->wall};
    if (!journal::takeEventFields(taken, shown, fields, read))
        return damaged;
    // The published fields replaced the whole screen state, so this station's own live server,
    // group panel and open dialog are put back from its current screen.
    shown.live = screen.live;
    shown.groupPanelShown = screen.groupPanelShown;
    shown.openDialog = screen.openDialog;
    const auto places = core::eventTables(taken);
    for (size_t slot = 0; slot < tables.size(); ++slot)
        *places[slot] = std::move(tables[slot]);
    event = std::move(taken);
    screen = std::move(shown);
    return {{}, {}, {}, event.details.eventName};
}

} // namespace share
