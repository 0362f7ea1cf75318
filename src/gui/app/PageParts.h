#pragma once

#include <QList>

#include <QString>

class GridView;
class QAction;
class QPushButton;
class QWidget;
class TableMenu;

// Parts the main window's pages share.
QPushButton *pageButton(const QString &objectName, const QString &caption);
// "System Time: 10:34:12", ticking.
QWidget *systemClock(const QString &objectName);
// "Find a Surname": typing moves the view to the first row whose surname begins so.
QWidget *surnameFinder(const QString &objectName, GridView *view);
QAction *menuEntry(TableMenu *menu, const QString &objectName, const QString &caption);
namespace event {
class Session;
}
// A text typed into a cell of one of the event's tables (by its slot) and left: checked first (a
// participant's Start and Finish take times of day, a course's length, controls and climb
// numbers; a refusal is told), then a command of its own, an "Edit" of the participant on its row
// (or, for a table of courses or the scratch pad, of the name in its row).
void typeIntoCell(event::Session &session, int slot, int column, int row, const QString &text);
// The view's typed cells go to typeIntoCell.
void takeTypedCells(event::Session &session, GridView *view, int slot);
// The views follow the session: each is shown anew when a change touched its table.
void followChanges(event::Session &session, QWidget *page, const QList<GridView *> &views);
