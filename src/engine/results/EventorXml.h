#pragma once

#include "RankedResults.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <optional>

class QIODevice;

namespace results {

// The IOF XML 3.0 result list for the Eventor results system, built line by line from the
// ranked results: one class result per course with participants, in course order.

// What the document needs beside the ranked results.
struct EventorXmlContext
{
    QString eventName;
    QDate eventDate;
    QDateTime openedAt;   // Start Event; the event's start time when no result row has one
    QDateTime createTime; // the moment the document is made
    QTimeZone zone;       // the zone the times of day are local to
    // "Complete" for the results of a finished event; "Snapshot" for a list taken while it runs.
    QString status = QStringLiteral("Complete");
};

// "+hh:mm", "-hh:mm", or "Z" at UTC.
QString zoneSuffix(int offsetSeconds);

// A local date-time in ISO 8601 with milliseconds and its offset: 2014-11-28T18:00:00.000+11:00.
QString isoMoment(const QDateTime &moment);

// A time of day "H:MM:SS" or "HH:MM:SS"; nothing for any other text.
std::optional<QTime> timeOfDay(const QString &text);

// The organisation name from a club cell: its first two characters and the rest apart.
QString organisationName(const QString &clName, const QString &city);

// The document's lines. Participants of consecutive courses of one name form one class. A time
// behind is counted from the best-placed result that stands, and a score event has none.
QStringList BuildEventorXml(const RankedResults &results, const EventorXmlContext &context);

// Lines in ISO-8859-1, as the document declares, each ending with CR LF; characters beyond it
// as character references.
QByteArray latin1WithReferences(const QString &text);
QByteArray eventorXmlBytes(const QStringList &lines);
bool writeEventorXml(const QStringList &lines, QIODevice &device);

} // namespace results
