#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace registration {

// Entries downloaded from Eventor: an IOF XML 3.0 EntryList, read as the rows of a pre-entry
// file. Each person entry gives surname, first name, club (the organisation's name), course (the
// class's name), birth year, sex and the club's short name; the first row is that header.
// Team entries name no single runner and are skipped, counted.

// The headers of the columns that carry each runner's birth year ("1987") and sex ("F", "M").
inline const QString birthYearHeader = QStringLiteral("Birth Year");
inline const QString sexHeader = QStringLiteral("Sex");

struct EventorEntries
{
    QList<QStringList> rows;
    int teamEntriesSkipped = 0;
};

// Whether the bytes are an XML document rather than delimited text: the first thing in them,
// after a byte-order mark and blanks, is "<".
bool isXmlDocument(const QByteArray &bytes);

// Reads an entry list. The document is first checked against the IOF schema; a document that is
// not an entry list, or does not follow the schema, is refused with the reason and its line.
bool readEventorEntries(const QByteArray &bytes, EventorEntries &entries, QString &error);

} // namespace registration
