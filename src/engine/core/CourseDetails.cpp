/*
 * Reads and checks the numbers of the course table. courseLengthKm turns a length text into
 * kilometres. acceptCourseCellText decides whether a typed text may stand, and tells the operator
 * through the Prompter when it may not.
 */
#include "CourseDetails.h"

#include "Grid.h"
#include "ParticipantTables.h"
#include "Prompter.h"
#include "TextHelpers.h"

#include <QRegularExpression>

namespace core {

double courseLengthKm(const QString &text)
{
    QString length = text.trimmed();
    // For example, "2,5" has one comma and no point, so it becomes "2.5" and reads as 2.5.
    // "1,234.5" keeps its comma.
    if (length.count(u',') == 1 && !length.contains(u'.'))
        length.replace(u',', u'.');
    return NumberValue(length, u'.');
}

bool acceptCourseCellText(const Grid &courses, int column, int row, const QString &text, Prompter &prompter)
{
    static const QRegularExpression decimal(QStringLiteral("^\\s*(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d+\\s*$"));
    const bool length = column == CourseColumn::Length;
    // Accepted at once: a column other than length, controls or climb, a blank text, or a text
    // matching the column's pattern. ".5" and "5," pass as lengths, while "5.2" fails as a climb.
    if ((!length && column != CourseColumn::Controls && column != CourseColumn::Climb) || text.trimmed().isEmpty() ||
        (length ? decimal : whole).match(text).hasMatch())
        return true;
    // The message names the course by its Name cell, or by its Number cell when the name is blank.
    const QString course = courses.cell(CourseColumn::Name, row).trimmed();
    prompter.msgDialog(QStringLiteral("Not a Number"), QStringLiteral("!"),
                       QStringLiteral("Course %1, %2: \"%3\" is not %4;The cell keeps what it held")
                           .arg(course.isEmpty() ? courses.cell(CourseColumn::Number, row).trimmed() : course,
                                courses.cell(column, 0), text,
                                length ? QStringLiteral("a length: type kilometres as a number, such as 5.2 or 5,2")
                                       : QStringLiteral("a whole number, such as 14")),
                       QStringLiteral("OK"));
    return false;
}

} // namespace core
