#pragma once

#include "RankedResults.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace results {

// The text report: a header describing the event, then per course a heading line and one
// tab-separated line per participant. Printed, e-mailed, and saved as a text file.

// The header lines as the report shows them and as "x.txt" receives them.
struct ReportHeader
{
    QStringList report;
    QStringList file;
};

// Nothing for a hand-over without the event's description.
ReportHeader WriteReportHeader(const QList<HeaderField> &fields);

// The width participant names are padded to: 2 more than the longest name of the results.
int NameColumnWidth(const RankedResults &results);

// A participant as a report line: position, name padded to width, club and time separated by
// TABs; a "dnf" or "mp" row without a position.
QString participantLine(const RankedRow &row, int width);

// The report below its header: per course its heading line, its participants and a blank line.
QStringList reportBody(const RankedResults &results);

// Lines as UTF-8 text, each ending with CR LF. False when the device refused them.
bool writeTextLines(const QStringList &lines, QIODevice &device);

inline const QString ReportFontFamily = QStringLiteral("Courier New");

} // namespace results
