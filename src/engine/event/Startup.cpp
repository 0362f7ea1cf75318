/*
 * Prepares a run from the program's directory and reports whether it may go on. It makes that
 * directory the working one and creates the result and backup folders beneath it. It checks for
 * the configuration file; if the file is missing it tells the operator and stops, leaving only the
 * paths set. Otherwise it fills the pick-lists, the course names and the club codes from that file
 * and dates the event today.
 */
#include "Startup.h"

#include "engine/core/IniFile.h"
#include "engine/core/ParticipantTables.h"
#include "engine/core/Prompter.h"
#include "engine/core/RunData.h"

#include <QDir>

namespace event {

bool startUp(core::RunData &run, const QString &programDir, core::Prompter &prompter)
{
    core::Event &event = run.event;
    core::RunPaths &paths = run.paths;
    const QDir dir(programDir);
    paths.programFolder = QDir::cleanPath(dir.absolutePath());
    // From here on, relative paths in the process resolve against the program folder.
    QDir::setCurrent(paths.programFolder);
    // mkpath also succeeds when the folder is already there, so a later start leaves existing
    // folders and their files as they are.
    dir.mkpath(QStringLiteral("Result Files"));
    dir.mkpath(QStringLiteral("Backup Files"));
    event.dataFolder = dir.absoluteFilePath(QStringLiteral("Result Files"));
    paths.backupFolder = dir.absoluteFilePath(QStringLiteral("Backup Files"));
    paths.configFile = dir.absoluteFilePath(QStringLiteral("Quillfen.ini"));

    const core::IniFile ini(paths.configFile);
    if (!ini.exists()) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("The Initialisation File is Missing;") +
                               QDir::toNativeSeparators(paths.configFile) +
                               QStringLiteral(";You need to make sure that this file; is in the main program "
                                              "directory;The program will terminate"),
                           QStringLiteral("OK"));
        // The pick-lists, date and course table are left untouched on this path.
        return false;
    }

    event.detailPresent.fill(0);
    event.details.date = QDate::currentDate();

    core::PickLists &lists = run.screen.pickLists;
    lists.eventNames = ini.values(QStringLiteral("OQCategory"), core::IniFile::Order::Sorted);
    lists.maps = ini.values(QStringLiteral("EventMapName"), core::IniFile::Order::Sorted);
    event.courseTable.setColumnItems(core::CourseColumn::Name,
                                     ini.values(QStringLiteral("CourseTypeMidWeek"), core::IniFile::Order::Sorted));
    lists.organisers.clear();
    for (const QString &name : ini.values(QStringLiteral("Organisers"), core::IniFile::Order::Sorted))
        core::PickLists::insertSorted(lists.organisers, name);
    lists.setters.clear();
    for (const QString &name : ini.values(QStringLiteral("Setters"), core::IniFile::Order::Sorted))
        core::PickLists::insertSorted(lists.setters, name);
    const QStringList clubNames = ini.values(QStringLiteral("ClubFullNames"), core::IniFile::Order::Sorted);
    lists.clubs.clear();
    for (const QString &name : clubNames)
        core::PickLists::insertSorted(lists.clubs, name);

    // Entry 0 is left empty, so the first club read from the file lands at index 1. For example,
    // "Riverside Runners" becomes "RIVE", and a name shorter than four letters is kept whole.
    event.clubNames = QStringList{QString()};
    for (const QString &name : clubNames)
        event.clubNames.append(name.left(4).toUpper());

    // Only row 1's number is filled in here.
    event.courseTable.setCell(core::CourseColumn::Number, 1, QStringLiteral("1"));
    event.writtenByThisVersion = false;
    return true;
}

} // namespace event
