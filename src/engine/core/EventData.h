#pragma once

#include "Grid.h"
#include "RaceClock.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace core {

// The event's details as entered on the Event Details page.
struct EventDetails
{
    static const QStringList eventTypes;   // "MidWeek Event" ... "Score Event"
    static const QStringList startSignals; // "No Beep", "Single Beep", "Pre-Start Beeps (5)"

    QString eventName;
    QString map;
    QDate date = QDate::currentDate();
    QString organiser;
    QString setter;
    QString club;
    int eventType = 0;
    int numberOfCourses = 1;
    bool scoreEvent = false;
    QStringList comments;
    int startSignal = 1;
};

// The counters of the event, at their start values.
struct Counters
{
    int np = 0;     // participants registered
    int nns = 0;    // data rows in the Entered table
    int ns = 0;     // participants started
    int nf = 0;     // participants confirmed finished
    int gps = 0;    // groups formed, the number of the last group
    int gcount = 1; // persons in the entry being added
    int FinRow = 0; // scratch pad row for the next finish time
    int ncs = 1;    // courses
    int comkount = 0;
    int evt = 0; // event-type index from a restored backup
    int settcnt = 0;
    int mapcnt = 0;
    int orgcnt = 0;
};

// The tab captions of the participant pages. They follow the counters only when an entrant is
// added, entrants are started or finishers confirmed; other changes show at the next of these.
struct PageCaptions
{
    QString entered = QStringLiteral("Entered");
    QString started = QStringLiteral("Started");
    QString finished = QStringLiteral("Finished");

    void afterEntrantAdded(const Counters &c);
    void afterStart(const Counters &c);
    void afterConfirm(const Counters &c);
};

// The pick-lists of the Event Details page, filled from the configuration file. The organiser,
// setter and club lists are kept sorted by their values; the others keep the order they were
// filled in.
struct PickLists
{
    QStringList eventNames;
    QStringList maps;
    QStringList organisers;
    QStringList setters;
    QStringList clubs;

    // Puts a name into a sorted list at its place; names already there are added again.
    static void insertSorted(QStringList &list, const QString &name);
};

// One line of the group panel's list: a row of the Entered table as Surname|First Name. Rows
// already in a group are shown but cannot be ticked. A tick belongs to the row, not to its name:
// two entrants of one name are two lines, ticked apart.
struct GroupChoice
{
    QString entry;
    bool selectable = true;
    bool ticked = false;
    quint64 rowId = 0; // the row's Grid::rowId; 0 while the line is tied to no row
};

// The open-file dialog that reading pre-entries and restoring share: it opens where and with the
// filter it was last left.
struct OpenDialogState
{
    static const QStringList filters; // "Comma delimited text (*.CSV)", ..., "All files (*.*)"
    int selectedFilter = 0;
    QString directory;
};

// Every piece of data the main window owns for the whole run.
struct EventData
{
    EventData();

    EventDetails details;
    QString EvDateStr;
    int EvY = 0;
    int EvM = 0;
    int EvD = 0;
    QString fnroot;
    QDateTime COpen;

    Grid courseTable;
    Grid EntList;
    Grid StartList;
    Grid FinList;
    Grid FinTble;
    Grid PrentTbl; // the pre-entry file as read

    std::vector<GroupChoice> groupChoices;
    bool groupPanelShown = false;
    OpenDialogState openDialog;

    Counters counters;
    PageCaptions captions;
    PickLists pickLists;
    QStringList entrantCourses; // the Add Entrant dialog's course list
    QStringList entrantClubs;   // the Add Entrant dialog's club list

    static const QString programCaption; // "Quillfen - Event Control"
    QString caption = programCaption;    // with a note for every switch-on of the timer
    bool participantPagesShown = false;
    bool timerSwitchEnabled = false;

    bool txtsaved = false;
    bool sisaved = false;
    bool prentryloaded = false;
    bool VerOK = false;
    bool csnam = false;
    bool cskm = false;
    bool cscnt = false;
    std::array<int, 6> ItemMissing{}; // index 0 unused
    QStringList clublist{QString()};  // index 0 empty

    QString pathname;
    QString datapath;
    QString backuppath;
    QString inifilename;
    QString fn;
    QString backuptime = QStringLiteral("00:00");
    QString restoretime;
    QString SWatBackup;

    RaceClock clock;
    bool startPending = false; // a START's signal is sounding
};

} // namespace core
