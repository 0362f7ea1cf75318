#include "SetRestore.h"

#include "TableFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"
#include "engine/core/TextFile.h"
#include "engine/event/EventSetup.h"
#include "engine/timing/ScratchPad.h"

#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>

namespace backup {

namespace {

constexpr int PadNameColumn = 1;

const QString nothingRestored = QStringLiteral("Nothing was restored: the event is unchanged");

// A table file of a set as read: its rows and the digest of its bytes, or what is wrong with it.
struct TableRead
{
    QString path;
    int columns = 0;
    QByteArray bytes;
    QList<QStringList> rows;
    QByteArray digest;
    QString error;
};

// Reads the files one after another (each in a moment), then splits each into its rows while
// another thread takes their digests. The rows stay on this thread: cells made on another would be
// freed across the allocator's arenas, which costs more than the split saves. Each file's reason
// is that of the first step that failed on it.
void readTables(std::vector<TableRead> &tables)
{
    for (TableRead &table : tables) {
        if (!QFileInfo::exists(table.path))
            table.error = QStringLiteral("The file is missing");
        else
            core::readWholeFile(table.path, table.bytes, table.error);
    }
    // The other thread reads only the bytes and writes only the digests.
    QFuture<void> digests = QtConcurrent::run([&tables] {
        for (TableRead &table : tables)
            table.digest = tableFileDigest(table.bytes);
    });
    for (TableRead &table : tables)
        if (table.error.isEmpty())
            parseTableFile(table.bytes, table.columns, table.rows, table.error);
    digests.waitForFinished();
}

// Whether the table file was written with the event-details file. Every file of a set is renamed
// into place one after another, so a program killed between two renames leaves new files beside
// old ones, each of them sound. The details file, renamed last, holds the digest of each table
// written with it: a table of another writing has other bytes. A details file that vouches for no
// table comes from an older program, which wrote none; its set is taken as it is.
bool writtenWith(const EventDetailsRecord &details, const QString &fileMarker, const QByteArray &digest)
{
    if (details.tableDigests.isEmpty())
        return true;
    const QString marker = digestMarker(fileMarker);
    return std::any_of(details.tableDigests.cbegin(), details.tableDigests.cend(),
                       [&](const TableDigest &table) { return table.marker == marker && table.digest == digest; });
}

QString mixedSetProblem(const QDir &dir, const QStringList &names)
{
    return QStringLiteral("These files in %1 were not written together:;").arg(QDir::toNativeSeparators(dir.path())) +
           names.join(QLatin1Char(';')) +
           QStringLiteral(";Writing the set was cut short, or a file was changed after it was "
                          "written;") +
           nothingRestored;
}

void takeDetails(core::Event &event, const EventDetailsRecord &r)
{
    event.clockAtBackup = r.clockAtBackup;
    event.backupTime = r.backupTime;
    event.clock.setSWstarted(r.SWstarted);

    // A counter below 0 would show in the page captions and spoil every later count.
    core::Counters &c = event.counters;
    c.registered = qMax(0, r.np);
    c.groups = qMax(0, r.gps);
    c.enteredRows = qMax(0, r.nns);
    c.started = qMax(0, r.ns);
    c.finished = qMax(0, r.nf);
    c.restoredEventType = qMax(0, r.eventTypeIndex);

    event.fileRoot = r.fileRoot;
    event.dataFolder = r.dataFolder;

    core::EventDetails &d = event.details;
    d.eventName = r.eventName;
    // The type box offers only its five items: it shows the restored text where that is one of
    // them, else the item of the restored index.
    int type = int(core::EventDetails::eventTypes.indexOf(r.eventType));
    if (type < 0 && r.eventTypeIndex >= 0 && r.eventTypeIndex < int(core::EventDetails::eventTypes.size()))
        type = r.eventTypeIndex;
    if (type >= 0)
        d.eventType = type;
    d.map = r.map;
    d.organiser = r.organiser;
    d.setter = r.setter;
    d.club = r.club;
    // The No. of Courses box holds 1 to 99; the course count follows what it shows.
    d.numberOfCourses = qBound(1, r.numberOfCourses, 99);
    c.courses = d.numberOfCourses;
    d.comments.append(r.comments);
    c.commentLines = int(d.comments.size());
}

// "Y" and "N" stand for a check box on an empty cell: the box takes the state and the cell its
// empty text again. Any other text stays.
bool takeBoxText(core::Grid &table, int column, int row)
{
    const QString text = table.cell(column, row);
    if (text != QLatin1String("Y") && text != QLatin1String("N"))
        return false;
    table.setCell(column, row, QString());
    table.setChecked(column, row, text == QLatin1String("Y"));
    return true;
}

void rebuildEnteredControls(core::Grid &entered)
{
    if (entered.isEmpty())
        return;
    for (int row = 1; row < entered.rowCount(); ++row) {
        entered.clearRowColour(row);
        core::setEnteredControls(entered, row);
        takeBoxText(entered, core::EntrantColumn::Dnf, row);
        // A ticked SST box is the text "SST" with an unticked box, as it is after a restore.
        const QString sst = entered.cell(core::EntrantColumn::Extra, row);
        if (sst == QLatin1String("Y"))
            entered.setCell(core::EntrantColumn::Extra, row, QStringLiteral("SST"));
        else if (sst == QLatin1String("N"))
            entered.setCell(core::EntrantColumn::Extra, row, QString());
    }
}

void rebuildStartedControls(core::Event &event)
{
    core::Grid &started = event.StartList;
    QStringList running;
    if (!started.isEmpty()) {
        for (int row = 1; row < started.rowCount(); ++row) {
            const QString status = started.cell(core::EntrantColumn::StFin, row);
            const bool finished = status == core::RowStatus::Finished;
            core::setRunningControls(started, row);
            started.clearRowColour(row);
            // A row marked out carries "dnf" and its ticked box; the text stays beside the box.
            const bool markedOut = finished && started.cell(core::EntrantColumn::Dnf, row) == QLatin1String("dnf");
            if (!takeBoxText(started, core::EntrantColumn::Dnf, row))
                started.setChecked(core::EntrantColumn::Dnf, row, markedOut);
            if (finished) {
                started.setButtonCaption(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
                started.setRowColour(row, markedOut ? core::StateColour::NotFinished
                                                    : core::StateColour::AwaitingConfirmation);
            } else if (status == core::RowStatus::Started) {
                running.append(timing::padItem(started, row));
            }
        }
    }
    // The pad offers exactly the participants still running, as it did before the backup.
    event.FinTble.setColumnItems(PadNameColumn, running);
}

} // namespace

core::FileDialogRequest restoreFileRequest(core::OpenDialogState &dialog, const core::RunPaths &paths, SetKind kind)
{
    dialog.selectedFilter = kind == SetKind::Setup ? 4 : 3; // Event Setup files, Backup files
    dialog.directory = paths.backupFolder;
    core::FileDialogRequest request;
    request.title = QStringLiteral("Open a data file");
    request.directory = dialog.directory;
    request.filters = core::OpenDialogState::filters;
    request.selectedFilter = dialog.selectedFilter;
    return request;
}

QString readDetailsLines(const FoundSet &set, QStringList &lines)
{
    const QString detailsPath = set.path(detailsMarker);
    if (!QFileInfo::exists(detailsPath))
        return setFileProblem(detailsPath, QStringLiteral("The file is missing"), nothingRestored);
    QFile detailsFile(detailsPath);
    QString error;
    if (!readEventDetailsLines(detailsFile, lines, error))
        return setFileProblem(detailsPath, error, nothingRestored);
    return {};
}

QString readSet(const FoundSet &set, const QStringList &detailsLines, SetKind kind, const core::Event &event,
                ReadSet &read)
{
    const QString detailsPath = set.path(detailsMarker);
    QString error;
    if (!parseEventDetails(detailsLines, read.details, error))
        return setFileProblem(detailsPath, error, nothingRestored);
    read.currentVersion = hasVersionMark(detailsLines);
    // A file of an old version brings in the course and Entered tables only, as a setup does.
    read.kind = read.currentVersion ? kind : SetKind::Setup;
    const std::vector<SetTable> tables = setTables(read.kind);
    std::vector<TableRead> tablesRead;
    for (const SetTable &table : tables)
        tablesRead.push_back({set.path(table.marker), (event.*table.grid).columnCount(), {}, {}, {}, {}});
    readTables(tablesRead);
    QStringList notWrittenWith;
    for (size_t i = 0; i < tables.size(); ++i) {
        TableRead &table = tablesRead[i];
        if (!table.error.isEmpty())
            return setFileProblem(table.path, table.error, nothingRestored);
        read.tables.push_back(std::move(table.rows));
        if (!writtenWith(read.details, tables[i].marker, table.digest))
            notWrittenWith << QFileInfo(table.path).fileName();
    }
    if (!notWrittenWith.isEmpty()) {
        notWrittenWith.prepend(QFileInfo(detailsPath).fileName());
        return mixedSetProblem(set.dir, notWrittenWith);
    }
    return {};
}

RestoreResult takeSet(core::RunData &run, ReadSet &&read, const QString &restoreTime)
{
    core::Event &event = run.event;
    event.restoreTime = restoreTime;
    event.writtenByThisVersion = read.currentVersion;
    takeDetails(event, read.details);
    const std::vector<SetTable> tables = setTables(read.kind);
    for (size_t i = 0; i < tables.size(); ++i)
        (event.*tables[i].grid).setRows(std::move(read.tables[i]));

    if (!read.currentVersion) {
        // The entrants of an old file can still be started: their rows get their controls, and
        // the course names follow the restored type.
        rebuildEnteredControls(event.EntList);
        event::takeEventType(event, run.paths, event.details.eventType);
        return {true, false};
    }
    RebuildRowControls(event, run.paths);
    run.screen.timerSwitchEnabled = true;
    return {true, true};
}

void RebuildRowControls(core::Event &event, const core::RunPaths &paths)
{
    rebuildStartedControls(event);
    rebuildEnteredControls(event.EntList);
    event::takeEventType(event, paths, event.details.eventType);
}

} // namespace backup
