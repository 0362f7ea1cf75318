#pragma once

#include "engine/core/Identity.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace share {

// A station's place in a shared event's log, as its journal keeps it with every record: a station
// killed at any moment starts again where its journal says, and sends again what the log may not
// have.
struct Place
{
    QString database;
    QString event; // the event's identity in the database
    QString station;
    int index = 0;           // the station's index among the event's stations, from 1
    qint64 lastSequence = 0; // the last entry of the log this station applied
    qint64 confirmed = 0;    // this station's last number the log had when it was applied
    qint64 nextNumber = 1;   // the number this station's next command gets

    // The range of identities this station gives the participants it brings in.
    core::Identity firstIdentity() const { return core::Identity(index) << 20; }
    core::Identity endOfIdentities() const { return core::Identity(index + 1) << 20; }

    QByteArray bytes() const;
    static std::optional<Place> fromBytes(const QByteArray &bytes);
};

} // namespace share
