// Writes a set of 300 participants, then one of 226 over it, and stops for good just before the
// given rename of the second writing: "cut n" once n of its files are in place, for the kill
// test to kill it there. "done" when the second writing ended before that rename.

#include "ProgramDir.h"
#include "ScriptedPrompter.h"
#include "engine/backup/BackupSets.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/RunData.h"
#include "engine/setup/EventSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The files of the second writing, by path, and how many of them may be renamed into place.
std::set<std::string> watchedFiles;
int renamesAllowed = -1;
int renamed = 0;

// An event of the given number of entrants, a tenth of them out on the courses and a tenth
// finished, named so that every table differs from one of another size.
void fillEvent(core::Event &event, int participants)
{
    event.fileRoot = QStringLiteral("Rivers20142811");
    setup::setCourseCount(event, 2);
    event.courseTable.setCell(core::CourseColumn::Name, 1, QStringLiteral("Long"));
    event.courseTable.setCell(core::CourseColumn::Name, 2, QStringLiteral("Short %1").arg(participants));
    for (int i = 0; i < participants; ++i) {
        core::Grid &table = i % 10 == 0 ? event.StartList : i % 10 == 1 ? event.FinList : event.EntList;
        const int row = table.addRow();
        table.setCell(core::EntrantColumn::Surname, row, QStringLiteral("Entrant%1").arg(i, 3, 10, QLatin1Char('0')));
        table.setCell(core::EntrantColumn::Course, row, i % 2 ? QStringLiteral("Long") : QStringLiteral("Short"));
    }
    event.counters.registered = participants;
    event.counters.enteredRows = event.EntList.rowCount() - 1;
    event.counters.started = event.StartList.rowCount() - 1 + event.FinList.rowCount() - 1;
    event.counters.finished = event.FinList.rowCount() - 1;
}

bool writeSet(int participants, const QString &dir, backup::SetKind kind)
{
    core::RunData run;
    placeEventIn(run, dir);
    fillEvent(run.event, participants);
    ScriptedPrompter prompter;
    return backup::writeSet(run.event, run.paths, kind, prompter).has_value();
}

} // namespace

// Every rename of the program comes here first: the writing of a set renames its files into
// place through the C library's rename.
extern "C" int rename(const char *from, const char *to) noexcept
{
    if (watchedFiles.count(to)) {
        if (renamed == renamesAllowed) {
            std::printf("cut %d\n", renamed);
            std::fflush(stdout);
            for (;;)
                pause();
        }
        ++renamed;
    }
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: backup_killchild PROGRAM-FOLDER BAK|SET RENAMES\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const backup::SetKind kind = QByteArray(argv[2]) == "SET" ? backup::SetKind::Setup : backup::SetKind::Backup;
    if (!writeSet(300, dir, kind))
        return 1;
    core::RunData placed;
    placeEventIn(placed, dir);
    for (const QString &name : backup::setFileNames(QStringLiteral("Rivers20142811"), kind))
        watchedFiles.insert(QFile::encodeName(QDir(placed.paths.backupFolder).filePath(name)).toStdString());
    renamesAllowed = QByteArray(argv[3]).toInt();
    if (!writeSet(226, dir, kind))
        return 1;
    std::printf("done\n");
    return 0;
}
