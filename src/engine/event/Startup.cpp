#include "Startup.h"

#include "core/EventData.h"
#include "core/IniFile.h"
#include "core/ParticipantTables.h"
#include "core/Prompter.h"

#include <QDir>

bool StartUp(EventData &event, const QString &programDir, Prompter &prompter)
{
    const QDir dir(programDir);
    event.pathname = QDir::cleanPath(dir.absolutePath());
    QDir::setCurrent(event.pathname);
    dir.mkpath(QStringLiteral("Result Files"));
    dir.mkpath(QStringLiteral("Backup Files"));
    event.datapath = dir.absoluteFilePath(QStringLiteral("Result Files"));
    event.backuppath = dir.absoluteFilePath(QStringLiteral("Backup Files"));
    event.inifilename = dir.absoluteFilePath(QStringLiteral("Quillfen.ini"));

    const IniFile ini(event.inifilename);
    if (!ini.exists()) {
        prompter.msgDialog(QStringLiteral("Error!"), QStringLiteral("!"),
                           QStringLiteral("The Initialisation File is Missing;") +
                               QDir::toNativeSeparators(event.inifilename) +
                               QStringLiteral(";You need to make sure that this file; is in the main program "
                                              "directory;The program will terminate"),
                           QStringLiteral("OK"));
        return false;
    }

    event.ItemMissing.fill(0);
    event.details.date = QDate::currentDate();

    PickLists &lists = event.pickLists;
    lists.eventNames = ini.values(QStringLiteral("OQCategory"), IniFile::Order::Sorted);
    lists.maps = ini.values(QStringLiteral("EventMapName"), IniFile::Order::Sorted);
    event.courseTable.setColumnItems(CourseColumn::Name,
                                     ini.values(QStringLiteral("CourseTypeMidWeek"), IniFile::Order::Sorted));
    lists.organisers.clear();
    for (const QString &name : ini.values(QStringLiteral("Organisers"), IniFile::Order::Sorted))
        PickLists::insertSorted(lists.organisers, name);
    lists.setters.clear();
    for (const QString &name : ini.values(QStringLiteral("Setters"), IniFile::Order::Sorted))
        PickLists::insertSorted(lists.setters, name);
    const QStringList clubNames = ini.values(QStringLiteral("ClubFullNames"), IniFile::Order::Sorted);
    lists.clubs.clear();
    for (const QString &name : clubNames)
        PickLists::insertSorted(lists.clubs, name);

    event.counters.mapcnt = int(lists.maps.size());
    event.counters.orgcnt = int(lists.organisers.size());
    event.counters.settcnt = int(lists.setters.size());

    event.clublist = QStringList{QString()};
    for (const QString &name : clubNames)
        event.clublist.append(name.left(4).toUpper());

    event.courseTable.setCell(CourseColumn::Number, 1, QStringLiteral("1"));
    event.VerOK = false;
    return true;
}
