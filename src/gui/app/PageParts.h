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
// A cell typed into and left: an "Edit" of the participant on its row (or, for a table of
// courses or the scratch pad, of the name in its row) in the event history.
void recordCellEdit(event::Session &session, const GridView *view, int column, int row);
// Texts typed into the view's cells are checked before they are taken: a participant's Start and
// Finish take times of day, a course's length, controls and climb numbers; a refusal is told.
void checkTypedCells(event::Session &session, GridView *view);
// The views follow the session: each is shown anew when a change touched its table.
void followChanges(event::Session &session, QWidget *page, const QList<GridView *> &views);
