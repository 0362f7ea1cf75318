/*
 * Defines the open dialog's filter list and the program caption, puts names into the sorted
 * pick-lists, and rebuilds the tab captions from the event's counters.
 */
#include "ScreenState.h"

#include <algorithm>

namespace core {

const QStringList OpenDialogState::filters = {QStringLiteral("Comma delimited text (*.CSV)"),
                                              QStringLiteral("Tabbed Text file (*.TXT)"),
                                              QStringLiteral("Excel Spreadsheet (*.XLS)"),
                                              QStringLiteral("Backup files (*.BAK)"),
                                              QStringLiteral("Event Setup files (*.SET)"),
                                              QStringLiteral("Eventor entry list (*.XML)"),
                                              QStringLiteral("All files (*.*)")};

const QString ScreenState::programCaption = QStringLiteral("Quillfen - Event Control");

void PickLists::insertSorted(QStringList &list, const QString &name)
{
    // upper_bound with a case-insensitive compare places a name after every equal one, so "smith"
    // goes after an existing "Smith".
    const auto place = std::upper_bound(list.begin(), list.end(), name, [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    list.insert(place, name);
}

namespace {

QString pageCaption(const char *page, int registered, int inTable)
{
    // "Started 40(12)": the registered count, then the count in brackets.
    return QStringLiteral("%1 %2(%3)").arg(QLatin1String(page)).arg(registered).arg(inTable);
}

} // namespace

void PageCaptions::afterEntrantAdded(const Counters &c)
{
    entered = pageCaption("Entered", c.registered, c.enteredRows);
}

void PageCaptions::afterStart(const Counters &c)
{
    entered = pageCaption("Entered", c.registered, c.enteredRows);
    started = pageCaption("Started", c.registered, c.started);
}

void PageCaptions::afterConfirm(const Counters &c)
{
    // The Started tab then counts c.started less c.finished: 40 registered, 30 started and 12
    // finished gives "Started 40(18)".
    started = pageCaption("Started", c.registered, c.started - c.finished);
    finished = pageCaption("Finished", c.registered, c.finished);
}

} // namespace core
