#include "SiResults.h"

#include "core/Grid.h"
#include "core/Prompter.h"

#include <QDir>
#include <QIODevice>

namespace {

bool notTimed(const QString &time)
{
    const QString upper = time.toUpper();
    return upper == QLatin1String("DNF") || upper == QLatin1String("MP");
}

QString withColons(QString time)
{
    return time.replace(u'.', u':');
}

} // namespace

Grid makeSiGrid()
{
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
    return Grid(titles, Grid::BlankRow::None);
}

void FillSIRow(Grid &si, int a, const Grid &results, int r, const CourseEntry &course, int k)
{
    const QString time = results.cell(ResultColumn::Time, r);
    const QString club = results.cell(ResultColumn::Club, r);
    const QString courseNumber = QString::number(k);
    si.setCell(SiColumn::Surname, a, results.cell(ResultColumn::Surname, r));
    si.setCell(SiColumn::FirstName, a, results.cell(ResultColumn::FirstName, r));
    si.setCell(SiColumn::YB, a, results.cell(ResultColumn::DobYr, r));
    si.setCell(SiColumn::S, a, results.cell(ResultColumn::Gender, r));
    si.setCell(SiColumn::Start, a, results.cell(ResultColumn::Start, r));
    si.setCell(SiColumn::Finish, a, results.cell(ResultColumn::Finish, r));
    si.setCell(SiColumn::Time, a, notTimed(time) ? QString() : withColons(time));
    si.setCell(SiColumn::Classifier, a, notTimed(time) ? QStringLiteral("3") : QStringLiteral("0"));
    si.setCell(SiColumn::ClName, a, club.left(2));
    si.setCell(SiColumn::City, a, club.mid(2));
    si.setCell(SiColumn::ClNo, a, courseNumber);
    si.setCell(SiColumn::Short, a, course.name);
    si.setCell(SiColumn::Long, a, course.name);
    si.setCell(SiColumn::Text1, a, withColons(time));
    si.setCell(SiColumn::Zip, a, results.cell(ResultColumn::PCode, r));
    si.setCell(SiColumn::CourseNo, a, courseNumber);
    si.setCell(SiColumn::Course, a, course.name);
    si.setCell(SiColumn::Km, a, course.length);
    si.setCell(SiColumn::M, a, course.climb);
    si.setCell(SiColumn::CourseControls, a, course.controls);
    si.setCell(SiColumn::Pl, a, results.cell(ResultColumn::Pos, r));
}

QString csvField(const QString &cell)
{
    if (cell.isEmpty())
        return QStringLiteral("\"\"");
    if (!cell.contains(u'"') && !cell.contains(u',') && !cell.contains(u'\r') && !cell.contains(u'\n'))
        return cell;
    QString field = cell;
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

bool writeSiCsv(const Grid &si, QIODevice &device)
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
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return device.write(bytes) == bytes.size();
}

bool SveSIBtnClick(ResultsState &state, Prompter &prompter)
{
    const QString path = askResultFile(state, state.siFileName, 1, QStringLiteral("CSV"), prompter);
    if (path.isEmpty())
        return false;
    const Grid &si = state.SIOut;
    if (!saveResultFile(
            path, [&si](QIODevice &device) { return writeSiCsv(si, device); }, prompter))
        return false;
    prompter.msgDialog(QStringLiteral("File Operation"), QStringLiteral("I"),
                       QStringLiteral("Results SI format File has been saved as;") + QDir::toNativeSeparators(path),
                       QStringLiteral("OK"));
    state.saved.si = true;
    return true;
}
