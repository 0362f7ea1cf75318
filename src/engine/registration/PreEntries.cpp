#include "PreEntries.h"

#include "ClubInitials.h"
#include "DelimitedText.h"
#include "EventorEntries.h"
#include "Groups.h"
#include "engine/core/IniFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunPaths.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TextFile.h"
#include "engine/core/TextHelpers.h"
#include "engine/event/EventSetup.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace registration {

namespace {

// The columns of a pre-entry line that the program uses; the rest are only shown.
namespace PreEntryColumn {
enum : int { Surname = 0, FirstName = 1, Club = 2, Course = 3 };
}

constexpr int MinimumPreEntryColumns = 3;

core::Grid preEntryTable(const QList<QStringList> &lines)
{
    int columns = MinimumPreEntryColumns;
    for (const QStringList &line : lines)
        columns = std::max(columns, int(line.size()));

    QStringList header = lines.front();
    header.resize(columns);
    core::Grid table(header, core::Grid::BlankRow::None);
    table.setRowCount(int(lines.size()));
    for (int row = 1; row < int(lines.size()); ++row) {
        const QStringList &line = lines[row];
        for (int column = 0; column < int(line.size()); ++column)
            table.setCell(column, row, line[column]);
    }
    return table;
}

// The course table takes the distinct course names of the pre-entries, in order of first
// appearance. A course already in the table keeps the length, controls and climb typed for it;
// every other one starts new.
void rebuildCourseTable(core::Event &event)
{
    const core::Grid &preEntries = event.PrentTbl;
    QStringList names;
    QSet<QString> seen;
    for (int row = 1; row < preEntries.rowCount(); ++row) {
        const QString name = preEntries.cell(PreEntryColumn::Course, row);
        if (name.trimmed().isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }

    core::Grid &courses = event.courseTable;
    QHash<QString, QStringList> typedDetails;
    for (int row = 1; row < courses.rowCount(); ++row) {
        const QString name = courses.cell(core::CourseColumn::Name, row);
        if (!name.isEmpty() && !typedDetails.contains(name))
            typedDetails.insert(name, courses.rowCells(row).mid(core::CourseColumn::Length));
    }
    courses.setRowCount(2);
    courses.clearRow(1);
    event::setCourseCount(event, std::max(1, int(names.size())));
    for (int i = 0; i < int(names.size()); ++i) {
        courses.setCell(core::CourseColumn::Name, i + 1, names[i]);
        const QStringList details = typedDetails.value(names[i]);
        for (int j = 0; j < int(details.size()); ++j)
            courses.setCell(core::CourseColumn::Length + j, i + 1, details[j]);
    }
}

// The column of the pre-entries headed so (letter case aside), or none.
std::optional<int> columnHeaded(const core::Grid &preEntries, const QString &header)
{
    for (int column = 0; column < preEntries.columnCount(); ++column)
        if (preEntries.cell(column, 0).trimmed().compare(header, Qt::CaseInsensitive) == 0)
            return column;
    return std::nullopt;
}

// A birth year the pre-entries give, when it is four digits.
QString birthYear(const QString &text)
{
    const QString year = text.trimmed();
    return core::isFourDigitYear(year) ? year : QString();
}

// A sex the pre-entries give, as the Gender column's letters have it.
QString genderLetter(const QString &text)
{
    const QString letter = text.trimmed().toUpper();
    return letter == QLatin1String("F") || letter == QLatin1String("M") ? letter : QString();
}

// Pre-entries already read are replaced by another file only when the operator says so.
bool replacingAllowed(const core::Event &event, const QString &path, int newEntries, core::Prompter &prompter)
{
    const int loaded = event.PrentTbl.rowCount() - 1;
    if (!event.preEntriesLoaded || loaded < 1)
        return true;
    return prompter.msgDialog(QStringLiteral("Replace Pre-Entries?"), QStringLiteral("?"),
                              QStringLiteral("The pre-entry list holds %1 entries already;"
                                             "Replace them by the %2 entries of %3?;Yes replaces them, No keeps them")
                                  .arg(loaded)
                                  .arg(newEntries)
                                  .arg(QDir::toNativeSeparators(path)),
                              QStringLiteral("Yes !No")) == u'Y';
}

} // namespace

bool readPreEntries(core::Event &event, core::OpenDialogState &dialog, core::Prompter &prompter)
{
    core::FileDialogRequest request;
    request.title = QStringLiteral("Open a data file");
    request.directory = dialog.directory;
    request.filters = core::OpenDialogState::filters;
    request.selectedFilter = dialog.selectedFilter;
    const QString path = prompter.openFile(request);
    if (path.isEmpty())
        return false;
    dialog.directory = QFileInfo(path).absolutePath();

    QByteArray bytes;
    QList<QStringList> lines;
    int teamEntriesSkipped = 0;
    QString error;
    bool read = core::readWholeFile(path, bytes, error);
    if (read && isXmlDocument(bytes)) {
        EventorEntries entries;
        read = readEventorEntries(bytes, entries, error);
        lines = std::move(entries.rows);
        teamEntriesSkipped = entries.teamEntriesSkipped;
    } else if (read) {
        QBuffer buffer(&bytes);
        read = readDelimitedText(buffer, lines, error);
    }
    if (!read) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QDir::toNativeSeparators(path) + QLatin1Char(';') + error, QStringLiteral("OK"));
        return false;
    }
    // A file of no bytes at all leaves the table as it was; one whose bytes make no line is an
    // error.
    if (lines.isEmpty() && !bytes.isEmpty()) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), QStringLiteral("File is empty"),
                           QStringLiteral("OK"));
        return false;
    }
    if (!lines.isEmpty()) {
        if (!replacingAllowed(event, path, int(lines.size()) - 1, prompter))
            return false;
        event.PrentTbl = preEntryTable(lines);
    }

    event.preEntriesLoaded = true;
    QString message = QStringLiteral("You will need to process the list");
    if (teamEntriesSkipped > 0)
        message += QStringLiteral(";%1 team %2 skipped: enter their runners by hand")
                       .arg(teamEntriesSkipped)
                       .arg(teamEntriesSkipped == 1 ? QStringLiteral("entry was") : QStringLiteral("entries were"));
    prompter.msgDialog(QStringLiteral("File loaded"), QStringLiteral("I"), message, QStringLiteral("OK"));
    return true;
}

void showClubInitials(core::Event &event, const core::RunPaths &paths)
{
    const ClubInitials initials{core::IniFile(paths.configFile)};
    core::Grid &preEntries = event.PrentTbl;
    for (int row = 1; row < preEntries.rowCount(); ++row) {
        const QString club = initials.of(preEntries.cell(PreEntryColumn::Club, row), event.clubNames);
        if (!club.isEmpty())
            preEntries.setCell(PreEntryColumn::Club, row, club);
    }
}

void loadNamesToStartList(core::Event &event, core::ScreenState &screen, core::Prompter &prompter)
{
    const core::Grid &preEntries = event.PrentTbl;
    core::Grid &entered = event.EntList;
    const int preEntryRows = preEntries.rowCount();

    // Every row is written whole: nothing of an entrant typed in earlier may stay beside a
    // pre-entered name. The blank row an empty file leaves is cleared too.
    const std::optional<int> birthYearColumn = columnHeaded(preEntries, birthYearHeader);
    const std::optional<int> sexColumn = columnHeaded(preEntries, sexHeader);
    entered.setRowCount(preEntryRows);
    for (int row = 1; row < entered.rowCount(); ++row)
        entered.clearRow(row);
    for (int row = 1; row < preEntryRows; ++row) {
        entered.setCell(core::EntrantColumn::Surname, row,
                        core::ProperCase(preEntries.cell(PreEntryColumn::Surname, row)));
        entered.setCell(core::EntrantColumn::FirstName, row,
                        core::ProperCase(preEntries.cell(PreEntryColumn::FirstName, row)));
        entered.setCell(core::EntrantColumn::Club, row, preEntries.cell(PreEntryColumn::Club, row));
        entered.setCell(core::EntrantColumn::Course, row, preEntries.cell(PreEntryColumn::Course, row));
        if (birthYearColumn)
            entered.setCell(core::EntrantColumn::DobYr, row, birthYear(preEntries.cell(*birthYearColumn, row)));
        if (sexColumn)
            entered.setCell(core::EntrantColumn::Gender, row, genderLetter(preEntries.cell(*sexColumn, row)));
        core::setEnteredControls(entered, row);
    }
    event.counters.registered = event.counters.enteredRows = std::max(0, preEntryRows - 1);

    rebuildCourseTable(event);
    UpdateGroupSelection(event, screen);
    prompter.msgDialog(QStringLiteral("Loading Complete"), QStringLiteral("I"),
                       QStringLiteral("Names have been loaded to the Entrant table and;Course names have been loaded "
                                      "to Course Table;You will need to complete Course Details"),
                       QStringLiteral("OK"));
}

} // namespace registration
