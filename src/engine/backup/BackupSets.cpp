#include "BackupSets.h"

#include "EventDetailsFile.h"
#include "TableFile.h"
#include "core/EventData.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"
#include "core/TextFile.h"
#include "event/EventSetup.h"
#include "timing/ScratchPad.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace backup {

namespace {

namespace fs = std::filesystem;

const QString longTimeFormat = QStringLiteral("HH:mm:ss");

// The file markers in the order the files of a set are written; the event-details file's is
// written with a lower-case s.
const QString courseMarker = QStringLiteral("_CT.");
const QString entryMarker = QStringLiteral("_EN.");
const QString startMarker = QStringLiteral("_ST.");
const QString finishMarker = QStringLiteral("_FN.");
const QString detailsMarker = QStringLiteral("_EDs.");

// A table of a set and the marker of its file.
struct SetTable
{
    QString marker;
    core::Grid core::EventData::*grid;
};

// The tables of a set in the order their files are written.
std::vector<SetTable> setTables(SetKind kind)
{
    std::vector<SetTable> tables{{courseMarker, &core::EventData::courseTable},
                                 {entryMarker, &core::EventData::EntList}};
    if (kind == SetKind::Backup) {
        tables.push_back({startMarker, &core::EventData::StartList});
        tables.push_back({finishMarker, &core::EventData::FinList});
    }
    return tables;
}

// How the event-details file names a table it vouches for: its marker without "_" and ".".
QString digestMarker(const QString &fileMarker)
{
    return fileMarker.mid(1, fileMarker.size() - 2);
}

constexpr int PadNameColumn = 1;

fs::path fsPath(const QString &path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

QString reasonOf(const std::error_code &code)
{
    return QString::fromLocal8Bit(code.message());
}

void reportError(core::Prompter &prompter, const QString &path, const QString &reason, const QString &consequence)
{
    prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                       QDir::toNativeSeparators(path) + QLatin1Char(';') + reason + QLatin1Char(';') + consequence,
                       QStringLiteral("OK"));
}

EventDetailsRecord detailsRecord(const core::EventData &event, const QString &SWatBackup, const QString &backuptime,
                                 const QString &fn)
{
    const core::EventDetails &d = event.details;
    const core::Counters &c = event.counters;
    EventDetailsRecord r;
    r.SWatBackup = SWatBackup;
    r.backuptime = backuptime;
    r.SWstarted = event.clock.SWstarted();
    r.np = c.np;
    r.gps = c.gps;
    r.ncs = c.ncs;
    r.evt = c.evt;
    r.nns = c.nns;
    r.ns = c.ns;
    r.nf = c.nf;
    r.fn = QDir::toNativeSeparators(fn);
    r.fnroot = event.fnroot;
    r.datapath = event.datapath;
    r.eventName = d.eventName;
    r.eventType = core::EventDetails::eventTypes.value(d.eventType);
    r.eventTypeIndex = d.eventType;
    r.map = d.map;
    r.date = d.date.toString(QStringLiteral("dd/MM/yyyy"));
    r.organiser = d.organiser;
    r.setter = d.setter;
    r.club = d.club;
    r.numberOfCourses = d.numberOfCourses;
    r.comments = d.comments;
    return r;
}

// --- Restoring ---

// A set found from one of its files: the folder, the root of the names as the chosen file spells
// it (up to and with the "_" before the marker), and the folder's entries to look the other files
// up in.
struct FoundSet
{
    QDir dir;
    QString root;
    QString extension;
    QStringList entries;

    // The path of the file with the marker ("_CT." and the like, looked up without its "_"); the
    // written spelling is preferred where names differ only in case. An absent file gives the path
    // it was written under.
    QString path(const QString &marker) const
    {
        const QString written = root + marker.mid(1) + extension;
        QString found;
        for (const QString &entry : entries) {
            if (entry == written)
                return dir.filePath(entry);
            if (found.isEmpty() && entry.compare(written, Qt::CaseInsensitive) == 0)
                found = entry;
        }
        return dir.filePath(found.isEmpty() ? written : found);
    }
};

// The set a chosen file belongs to, by the marker and extension in its name; the last marker
// found in the order CT, ST, EDS, EN, FN counts. Only the file's own name is looked at, so that
// a folder named like a backup file leads nowhere.
bool identifySet(const QString &chosen, const QString &extension, FoundSet &set)
{
    const QFileInfo info(chosen);
    const QString name = info.fileName();
    QString marker;
    for (const char *candidate : {"CT.", "ST.", "EDS.", "EN.", "FN."})
        if (name.contains(QLatin1String(candidate) + extension, Qt::CaseInsensitive))
            marker = QLatin1String(candidate);
    if (marker.isEmpty())
        return false;
    // The root ends with the "_" of the name; the markers are looked up after it.
    set.root = name.left(name.indexOf(marker + extension, 0, Qt::CaseInsensitive));
    set.dir = info.absoluteDir();
    set.extension = extension;
    set.entries = set.dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return true;
}

// Reads a table file of a set, and the digest of its bytes.
bool readTable(const QString &path, int columns, QList<QStringList> &rows, QByteArray &digest, QString &error)
{
    if (!QFileInfo::exists(path)) {
        error = QStringLiteral("The file is missing");
        return false;
    }
    QByteArray bytes;
    if (!core::readWholeFile(path, bytes, error) || !parseTableFile(bytes, columns, rows, error))
        return false;
    digest = tableFileDigest(bytes);
    return true;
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

void reportMixedSet(core::Prompter &prompter, const QDir &dir, const QStringList &names, const QString &consequence)
{
    prompter.msgDialog(
        QStringLiteral("Error!"), QStringLiteral("!"),
        QStringLiteral("These files in %1 were not written together:;").arg(QDir::toNativeSeparators(dir.path())) +
            names.join(QLatin1Char(';')) +
            QStringLiteral(";Writing the set was cut short, or a file was changed after it was "
                           "written;") +
            consequence,
        QStringLiteral("OK"));
}

// Everything a restore takes in, read and checked before any of it replaces the event's data.
struct ReadSet
{
    EventDetailsRecord details;
    std::vector<QList<QStringList>> tables; // in the order of the tables read
};

void takeDetails(core::EventData &event, const EventDetailsRecord &r)
{
    event.SWatBackup = r.SWatBackup;
    event.backuptime = r.backuptime;
    event.clock.setSWstarted(r.SWstarted);

    // A counter below 0 would show in the page captions and spoil every later count.
    core::Counters &c = event.counters;
    c.np = qMax(0, r.np);
    c.gps = qMax(0, r.gps);
    c.nns = qMax(0, r.nns);
    c.ns = qMax(0, r.ns);
    c.nf = qMax(0, r.nf);
    c.evt = qMax(0, r.eventTypeIndex);

    event.fnroot = r.fnroot;
    event.datapath = r.datapath;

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
    c.ncs = d.numberOfCourses;
    d.comments.append(r.comments);
    c.comkount = int(d.comments.size());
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

void rebuildStartedControls(core::EventData &event)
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
                running.append(timing::padItem(started.cell(core::EntrantColumn::Surname, row),
                                               started.cell(core::EntrantColumn::FirstName, row)));
            }
        }
    }
    // The pad offers exactly the participants still running, as it did before the backup.
    event.FinTble.setColumnItems(PadNameColumn, running);
}

} // namespace

QString setExtension(SetKind kind)
{
    return kind == SetKind::Setup ? QStringLiteral("SET") : QStringLiteral("BAK");
}

QStringList setFileNames(const QString &fnroot, SetKind kind)
{
    const QString extension = setExtension(kind);
    QStringList names;
    for (const SetTable &table : setTables(kind))
        names << fnroot + table.marker + extension;
    names << fnroot + detailsMarker + extension;
    return names;
}

bool writeSet(core::EventData &event, SetKind kind, core::Prompter &prompter, const QDateTime &now)
{
    const QString SWatBackup = clockReadingText(event.clock.elapsedMs());
    const QString backuptime = now.time().toString(longTimeFormat);
    const QStringList names = setFileNames(event.fnroot, kind);
    const QString notWritten = QStringLiteral("Nothing was replaced: the previous files are unchanged");

    if (event.backuppath.isEmpty()) {
        reportError(prompter, names.front(), QStringLiteral("The backup folder is not known"), notWritten);
        return false;
    }
    // The folder is made at start-up; one removed since is made again rather than lose the backup.
    const QDir dir(event.backuppath);
    if (!dir.exists() && !QDir().mkpath(event.backuppath)) {
        reportError(prompter, event.backuppath, QStringLiteral("The backup folder cannot be made"), notWritten);
        return false;
    }

    const QString fn = dir.filePath(names.back());
    EventDetailsRecord details = detailsRecord(event, SWatBackup, backuptime, fn);
    QList<SetFile> files;
    for (const SetTable &table : setTables(kind)) {
        QByteArray bytes = tableFileBytes(event.*table.grid);
        details.tableDigests.append({digestMarker(table.marker), tableFileDigest(bytes)});
        files.append({dir.filePath(names[files.size()]), std::move(bytes)});
    }
    files.append({fn, eventDetailsBytes(details)});

    QString failedPath;
    QString error;
    if (!writeFilesTogether(files, failedPath, error)) {
        reportError(prompter, failedPath, error, notWritten);
        return false;
    }

    event.SWatBackup = SWatBackup;
    event.backuptime = backuptime;
    event.fn = fn;
    if (kind == SetKind::Setup)
        prompter.msgDialog(QStringLiteral("Event Setup Details"), QStringLiteral("I"),
                           QStringLiteral("Entry Table and Event Details have been saved"), QStringLiteral("OK"));
    else
        prompter.msgDialog(QStringLiteral("Data Backup"), QStringLiteral("I"),
                           QStringLiteral("Tables and Event Details have been saved"), QStringLiteral("OK"));
    return true;
}

RestoreResult restoreSet(core::EventData &event, SetKind kind, core::Prompter &prompter, const QDateTime &now)
{
    const QString extension = setExtension(kind);
    const QString restoretime = now.time().toString(longTimeFormat);

    event.openDialog.selectedFilter = kind == SetKind::Setup ? 4 : 3; // Event Setup files, Backup files
    event.openDialog.directory = event.backuppath;
    core::FileDialogRequest request;
    request.title = QStringLiteral("Open a data file");
    request.directory = event.openDialog.directory;
    request.filters = core::OpenDialogState::filters;
    request.selectedFilter = event.openDialog.selectedFilter;
    const QString chosen = prompter.openFile(request);
    if (chosen.isEmpty())
        return {};

    FoundSet set;
    if (!identifySet(chosen, extension, set)) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("The selected file is not a backup or setup;created by this program;Please "
                                          "try again"),
                           QStringLiteral("OK"));
        return {};
    }

    const QString unchanged = QStringLiteral("Nothing was restored: the event is unchanged");
    ReadSet read;
    QString error;

    const QString detailsPath = set.path(detailsMarker);
    QStringList lines;
    QFile detailsFile(detailsPath);
    if (!QFileInfo::exists(detailsPath)) {
        reportError(prompter, detailsPath, QStringLiteral("The file is missing"), unchanged);
        return {};
    }
    if (!readEventDetailsLines(detailsFile, lines, error)) {
        reportError(prompter, detailsPath, error, unchanged);
        return {};
    }
    const bool VerOK = hasVersionMark(lines);
    if (!VerOK) {
        event.VerOK = false;
        // Only "Proceed" goes on: a box closed without an answer takes nothing from an old file.
        if (prompter.msgDialog(QStringLiteral("Old Version"), QStringLiteral("!"),
                               QStringLiteral("Backup version too old"), QStringLiteral("Cancel Proceed")) != u'P')
            return {};
    }
    if (!parseEventDetails(lines, read.details, error)) {
        reportError(prompter, detailsPath, error, unchanged);
        return {};
    }

    // A file of an old version brings in the course and Entered tables only, as a setup does.
    const std::vector<SetTable> tables = setTables(VerOK ? kind : SetKind::Setup);
    QStringList notWrittenWith;
    for (const SetTable &table : tables) {
        const QString path = set.path(table.marker);
        QByteArray digest;
        read.tables.emplace_back();
        if (!readTable(path, (event.*table.grid).columnCount(), read.tables.back(), digest, error)) {
            reportError(prompter, path, error, unchanged);
            return {};
        }
        if (!writtenWith(read.details, table.marker, digest))
            notWrittenWith << QFileInfo(path).fileName();
    }
    if (!notWrittenWith.isEmpty()) {
        notWrittenWith.prepend(QFileInfo(detailsPath).fileName());
        reportMixedSet(prompter, set.dir, notWrittenWith, unchanged);
        return {};
    }

    // Every file is read and sound: from here on the event takes the set.
    event.restoretime = restoretime;
    event.VerOK = VerOK;
    takeDetails(event, read.details);
    prompter.msgDialog(QStringLiteral("Backup Details"), QStringLiteral("I"),
                       QStringLiteral("Timer Started: ") + read.details.SWstarted +
                           QStringLiteral(";Timer at Backup: ") + read.details.SWatBackup +
                           QStringLiteral(";Backup Time: ") + read.details.backuptime,
                       QStringLiteral("OK"));
    for (size_t i = 0; i < tables.size(); ++i)
        (event.*tables[i].grid).setRows(std::move(read.tables[i]));

    if (!VerOK) {
        // The entrants of an old file can still be started: their rows get their controls, and
        // the course names follow the restored type.
        rebuildEnteredControls(event.EntList);
        event::takeEventType(event, event.details.eventType);
        return {true, false};
    }

    if (kind == SetKind::Backup)
        prompter.notice(QStringLiteral("Backup Restored"));
    RebuildRowControls(event);
    if (kind == SetKind::Setup)
        prompter.msgDialog(QStringLiteral("Setup details Loaded"), QStringLiteral("I"),
                           QStringLiteral("Do NOT forget to Start the Timer;before any entrant is started!!"),
                           QStringLiteral("OK"));
    event.timerSwitchEnabled = true;
    return {true, true};
}

void RebuildRowControls(core::EventData &event)
{
    rebuildStartedControls(event);
    rebuildEnteredControls(event.EntList);
    event::takeEventType(event, event.details.eventType);
}

bool writeFilesTogether(const QList<SetFile> &files, QString &failedPath, QString &error)
{
    struct Step
    {
        QString target;
        QString temporaryName;
        fs::path targetPath;
        fs::path temporary;
        fs::path previous; // the file being replaced, kept under a second name until the end
        bool hadPrevious = false;
        bool placed = false;
    };
    std::vector<Step> steps;
    steps.reserve(size_t(files.size()));
    for (const SetFile &file : files) {
        const QString temporary = file.path + QStringLiteral(".new");
        steps.push_back(
            {file.path, temporary, fsPath(file.path), fsPath(temporary), fsPath(file.path + QStringLiteral(".old"))});
    }

    std::error_code ignored;
    const auto cleanUp = [&steps, &ignored] {
        for (const Step &step : steps) {
            if (fs::is_regular_file(fs::symlink_status(step.temporary, ignored)))
                fs::remove(step.temporary, ignored);
            if (step.hadPrevious)
                fs::remove(step.previous, ignored);
        }
    };
    const auto fail = [&](const Step &step, const QString &reason) {
        failedPath = step.target;
        error = reason;
        cleanUp();
        return false;
    };

    for (int i = 0; i < int(files.size()); ++i) {
        const Step &step = steps[size_t(i)];
        QString reason;
        if (!core::writeFileAtomically(step.temporaryName, files[i].bytes, reason))
            return fail(step, reason);
    }

    // The previous file stays reachable under a second name (a hard link, or a copy where the
    // file system has none), so that a rename failing later can put it back.
    for (Step &step : steps) {
        std::error_code code;
        if (!fs::is_regular_file(fs::symlink_status(step.targetPath, code)))
            continue;
        fs::remove(step.previous, ignored);
        fs::create_hard_link(step.targetPath, step.previous, code);
        if (code) {
            code.clear();
            fs::copy_file(step.targetPath, step.previous, fs::copy_options::overwrite_existing, code);
        }
        if (code)
            return fail(step, reasonOf(code));
        step.hadPrevious = true;
    }

    for (Step &step : steps) {
        std::error_code code;
        fs::rename(step.temporary, step.targetPath, code);
        if (code) {
            for (const Step &back : steps) {
                if (!back.placed)
                    continue;
                if (back.hadPrevious)
                    fs::rename(back.previous, back.targetPath, ignored);
                else
                    fs::remove(back.targetPath, ignored);
            }
            return fail(step, fs::is_directory(step.targetPath, ignored)
                                  ? QStringLiteral("A folder of that name is in the way")
                                  : reasonOf(code));
        }
        step.placed = true;
    }
    for (const Step &step : steps)
        if (step.hadPrevious)
            fs::remove(step.previous, ignored);
    return true;
}

} // namespace backup
