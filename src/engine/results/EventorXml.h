#pragma once

#include "Compilation.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimeZone>

#include <optional>

class Grid;
class Prompter;
class QIODevice;

// The IOF XML 3.0 result list for the Eventor results system, built line by line from the SI
// grid: one class result per course with participants, in course order.

// What the document needs beside the SI grid.
struct EventorXmlContext
{
    QString eventName;
    QDate eventDate;
    QDateTime COpen;      // Start Event; the event's start time when no result row has one
    QDateTime createTime; // the moment the document is made
    QTimeZone zone;       // the zone the times of day are local to
};

// "+hh:mm", "-hh:mm", or "Z" at UTC.
QString zoneSuffix(int offsetSeconds);

// A local date-time in ISO 8601 with milliseconds and its offset: 2014-11-28T18:00:00.000+11:00.
QString isoMoment(const QDateTime &moment);

// A time of day "H:MM:SS" or "HH:MM:SS"; nothing for any other text.
std::optional<QTime> timeOfDay(const QString &text);

// The organisation name from "Cl.name" and "City" of an SI row.
QString OrganisationName(const QString &clName, const QString &city);

// The document's lines.
QStringList BuildEventorXml(const Grid &si, const EventorXmlContext &context);

// Lines in ISO-8859-1, as the document declares, each ending with CR LF; characters beyond it
// as character references.
QByteArray latin1WithReferences(const QString &text);
bool writeEventorXml(const QStringList &lines, QIODevice &device);

// The context of a build from the results window's hand-over, clock and zone.
EventorXmlContext xmlContext(const ResultsState &state);

// "SAVE XML": trailing blanks are taken off every line of the document as it stands in the
// window (xmlText is left trimmed), then it is written. Sets no flag.
bool SxmlBtnClick(ResultsState &state, QString &xmlText, Prompter &prompter);

// "Find Text": true when there is a text to look for; an empty box says "Nothing to Find".
bool FndBtnClick(const QString &target, Prompter &prompter);

inline const QString XmlFinishedNotice = QStringLiteral("Eventor Result Report Finished");
inline const QString FindNotFoundNotice =
    QStringLiteral("Finished searching the document. The search item was not found.");
