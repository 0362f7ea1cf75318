#include "TextReport.h"

#include "core/EventData.h"
#include "core/Grid.h"
#include "core/Prompter.h"
#include "core/TextHelpers.h"

#include <QDir>
#include <QIODevice>

namespace {

const QChar tab(u'\t');

} // namespace

ReportHeader WriteReportHeader(const EventDetails &details)
{
    const QList<HeaderField> fields = EventHeaderFields(details);
    const auto labelled = [&fields](int item) {
        return (fields[item].label + u':').leftJustified(15) + fields[item].lines.value(0);
    };
    const QStringList event{labelled(HeaderItem::Title), labelled(HeaderItem::Map), labelled(HeaderItem::Date)};
    const QStringList people{labelled(HeaderItem::Organiser), labelled(HeaderItem::Setter), labelled(HeaderItem::Club)};
    // The comment lines line up under the first, after the one label 14 wide.
    const QStringList &remarks = fields[HeaderItem::Comments].lines;
    QStringList comments{(fields[HeaderItem::Comments].label + u':').leftJustified(14) + remarks.value(0)};
    for (qsizetype line = 1; line < remarks.size(); ++line)
        comments.append(QString(14, u' ') + remarks[line]);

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

QString ParticipantLine(const Grid &results, int row, int width)
{
    const QString name = (results.cell(ResultColumn::FirstName, row).trimmed() + u' ' +
                          results.cell(ResultColumn::Surname, row).trimmed())
                             .leftJustified(width)
                             .rightJustified(2);
    const QString club = results.cell(ResultColumn::Club, row).rightJustified(4);
    const QString time = ReportedTime(results.cell(ResultColumn::Time, row));
    if (isUnplacedTime(time))
        return tab + name + tab + club + tab + time;
    return QString::number(IntOfText(results.cell(ResultColumn::Pos, row))) + tab + name + tab + club + tab + time;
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
