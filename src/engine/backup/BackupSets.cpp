/*
 * Writes a backup or setup set and turns its success into a BackupWritten command that the caller
 * applies. writeSet gathers the set's grids from the event, takes a digest of each table file,
 * puts every digest into the event-details record, and hands all files to writeFilesTogether with
 * the event-details file last. writeSet only reads the event: its backup fields change only when
 * applyBackupWritten takes the returned command. Every failure goes through one error dialog, and
 * writeSet then returns no command.
 */
#include "BackupSets.h"

#include "EventDetailsFile.h"
#include "FilesTogether.h"
#include "TableFile.h"
#include "engine/core/Event.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunPaths.h"

#include <QDir>

namespace backup {

namespace {

// Every failure of a set goes to the operator through this dialog with a single OK button; the
// answer is not used.
void reportError(core::Prompter &prompter, const QString &path, const QString &reason, const QString &consequence)
{
    prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"), setFileProblem(path, reason, consequence),
                       QStringLiteral("OK"));
}

// Copies the counters and details as they stand; fn gets native separators, the date becomes
// day/month/year, and the type's text is looked up by its index.
EventDetailsRecord detailsRecord(const core::Event &event, const QString &clockAtBackup, const QString &backupTime,
                                 const QString &fn)
{
    const core::EventDetails &d = event.details;
    const core::Counters &c = event.counters;
    EventDetailsRecord r;
    r.clockAtBackup = clockAtBackup;
    r.backupTime = backupTime;
    r.SWstarted = event.clock.SWstarted();
    r.np = c.registered;
    r.gps = c.groups;
    r.ncs = c.courses;
    r.evt = c.restoredEventType;
    r.nns = c.enteredRows;
    r.ns = c.started;
    r.nf = c.finished;
    r.fn = QDir::toNativeSeparators(fn);
    r.fileRoot = event.fileRoot;
    r.dataFolder = event.dataFolder;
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

} // namespace

std::optional<core::Command> writeSet(const core::Event &event, const core::RunPaths &paths, SetKind kind,
                                      core::Prompter &prompter, const QDateTime &now)
{
    const QString clockAtBackup = clockReadingText(event.clock.elapsedMs());
    const QString backupTime = setTimeText(now);
    // The code below takes these names in a fixed order: one per table file in setTables order,
    // then the event-details file's name last.
    const QStringList names = setFileNames(event.fileRoot, kind);
    const QString notWritten = QStringLiteral("Nothing was replaced: the previous files are unchanged");

    // With no folder known, the dialog names the set's first file, since nothing has been
    // attempted yet.
    if (paths.backupFolder.isEmpty()) {
        reportError(prompter, names.front(), QStringLiteral("The backup folder is not known"), notWritten);
        return std::nullopt;
    }
    // The folder is made at start-up; one removed since is made again rather than lose the backup.
    const QDir dir(paths.backupFolder);
    if (!dir.exists() && !QDir().mkpath(paths.backupFolder)) {
        reportError(prompter, paths.backupFolder, QStringLiteral("The backup folder cannot be made"), notWritten);
        return std::nullopt;
    }

    // The event-details path goes into its own record and into the returned command.
    const QString fn = dir.filePath(names.back());
    EventDetailsRecord details = detailsRecord(event, clockAtBackup, backupTime, fn);
    const std::vector<SetTable> tables = setTables(kind);
    // Each SetTable names its grid as a pointer to an Event member, so the grids are read in place
    // from the event.
    std::vector<const core::Grid *> grids;
    for (const SetTable &table : tables)
        grids.push_back(&(event.*table.grid));
    // There is one entry per grid, in the same order, so tableFiles[i] belongs to tables[i].
    const std::vector<TableFileBytes> tableFiles = tableFilesWithDigests(grids);
    QList<SetFile> files;
    for (size_t i = 0; i < tables.size(); ++i) {
        details.tableDigests.append({digestMarker(tables[i].marker), tableFiles[i].digest});
        // files.size() equals i at this point, so the table files take the set's names in order.
        files.append({dir.filePath(names[files.size()]), tableFiles[i].bytes});
    }
    // The details file is appended after all the tables because it carries every digest computed
    // above.
    files.append({fn, eventDetailsBytes(details)});

    QString failedPath;
    QString error;
    // Either every file is placed or none is; failedPath names the file whose step failed.
    if (!writeFilesTogether(files, failedPath, error)) {
        reportError(prompter, failedPath, error, notWritten);
        return std::nullopt;
    }

    core::Command written;
    written.kind = core::CommandKind::BackupWritten;
    // The moment pairs the race clock's reading with the now passed in, so a caller can fix the
    // wall time.
    written.moment = core::Moment{core::momentNow(event.clock).race, now};
    // The order is kind, backup time, clock reading and path, as applyBackupWritten reads them at
    // indices 0 to 3.
    written.texts = QStringList{kind == SetKind::Setup ? QStringLiteral("Setup") : QStringLiteral("Backup"), backupTime,
                                clockAtBackup, fn};
    // The operator is told where the set went, to copy it to a memory stick or another laptop.
    const QString where = QStringLiteral(";in the folder;") + QDir::toNativeSeparators(dir.absolutePath());
    // The confirmation is shown only after every file is in place.
    if (kind == SetKind::Setup)
        prompter.msgDialog(QStringLiteral("Event Setup Details"), QStringLiteral("I"),
                           QStringLiteral("Entry Table and Event Details have been saved") + where,
                           QStringLiteral("OK"));
    else
        prompter.msgDialog(QStringLiteral("Data Backup"), QStringLiteral("I"),
                           QStringLiteral("Tables and Event Details have been saved") + where, QStringLiteral("OK"));
    return written;
}

core::Applied applyBackupWritten(core::Event &event, const core::Command &command)
{
    // A command with fewer than four texts is refused before any field of the event changes.
    if (command.texts.size() < 4)
        return core::Applied::refused(QStringLiteral("The command does not say which set was written"));
    event.backupTime = command.texts[1];
    event.clockAtBackup = command.texts[2];
    event.fn = command.texts[3];
    // Only the first text picks the history name: exactly "Setup" gives "Save this Setup", and
    // anything else gives "Backup Tables".
    return {
        {}, command.texts[0] == u"Setup" ? QStringLiteral("Save this Setup") : QStringLiteral("Backup Tables"), {}, {}};
}

} // namespace backup
