/*
 * Reads a file of pre-entries into rows of fields, taking them from an XML document through the
 * Eventor reader or else from delimited text. The rows are wrapped in a command whose payload is
 * those rows serialised with QDataStream. The ask and tell functions talk to the operator through
 * the Prompter, while the apply functions only change the Event and return a summary or a refusal,
 * so a command can be applied from its payload alone. Club initials follow the same pattern and
 * rewrite the club column from configured pairs. Loading names copies the pre-entries into the
 * entrant table, then rebuilds the course table and the group selection.
 */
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
#include "engine/setup/EventSetup.h"

#include <QBuffer>
#include <QDataStream>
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
// Row 0 of the grid is the header. The birth year and sex columns are not fixed here; columnHeaded
// finds them by their header text.
enum : int { Surname = 0, FirstName = 1, Club = 2, Course = 3 };
}

// The table is this wide even when every line is shorter; lines of two fields still give three
// columns.
constexpr int MinimumPreEntryColumns = 3;

// The width is the longest line. resize pads the header with empty strings, so a header of 4 names
// and a data line of 6 fields give 6 columns with the last two headers blank. lines must not be
// empty, because front() is read; the only caller checks this first.
core::Grid preEntryTable(const QList<QStringList> &lines)
{
    int columns = MinimumPreEntryColumns;
    for (const QStringList &line : lines)
        columns = std::max(columns, int(line.size()));

    QStringList header = lines.front();
    header.resize(columns);
    core::Grid table(header, core::Grid::BlankRow::None);
    // The header is one of the lines, so 1 header and 10 entries give 11 rows.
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
        // Names compare exactly, so "Blue" and "Blue " count as two courses; names made only of
        // blanks are skipped.
        if (name.trimmed().isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }

    core::Grid &courses = event.courseTable;
    QHash<QString, QStringList> typedDetails;
    for (int row = 1; row < courses.rowCount(); ++row) {
        const QString name = courses.cell(core::CourseColumn::Name, row);
        // When the table repeats a name, the first row's length, controls and climb are the ones
        // kept.
        if (!name.isEmpty() && !typedDetails.contains(name))
            typedDetails.insert(name, courses.rowCells(row).mid(core::CourseColumn::Length));
    }
    courses.setRowCount(2);
    courses.clearRow(1);
    // With no course names the count is still 1, leaving one empty course row. For courses Blue,
    // Red, Blue the count is 2, and Blue keeps any details typed for it.
    setup::setCourseCount(event, std::max(1, int(names.size())));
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
    // The header cell is trimmed and compared ignoring case; the first matching column is the one
    // returned.
    for (int column = 0; column < preEntries.columnCount(); ++column)
        if (preEntries.cell(column, 0).trimmed().compare(header, Qt::CaseInsensitive) == 0)
            return column;
    return std::nullopt;
}

// A birth year the pre-entries give, when it is four digits.
QString birthYear(const QString &text)
{
    // " 1987 " gives "1987"; "87" or "198x" gives an empty string.
    const QString year = text.trimmed();
    return core::isFourDigitYear(year) ? year : QString();
}

// A sex the pre-entries give, as the Gender column's letters have it.
QString genderLetter(const QString &text)
{
    // Only F and M are taken; any other value, "O" included, leaves the cell empty.
    const QString letter = text.trimmed().toUpper();
    return letter == QLatin1String("F") || letter == QLatin1String("M") ? letter : QString();
}

// Whether reading a file of lines replaces pre-entries read before.
bool replacesPreEntries(const core::Event &event)
{
    // A header row alone (row count 1) is not treated as loaded entries.
    return event.preEntriesLoaded && event.PrentTbl.rowCount() > 1;
}

// Pre-entries already read are replaced by another file only when the operator says so.
bool replacingAllowed(const core::Event &event, const QString &path, int newEntries, core::Prompter &prompter)
{
    // The row count minus the header row; only the answer 'Y' allows the replacement.
    const int loaded = event.PrentTbl.rowCount() - 1;
    return prompter.msgDialog(QStringLiteral("Replace Pre-Entries?"), QStringLiteral("?"),
                              QStringLiteral("The pre-entry list holds %1 entries already;"
                                             "Replace them by the %2 entries of %3?;Yes replaces them, No keeps them")
                                  .arg(loaded)
                                  .arg(newEntries)
                                  .arg(QDir::toNativeSeparators(path)),
                              QStringLiteral("Yes !No")) == u'Y';
}

// The payloads of the commands: what was read, as bytes that read back the same on any machine.
template<typename Value> QByteArray payloadOf(const Value &value)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Pinning the stream version keeps writer and reader agreeing even when the program is built
    // against a later Qt.
    stream.setVersion(QDataStream::Qt_6_0);
    stream << value;
    return bytes;
}

template<typename Value> std::optional<Value> fromPayload(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_6_0);
    Value value;
    stream >> value;
    // A stream that fails or leaves bytes unread means the payload was truncated or is of another
    // type, so nothing is returned.
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    return value;
}

using Pairs = QList<std::pair<QString, QString>>;

// The range constructors convert each entry to and from a pair of strings, the form that
// QDataStream can write.
Pairs pairsOf(const std::vector<core::IniFile::Entry> &entries)
{
    return Pairs(entries.begin(), entries.end());
}

std::vector<core::IniFile::Entry> entriesOf(const Pairs &pairs)
{
    return {pairs.begin(), pairs.end()};
}

} // namespace

std::optional<PreEntryFile> askReadPreEntries(const core::Event &event, core::OpenDialogState &dialog,
                                              core::Prompter &prompter)
{
    core::FileDialogRequest request;
    request.title = QStringLiteral("Open a data file");
    request.directory = dialog.directory;
    request.filters = core::OpenDialogState::filters;
    request.selectedFilter = dialog.selectedFilter;
    const QString path = prompter.openFile(request);
    if (path.isEmpty())
        return std::nullopt;
    // The folder is remembered as soon as a file is picked, even if reading it then fails.
    dialog.directory = QFileInfo(path).absolutePath();

    QByteArray bytes;
    QList<QStringList> lines;
    int teamEntriesSkipped = 0;
    QString error;
    bool read = core::readWholeFile(path, bytes, error);
    // XML detection takes priority; every other file is read as delimited text.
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
        return std::nullopt;
    }
    // A file of no bytes at all leaves the table as it was; one whose bytes make no line is an
    // error.
    if (lines.isEmpty() && !bytes.isEmpty()) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), QStringLiteral("File is empty"),
                           QStringLiteral("OK"));
        return std::nullopt;
    }
    // The operator is asked about replacing only when the file gave rows; the entry count excludes
    // the header line.
    const bool replacing = !lines.isEmpty() && replacesPreEntries(event);
    if (replacing && !replacingAllowed(event, path, int(lines.size()) - 1, prompter))
        return std::nullopt;
    return PreEntryFile{preEntriesRead(lines, replacing), teamEntriesSkipped};
}

core::Command preEntriesRead(const QList<QStringList> &lines, bool replacing)
{
    core::Command read{core::CommandKind::ReadPreEntries};
    read.payload = payloadOf(lines);
    // The consent travels in the command, so applying it never asks again.
    if (replacing)
        read.answers = QStringLiteral("Y");
    return read;
}

core::Applied applyReadPreEntries(core::Event &event, const core::Command &read)
{
    const std::optional<QList<QStringList>> lines = fromPayload<QList<QStringList>>(read.payload);
    if (!lines)
        return core::Applied::refused(QStringLiteral("The pre-entry file as read cannot be taken"));
    // A file of no bytes at all leaves the table as it was.
    if (!lines->isEmpty()) {
        // Checked again at apply time: if pre-entries arrived after the command was built without
        // consent, it is refused rather than overwriting them.
        if (replacesPreEntries(event) && !read.answers.startsWith(u'Y'))
            return core::Applied::refused(
                QStringLiteral("The pre-entry list was filled meanwhile, and replacing it was not asked"));
        event.PrentTbl = preEntryTable(*lines);
    }
    // Set even for an empty file.
    event.preEntriesLoaded = true;
    // The count excludes the header, so 11 rows report "10 rows".
    return {{}, {}, {}, QStringLiteral("%1 rows").arg(event.PrentTbl.rowCount() - 1)};
}

void tellPreEntriesRead(const PreEntryFile &file, core::Prompter &prompter)
{
    QString message = QStringLiteral("You will need to process the list");
    const int skipped = file.teamEntriesSkipped;
    // One skipped team reads "1 team entry was skipped", three read "3 team entries were skipped".
    if (skipped > 0)
        message += QStringLiteral(";%1 team %2 skipped: enter their runners by hand")
                       .arg(skipped)
                       .arg(skipped == 1 ? QStringLiteral("entry was") : QStringLiteral("entries were"));
    prompter.msgDialog(QStringLiteral("File loaded"), QStringLiteral("I"), message, QStringLiteral("OK"));
}

core::Command clubInitials(const core::RunPaths &paths)
{
    return clubInitials(clubPairs(core::IniFile(paths.configFile)));
}

core::Command clubInitials(const ClubPairs &pairs)
{
    core::Command initials{core::CommandKind::ClubInitials};
    // Initials come first and full names second, in the order applyClubInitials unpacks them.
    initials.payload = payloadOf(std::make_pair(pairsOf(pairs.initials), pairsOf(pairs.fullNames)));
    return initials;
}

core::Applied applyClubInitials(core::Event &event, const core::Command &command)
{
    const auto pairs = fromPayload<std::pair<Pairs, Pairs>>(command.payload);
    if (!pairs)
        return core::Applied::refused(QStringLiteral("The clubs as read cannot be taken"));
    const ClubInitials initials{ClubPairs{entriesOf(pairs->first), entriesOf(pairs->second)}};
    core::Grid &preEntries = event.PrentTbl;
    for (int row = 1; row < preEntries.rowCount(); ++row) {
        const QString club = initials.of(preEntries.cell(PreEntryColumn::Club, row), event.clubNames);
        // An empty result leaves the club cell as it was read.
        if (!club.isEmpty())
            preEntries.setCell(PreEntryColumn::Club, row, club);
    }
    return {};
}

core::Applied applyLoadNamesToStartList(core::Event &event, core::ScreenState &screen)
{
    const core::Grid &preEntries = event.PrentTbl;
    core::Grid &entered = event.EntList;
    const int preEntryRows = preEntries.rowCount();

    // Every row is written whole: nothing of an entrant typed in earlier may stay beside a
    // pre-entered name. The blank row an empty file leaves is cleared too.
    const std::optional<int> birthYearColumn = columnHeaded(preEntries, birthYearHeader);
    const std::optional<int> sexColumn = columnHeaded(preEntries, sexHeader);
    // The entrant table gets exactly as many rows as the pre-entries; any rows beyond that are
    // dropped.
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
    // The rows minus the header, kept at 0 when the grid has no rows.
    event.counters.registered = event.counters.enteredRows = std::max(0, preEntryRows - 1);

    rebuildCourseTable(event);
    UpdateGroupSelection(event, screen);
    return {{}, {}, {}, QStringLiteral("%1 entrants").arg(event.counters.enteredRows)};
}

void tellNamesLoaded(core::Prompter &prompter)
{
    // Only informs the operator; the course details themselves still have to be completed by hand.
    prompter.msgDialog(QStringLiteral("Loading Complete"), QStringLiteral("I"),
                       QStringLiteral("Names have been loaded to the Entrant table and;Course names have been loaded "
                                      "to Course Table;You will need to complete Course Details"),
                       QStringLiteral("OK"));
}

} // namespace registration
