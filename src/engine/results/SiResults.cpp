/*
 * Builds the SportIdent-style results grid and writes it as CSV. makeSiGrid gives the header
 * titles, and siResultRows adds one row per ranked participant through FillSIRow. writeSiCsv turns
 * any such grid, edited or not, into CSV text, with csvField quoting each cell. The column
 * positions come from SiColumn and must match the order of the titles.
 */
#include "SiResults.h"

#include "ResultTexts.h"

#include <QIODevice>

namespace results {

core::Grid makeSiGrid()
{
    // The order of this title list is the column numbering of SiColumn: Stno is index 0 and Pl is
    // index 43, and inserting a title shifts every column after it. "City" appears twice, at 15
    // and at 30.
    static const QStringList titles{
        QStringLiteral("Stno"),
        QStringLiteral("Chip"),
        QStringLiteral("Database Id"),
        QStringLiteral("Surname"),
        QStringLiteral("First name"),
        QStringLiteral("YB"),
        QStringLiteral("S"),
        QStringLiteral("Block"),
        QStringLiteral("nc"),
        QStringLiteral("Start"),
        QStringLiteral("Finish"),
        QStringLiteral("Time"),
        QStringLiteral("Classifier"),
        QStringLiteral("Club no."),
        QStringLiteral("Cl.name"),
        QStringLiteral("City"),
        QStringLiteral("Nat"),
        QStringLiteral("Cl. no."),
        QStringLiteral("Short"),
        QStringLiteral("Long"),
        QStringLiteral("Num1"),
        QStringLiteral("Num2"),
        QStringLiteral("Num3"),
        QStringLiteral("Text1"),
        QStringLiteral("Text2"),
        QStringLiteral("Text3"),
        QStringLiteral("Adr. name"),
        QStringLiteral("Street"),
        QStringLiteral("Line2"),
        QStringLiteral("Zip"),
        QStringLiteral("City"),
        QStringLiteral("Phone"),
        QStringLiteral("Fax"),
        QStringLiteral("EMail"),
        QStringLiteral("Id/Club"),
        QStringLiteral("Rented"),
        QStringLiteral("Start fee"),
        QStringLiteral("Paid"),
        QStringLiteral("Course no."),
        QStringLiteral("Course"),
        QStringLiteral("km"),
        QStringLiteral("m"),
        QStringLiteral("Course controls"),
        QStringLiteral("Pl"),
    };
    return core::Grid(titles, core::Grid::BlankRow::None);
}

void FillSIRow(core::Grid &si, int a, const RankedRow &row, const RankedCourse &course)
{
    // The course number fills both the Cl. no. and Course no. columns, and the course name fills
    // Short, Long and Course.
    const QString courseNumber = QString::number(course.number);
    si.setCell(SiColumn::Surname, a, row.surname);
    si.setCell(SiColumn::FirstName, a, row.firstName);
    si.setCell(SiColumn::YB, a, row.dobYr);
    si.setCell(SiColumn::S, a, row.gender);
    si.setCell(SiColumn::Start, a, row.start);
    si.setCell(SiColumn::Finish, a, row.finish);
    // Time is filled only for an OK result, while Text1 below carries the raw time whatever the
    // status, for example "dnf". Classifier is the status's integer value.
    si.setCell(SiColumn::Time, a, standingTime(row));
    si.setCell(SiColumn::Classifier, a, QString::number(int(row.status)));
    // The club text is split after its second character: "ABXY" puts "AB" in Cl.name and "XY" in
    // City. A club of two characters or fewer leaves City empty.
    si.setCell(SiColumn::ClName, a, row.club.left(2));
    si.setCell(SiColumn::City, a, row.club.mid(2));
    si.setCell(SiColumn::ClNo, a, courseNumber);
    si.setCell(SiColumn::Short, a, course.course.name);
    si.setCell(SiColumn::Long, a, course.course.name);
    si.setCell(SiColumn::Text1, a, colonTime(row.time));
    si.setCell(SiColumn::Zip, a, row.pCode);
    si.setCell(SiColumn::CourseNo, a, courseNumber);
    si.setCell(SiColumn::Course, a, course.course.name);
    si.setCell(SiColumn::Km, a, course.course.length);
    si.setCell(SiColumn::M, a, course.course.climb);
    si.setCell(SiColumn::CourseControls, a, course.course.controls);
    // Positions are right-aligned in three places, so 7 gives "  7". Zero or a negative position
    // leaves Pl empty.
    si.setCell(SiColumn::Pl, a, row.position > 0 ? QString::asprintf("%3d", row.position) : QString());
}

core::Grid siResultRows(const RankedResults &results)
{
    core::Grid si = makeSiGrid();
    for (const RankedCourse &course : results.courses)
        for (const RankedRow &row : course.rows)
            FillSIRow(si, si.addRow(), row, course);
    return si;
}

QString csvField(const QString &cell)
{
    // An empty cell is written as two quotes rather than as nothing.
    if (cell.isEmpty())
        return QStringLiteral("\"\"");
    // A cell with no quote, comma, CR or LF is written bare.
    if (!cell.contains(u'"') && !cell.contains(u',') && !cell.contains(u'\r') && !cell.contains(u'\n'))
        return cell;
    QString field = cell;
    // Quotes are doubled first, so a"b becomes a""b; the field is then enclosed in quotes below.
    field.replace(u'"', QLatin1String("\"\""));
    if (cell.contains(u',') || cell.contains(u'\r') || cell.contains(u'\n')) {
        // A line break inside a field would end the record for many readers: the vertical tab
        // stands in for it, as spreadsheet exports do.
        field.replace(QLatin1String("\r\n"), QStringLiteral("\x0B"));
        return u'"' + field + u'"';
    }
    if (cell.contains(u'"'))
        return u'"' + field.replace(QLatin1String("\r\n"), QLatin1String("\n")) + u'"';
    return field;
}

bool writeSiCsv(const core::Grid &si, QIODevice &device)
{
    QString text;
    for (int row = 0; row < si.rowCount(); ++row) {
        const QStringList &cells = si.rowCells(row);
        for (qsizetype column = 0; column < cells.size(); ++column) {
            if (column > 0)
                text += u',';
            text += csvField(cells[column]);
        }
        text += QLatin1String("\r\n");
    }
    // The whole CSV is built in memory and written in one call, prefixed with the UTF-8 byte-order
    // mark. The answer is true only when every byte was accepted.
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return device.write(bytes) == bytes.size();
}

} // namespace results
