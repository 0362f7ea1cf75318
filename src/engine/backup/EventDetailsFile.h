#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

namespace backup {

// A table file of a set as the event-details file written with it names it: the file's marker
// ("CT", "EN", "ST", "FN") and the digest of its bytes.
struct TableDigest
{
    QString marker;
    QByteArray digest; // hex, as tableFileDigest gives it
};

// The BLAKE2b-256 digest of a table file's bytes in lower-case hex (what "b2sum -l 256" shows).
QByteArray tableFileDigest(const QByteArray &bytes);

// The event-details file of a backup or setup set: one value per line, CR LF after every line,
// written in UTF-8 without a byte-order mark. Files of older versions were written in
// Windows-1252 and have no version line; both are read.
//
// After the comment lines the file vouches for the table files written with it, one line each:
// "BLAKE2b-256", the marker and the digest, blank-separated. Readers that stop after the comments,
// older programs among them, never see these lines, and the table files stay plain
// comma-separated text for every other reader.
struct EventDetailsRecord
{
    static const QString versionMark; // "Version5", line 1 of the current layout

    bool currentVersion = true; // read: the file carried the version mark
    QString clockAtBackup;      // the race clock at the backup, tenths right-aligned in 8
    QString backupTime;
    QString SWstarted;
    int np = 0;
    int gps = 0;
    int ncs = 0;
    int evt = 0;
    int nns = 0;
    int ns = 0;
    int nf = 0;
    QString fn; // the path of the file itself as written; only informative when read
    QString fileRoot;
    QString dataFolder;
    QString eventName;
    QString eventType;      // the type's text, written with its index as "text[index]"
    int eventTypeIndex = 0; // the index in the brackets
    QString map;
    QString date; // "dd/mm/yyyy"; only informative when read
    QString organiser;
    QString setter;
    QString club;
    int numberOfCourses = 1;
    QStringList comments;
    // The table files written with these details; none in a file of an older program.
    QList<TableDigest> tableDigests;
};

// The clock reading of line 2: elapsed milliseconds as tenths of a second, halves away from
// zero, right-aligned in 8 characters.
QString clockReadingText(qint64 elapsedMs);

// The file's bytes. A line break inside a text would shift every later line, so it is written as
// a blank.
QByteArray eventDetailsBytes(const EventDetailsRecord &record);

// Writes the file to an open device; false, with the reason in error, when the device did not
// take every byte.
bool writeEventDetailsFile(const EventDetailsRecord &record, QIODevice &device, QString &error);

// The lines of an event-details file, decoded as UTF-8 or, failing that, as Windows-1252. False,
// with the reason in error, when the device cannot be read, holds no line, does not hold text
// or ends inside a line (cut short).
bool readEventDetailsLines(QIODevice &device, QStringList &lines, QString &error);
bool splitEventDetailsLines(const QByteArray &bytes, QStringList &lines, QString &error);

// Whether the lines are in the current layout (line 1 the version mark).
bool hasVersionMark(const QStringList &lines);

// The values of the lines, in the current layout or, without the version mark, in the old one
// (the same lines without line 1). The numbers are read as IntegerValue (lines of the counters)
// or IntOfText (event type index, number of courses, comment count), so a line that holds no
// number gives 0. The table digests are taken from the lines after the comments; a line of
// another form there is passed over. False, with the reason in error, when the file is shorter
// than its layout and its comment count ask for.
bool parseEventDetails(const QStringList &lines, EventDetailsRecord &record, QString &error);

// Reads and parses in one step.
bool ReadEventDetailsFile(QIODevice &device, EventDetailsRecord &record, QString &error);

} // namespace backup
