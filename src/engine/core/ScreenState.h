#pragma once

#include "Event.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace core {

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

// Live Results as the operator switched them: on, on which port and with which officials' key,
// so that after a crash they come back where the phones look for them.
struct LiveState
{
    bool on = false;
    int port = 0;
    QString padKey;
};

// What the main window shows beside the event: its caption, the pages and panels open, the
// dialogs' last places and the contents of its pick-lists. Recovery after a crash brings it back
// as it stood; a backup does not hold it.
struct ScreenState
{
    static const QString programCaption; // "Quillfen - Event Control"
    QString caption = programCaption;    // with a note for every switch-on of the timer
    bool participantPagesShown = false;
    bool timerSwitchEnabled = false;
    PageCaptions captions;

    std::vector<GroupChoice> groupChoices;
    bool groupPanelShown = false;
    OpenDialogState openDialog;

    PickLists pickLists;
    QStringList entrantCourses; // the Add Entrant dialog's course list
    QStringList entrantClubs;   // the Add Entrant dialog's club list

    bool startPending = false;   // a START's signal is sounding, or has ended and its START waits
    quint64 startPendingRow = 0; // that START's row of the Entered table, by its identity
    LiveState live;
};

// Whether the journal keeps a field of the window's state. A field kept apart is recorded after the
// others and is no command's to change, so that Undo never takes it back.
enum class InJournal { Kept, KeptApart, NotKept };

// Every field of the window's state, each once, in the order the journal records them.
template<typename Visit> void forEachScreenField(Visit &&visit)
{
    using J = InJournal;
    // clang-format off
    visit("caption",               [](auto &s) -> auto & { return s.caption; },                  J::Kept);
    visit("participantPagesShown", [](auto &s) -> auto & { return s.participantPagesShown; },    J::Kept);
    visit("timerSwitchEnabled",    [](auto &s) -> auto & { return s.timerSwitchEnabled; },       J::Kept);
    visit("captions.entered",      [](auto &s) -> auto & { return s.captions.entered; },         J::Kept);
    visit("captions.started",      [](auto &s) -> auto & { return s.captions.started; },         J::Kept);
    visit("captions.finished",     [](auto &s) -> auto & { return s.captions.finished; },        J::Kept);
    visit("groupChoices",          [](auto &s) -> auto & { return s.groupChoices; },             J::Kept);
    visit("groupPanelShown",       [](auto &s) -> auto & { return s.groupPanelShown; },          J::Kept);
    visit("openDialog.filter",     [](auto &s) -> auto & { return s.openDialog.selectedFilter; }, J::Kept);
    visit("openDialog.directory",  [](auto &s) -> auto & { return s.openDialog.directory; },     J::Kept);
    visit("pickLists.eventNames",  [](auto &s) -> auto & { return s.pickLists.eventNames; },     J::Kept);
    visit("pickLists.maps",        [](auto &s) -> auto & { return s.pickLists.maps; },           J::Kept);
    visit("pickLists.organisers",  [](auto &s) -> auto & { return s.pickLists.organisers; },     J::Kept);
    visit("pickLists.setters",     [](auto &s) -> auto & { return s.pickLists.setters; },        J::Kept);
    visit("pickLists.clubs",       [](auto &s) -> auto & { return s.pickLists.clubs; },          J::Kept);
    visit("entrantCourses",        [](auto &s) -> auto & { return s.entrantCourses; },           J::Kept);
    visit("entrantClubs",          [](auto &s) -> auto & { return s.entrantClubs; },             J::Kept);
    visit("startPending",          [](auto &s) -> auto & { return s.startPending; },             J::NotKept);
    visit("startPendingRow",       [](auto &s) -> auto & { return s.startPendingRow; },          J::NotKept);
    visit("live.on",               [](auto &s) -> auto & { return s.live.on; },                  J::KeptApart);
    visit("live.port",             [](auto &s) -> auto & { return s.live.port; },                J::KeptApart);
    visit("live.padKey",           [](auto &s) -> auto & { return s.live.padKey; },              J::KeptApart);
    // clang-format on
}

} // namespace core
