#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace share {

// Where a station shares its event: the database (a libpq connection string or URI; a password
// belongs in ~/.pgpass, never here) and the station's name in the event's log. The configuration
// keeps them under [Share] (Database=, Station=, Event=).
struct Settings
{
    QString database;
    QString station;
    // The event this station shares, by its identity in the database (Event=): a station started
    // again joins that one, never another event the database holds.
    QString event;
    bool configured() const { return !database.trimmed().isEmpty() && !station.trimmed().isEmpty(); }
};

// Whether a station puts its own event into the database or takes the one already there.
enum class Role { Publish, Join };

// A command the shared event refused once the log's order was known (a runner finished at the
// other station meanwhile, a participant deleted there): shown to the operator, never dropped
// unseen.
struct Refusal
{
    QString station;      // where it was made
    QString command;      // its name in the history ("FINISH")
    QString participants; // whom it named
    QString reason;       // why it no longer fits
    QDateTime made;       // when the operator made it
};

// How the station stands with the shared event, for the status bar.
struct LinkState
{
    bool sharing = false;
    bool up = false;
    QStringList stations; // the stations linked now, this one among them
    QDateTime aloneSince; // when the link went down
    int waiting = 0;      // this station's commands the log does not have yet
};

// The status bar's words: "Shared: Finish + Registration", "Alone since 14:02:11, 3 commands
// waiting"; empty for an event not shared.
QString linkText(const LinkState &state);

} // namespace share
