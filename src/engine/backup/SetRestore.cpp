#include "SetRestore.h"

#include "SetPayload.h"
#include "TableFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"
#include "engine/core/TextFile.h"
#include "engine/setup/EventSetup.h"
#include "engine/timing/ScratchPad.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtConcurrent>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

namespace backup {

namespace {

constexpr int PadNameColumn = 1;

const QString nothingRestored = QStringLiteral("Nothing was restored: the event is unchanged");

// A table file of a set as read: its rows and the digest of its bytes, or what is wrong with it,
// and its rows as a command's payload holds them.
struct TableRead
{
    QString path;
    int columns = 0;
    QByteArray bytes;
    QList<QStringList> rows;
    QByteArray digest;
    QString error;
    QByteArray rowsBytes;
};

// Reads the files one after another (each in a moment), then splits each into its rows and turns
// its rows into the bytes a command's payload holds, and takes the digests, on this thread and one
// other. Each thread takes the next step no thread has taken: the tables first, the largest first,
// then the digests, which cost a fraction of a split of the same bytes, so that both threads end at
// about the same time. A step writes only its own table's rows, bytes and reason, or its digest.
// Each file's reason is that of the first step that failed on it.
void readTables(std::vector<TableRead> &tables)
{
    for (TableRead &table : tables) {
        if (!QFileInfo::exists(table.path))
            table.error = QStringLiteral("The file is missing");
        else
            core::readWholeFile(table.path, table.bytes, table.error);
    }
    std::vector<TableRead *> largestFirst;
    for (TableRead &table : tables)
        largestFirst.push_back(&table);
    std::stable_sort(largestFirst.begin(), largestFirst.end(),
                     [](const TableRead *a, const TableRead *b) { return a->bytes.size() > b->bytes.size(); });
    std::vector<std::function<void()>> steps;
    for (TableRead *table : largestFirst)
        if (table->error.isEmpty())
            steps.emplace_back([table] {
                if (parseTableFile(table->bytes, table->columns, table->rows, table->error))
                    table->rowsBytes = tableBytes(table->rows);
            });
    for (TableRead *table : largestFirst)
        steps.emplace_back([table] { table->digest = tableFileDigest(table->bytes); });
    std::atomic<size_t> next{0};
    const auto takeSteps = [&steps, &next] {
        for (size_t step = next++; step < steps.size(); step = next++)
            steps[step]();
    };
    QFuture<void> other = QtConcurrent::run(takeSteps);
    takeSteps();
    other.waitForFinished();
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

// The type box offers only its five items: it shows the restored text where that is one of them,
// else the item of the restored index, else the type it showed.
int typeTaken(const core::Event &event, const EventDetailsRecord &r)
{
    const int type = int(core::EventDetails::eventTypes.indexOf(r.eventType));
    if (type >= 0)
        return type;
    if (r.eventTypeIndex >= 0 && r.eventTypeIndex < int(core::EventDetails::eventTypes.size()))
        return r.eventTypeIndex;
    return event.details.eventType;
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
    d.eventType = typeTaken(event, r);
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
    const QString &text = table.rowCells(row).at(column);
    const bool ticked = text == QLatin1String("Y");
    if (!ticked && text != QLatin1String("N"))
        return false;
    table.setCell(column, row, QString());
    table.setChecked(column, row, ticked);
    return true;
}

// The rows were just read from a file: they carry no controls and no row colour yet.
void rebuildEnteredControls(core::Grid &entered)
{
    if (entered.isEmpty())
        return;
    for (int row = 1; row < entered.rowCount(); ++row) {
        core::setEnteredControls(entered, row);
        takeBoxText(entered, core::EntrantColumn::Dnf, row);
        // A ticked SST box is the text "SST" with an unticked box, as it is after a restore.
        const QString &sst = entered.rowCells(row).at(core::EntrantColumn::Extra);
        if (sst == QLatin1String("Y"))
            entered.setCell(core::EntrantColumn::Extra, row, QStringLiteral("SST"));
        else if (sst == QLatin1String("N"))
            entered.setCell(core::EntrantColumn::Extra, row, QString());
    }
}

// A participant's name as two views of its row's cells.
struct Name
{
    QStringView surname;
    QStringView firstName;
    friend bool operator==(const Name &a, const Name &b)
    {
        return a.surname == b.surname && a.firstName == b.firstName;
    }
};

size_t qHash(const Name &name, size_t seed = 0)
{
    return qHashMulti(seed, name.surname, name.firstName);
}

// The pad's items of the Started rows still running, in the table's order. The names of the table
// are counted once: a row whose name no other row holds is named plainly, and only a namesake is
// looked at closer, so that thousands of rows take one pass each rather than one per row.
QStringList runningPadItems(const core::Grid &started)
{
    QHash<Name, int> rowsOfName;
    rowsOfName.reserve(started.rowCount());
    const auto nameOf = [&started](int row) {
        const QStringList &cells = started.rowCells(row);
        return Name{cells.at(core::EntrantColumn::Surname), cells.at(core::EntrantColumn::FirstName)};
    };
    for (int row = started.firstDataRow(); row < started.rowCount(); ++row)
        ++rowsOfName[nameOf(row)];
    QStringList running;
    for (int row = started.firstDataRow(); row < started.rowCount(); ++row) {
        const QStringList &cells = started.rowCells(row);
        if (cells.at(core::EntrantColumn::StFin) != core::RowStatus::Started)
            continue;
        running.append(rowsOfName.value(nameOf(row)) > 1 ? timing::padItem(started, row)
                                                         : timing::padItem(cells.at(core::EntrantColumn::Surname),
                                                                           cells.at(core::EntrantColumn::FirstName)));
    }
    return running;
}

// The rows were just read from a file: they carry no controls and no row colour yet.
void rebuildStartedControls(core::Event &event)
{
    core::Grid &started = event.StartList;
    if (started.isEmpty()) {
        event.FinTble.setColumnItems(PadNameColumn, {});
        return;
    }
    for (int row = 1; row < started.rowCount(); ++row) {
        const QString &status = started.rowCells(row).at(core::EntrantColumn::StFin);
        const bool finished = status == core::RowStatus::Finished;
        core::setRunningControls(started, row);
        // A row marked out carries "dnf" and its ticked box; the text stays beside the box.
        const bool markedOut = finished && started.cell(core::EntrantColumn::Dnf, row) == QLatin1String("dnf");
        if (!takeBoxText(started, core::EntrantColumn::Dnf, row))
            started.setChecked(core::EntrantColumn::Dnf, row, markedOut);
        if (finished) {
            started.setButtonCaption(core::EntrantColumn::StFin, row, core::RowStatus::Confirmed);
            started.setRowColour(row,
                                 markedOut ? core::StateColour::NotFinished : core::StateColour::AwaitingConfirmation);
        }
    }
    // The pad offers exactly the participants still running, as it did before the backup.
    event.FinTble.setColumnItems(PadNameColumn, runningPadItems(started));
}

// Puts the cell controls back on tables that were read from files, then the course names of the
// event type.
void rebuildRowControls(core::Event &event, const QStringList &courseNames)
{
    rebuildStartedControls(event);
    rebuildEnteredControls(event.EntList);
    setup::takeEventType(event, event.details.eventType, courseNames);
}

void takeSet(core::Event &event, core::ScreenState &screen, ReadSet &&read, const QString &restoreTime)
{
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
        setup::takeEventType(event, event.details.eventType, read.courseNames);
        return;
    }
    rebuildRowControls(event, read.courseNames);
    screen.timerSwitchEnabled = true;
}

// The set of the last command made in this run, kept until a command carrying its bytes is
// applied: that takes the tables as they were read (a column's repeated texts sharing one string)
// instead of decoding the same texts again from the payload, each cell a string of its own. The
// command applied again, or read back from the journal, is decoded from its payload.
struct SetMade
{
    QByteArray payload;
    ReadSet read;
};
std::mutex setMadeMutex;
std::optional<SetMade> setMade;

void keepSetMade(const QByteArray &payload, ReadSet &&read)
{
    read.tablesBytes.clear(); // the payload holds them
    const std::lock_guard<std::mutex> lock(setMadeMutex);
    setMade = SetMade{payload, std::move(read)};
}

std::optional<ReadSet> setOfPayload(const QByteArray &payload)
{
    std::unique_lock<std::mutex> lock(setMadeMutex);
    // The command's own bytes are those kept, shared; a copy of them is compared.
    if (setMade && (setMade->payload.isSharedWith(payload) || setMade->payload == payload)) {
        ReadSet read = std::move(setMade->read);
        setMade.reset();
        return read;
    }
    lock.unlock();
    return readSetFromBytes(payload);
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
        tablesRead.push_back({set.path(table.marker), (event.*table.grid).columnCount(), {}, {}, {}, {}, {}});
    readTables(tablesRead);
    QStringList notWrittenWith;
    for (size_t i = 0; i < tables.size(); ++i) {
        TableRead &table = tablesRead[i];
        if (!table.error.isEmpty())
            return setFileProblem(table.path, table.error, nothingRestored);
        read.tables.push_back(std::move(table.rows));
        read.tablesBytes.push_back(std::move(table.rowsBytes));
        if (!writtenWith(read.details, tables[i].marker, table.digest))
            notWrittenWith << QFileInfo(table.path).fileName();
    }
    if (!notWrittenWith.isEmpty()) {
        notWrittenWith.prepend(QFileInfo(detailsPath).fileName());
        return mixedSetProblem(set.dir, notWrittenWith);
    }
    return {};
}

core::Command restoreCommand(const core::Event &event, ReadSet read, SetKind kind, const core::RunPaths &paths,
                             const core::Moment &moment, const QString &answers)
{
    read.courseNames = setup::courseNamesOf(paths, typeTaken(event, read.details));
    core::Command command;
    command.kind = kind == SetKind::Backup ? core::CommandKind::Restore : core::CommandKind::LoadSetup;
    command.payload = readSetBytes(read);
    command.moment = moment;
    command.answers = answers;
    keepSetMade(command.payload, std::move(read));
    return command;
}

bool takesWholeSet(const core::Command &command)
{
    return !command.answers.contains(u'P');
}

core::Applied applyRestore(core::Event &event, core::ScreenState &screen, const core::Command &command)
{
    std::optional<ReadSet> read = setOfPayload(command.payload);
    if (!read || !command.moment)
        return core::Applied::refused(QStringLiteral("The set the command carries cannot be read"));
    if (!read->currentVersion && takesWholeSet(command))
        return core::Applied::refused(QStringLiteral("The set is of an old version, and taking it was not asked"));
    takeSet(event, screen, std::move(*read), setTimeText(command.moment->wall));
    return {{}, {}, {}, event.fileRoot};
}

} // namespace backup
