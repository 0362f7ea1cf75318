#include "TextReport.h"

#include "core/EventData.h"
#include "core/Grid.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"

#include <QDir>
#include <QIODevice>

namespace {

const QChar tab(u'\t');

QString ordinalSuffix(int day)
{
    switch (day) {
    case 1:
    case 21:
    case 31:
        return QStringLiteral("st");
    case 2:
    case 22:
        return QStringLiteral("nd");
    case 3:
    case 23:
        return QStringLiteral("rd");
    default:
        return QStringLiteral("th");
    }
}

} // namespace

QString LongDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    static const char *const weekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                           "Friday", "Saturday", "Sunday"};
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    return QStringLiteral("%1, %2 %3%4, %5")
        .arg(QLatin1String(weekdays[date.dayOfWeek() - 1]), QLatin1String(months[date.month() - 1]))
        .arg(date.day())
        .arg(ordinalSuffix(date.day()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

ReportHeader WriteReportHeader(const EventDetails &details)
{
    const QStringList event{QStringLiteral("Event Title:   ") + details.eventName,
                            QStringLiteral("Map Name:      ") + details.map,
                            QStringLiteral("Event Date:    ") + LongDate(details.date)};
    const QStringList people{QStringLiteral("Organizer:     ") + details.organiser,
                             QStringLiteral("Course Setter: ") + details.setter,
                             QStringLiteral("Club:          ") + details.club};
    // The comment lines line up under the first, after the one label 14 wide.
    QStringList comments{QStringLiteral("Comments:     ") + details.comments.value(0)};
    for (qsizetype line = 1; line < details.comments.size(); ++line)
        comments.append(QString(14, u' ') + details.comments[line]);

    ReportHeader header;
    header.report << event << QStringLiteral(" ") << people << comments << QStringLiteral(" ") << QString(53, u'_');
    header.file << event << QString() << people << QString() << comments;
    return header;
}

int NameColumnWidth(const Grid &results)
{
    qsizetype longest = 0;
    for (int row = 1; row < results.rowCount(); ++row)
        longest = qMax(longest, results.cell(ResultColumn::FirstName, row).size() +
                                    results.cell(ResultColumn::Surname, row).size());
    return 2 + int(longest);
}

QString CourseHeadingLine(const CourseEntry &course)
{
    QString line = course.name.trimmed() +
                   QString::asprintf(",%3.1fkm,%d controls", NumberValue(course.length), IntOfText(course.controls));
    // A climb cell of blanks is as good as empty.
    if (!course.climb.trimmed().isEmpty())
        line += QString::asprintf(", %d climb", IntOfText(course.climb));
    return line;
}

QString ParticipantLine(const Grid &results, int row, int width)
{
    const QString name = (results.cell(ResultColumn::FirstName, row).trimmed() + u' ' +
                          results.cell(ResultColumn::Surname, row).trimmed())
                             .leftJustified(width)
                             .rightJustified(2);
    const QString club = results.cell(ResultColumn::Club, row).rightJustified(4);
    const QString time = results.cell(ResultColumn::Time, row);
    if (time == QLatin1String("dnf") || time == QLatin1String("mp"))
        return tab + name + tab + club + tab + time;
    return QString::number(IntOfText(results.cell(ResultColumn::Pos, row))) + tab + name + tab + club + tab +
           QString::number(NumberValue(time, u'.'), 'f', 2);
}

bool writeTextLines(const QStringList &lines, QIODevice &device)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return device.write(bytes) == bytes.size();
}

bool SaveBtnClick(ResultsState &state, const QString &reportText, Prompter &prompter)
{
    const QString path = askResultFile(state, state.textFileName, 0, QStringLiteral("TXT"), prompter);
    if (path.isEmpty())
        return false;
    state.textFileName = path;
    const QStringList lines = reportText.split(u'\n');
    if (!saveResultFile(
            path, [&lines](QIODevice &device) { return writeTextLines(lines, device); }, prompter))
        return false;
    prompter.msgDialog(QStringLiteral("File Operation"), QStringLiteral("I"),
                       QStringLiteral("Result Text File has been saved as;") + QDir::toNativeSeparators(path),
                       QStringLiteral("OK"));
    state.saved.text = true;
    return true;
}

bool PrntBtnClick(const QString &reportText, int pointSize, Prompter &prompter)
{
    return prompter.printText({reportText, ReportFontFamily, pointSize});
}

void ClipBtnClick(const QString &reportText, Prompter &prompter)
{
    prompter.setClipboardText(reportText);
    prompter.notice(QStringLiteral("Output text has been saved to Clipboard"));
}
