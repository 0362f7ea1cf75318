#pragma once

#include "Compilation.h"
#include "ResultTexts.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct EventDetails;
class Grid;
class Prompter;
class QIODevice;

// The text report: a header describing the event, then per course a heading line and one
// tab-separated line per participant. Printed, e-mailed, and saved as a text file.

// The header lines as the report shows them and as "x.txt" receives them.
struct ReportHeader
{
    QStringList report;
    QStringList file;
};

ReportHeader WriteReportHeader(const EventDetails &details);

// The width participant names are padded to: 2 more than the longest first name and surname
// together over every row of the grouped table, heading rows included.
int NameColumnWidth(const Grid &results);

// A placed row of the grouped table as a report line: position, name padded to width, club and
// time separated by TABs; a "dnf" or "mp" row without a position.
QString ParticipantLine(const Grid &results, int row, int width);

// Lines as UTF-8 text, each ending with CR LF. False when the device refused them.
bool writeTextLines(const QStringList &lines, QIODevice &device);

// "SAVE": the report as it stands in the window (the operator may have edited it) to a text
// file; the text-saved flag is set once it has been written. The chosen path is proposed again
// until the next build.
bool SaveBtnClick(ResultsState &state, const QString &reportText, Prompter &prompter);

// "Print": the report in its font and size, through the print dialog. False when cancelled.
bool PrntBtnClick(const QString &reportText, int pointSize, Prompter &prompter);

// "Copy to Clipboard": the whole report as plain text, for pasting into an e-mail.
void ClipBtnClick(const QString &reportText, Prompter &prompter);

inline const QString ReportFontFamily = QStringLiteral("Courier New");
