#pragma once

#include <QList>

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>
#include <QString>

class GridView;
namespace core {
class Grid;
}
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
// A participant table's view, its columns aligned by what they hold.
GridView *participantView(const core::Grid &grid, const QString &objectName, Qt::Alignment extraColumn);
// A page: its table, what stands below it, and its bottom panel of buttons.
void layOutPage(QWidget *page, QWidget *table, QLayout *bottomPanel, QWidget *belowTable = nullptr);
// A button of a page's panel, and an entry of a table's menu, each calling a handler of the window.
template<typename Window, typename Handler>
void addButton(QBoxLayout *panel, Window *window, const char *name, const char *caption, Handler handler)
{
    QPushButton *button = pageButton(QLatin1String(name), QLatin1String(caption));
    QObject::connect(button, &QPushButton::clicked, window, handler);
    panel->addWidget(button);
}
template<typename Window, typename Handler>
void addMenuEntry(TableMenu *menu, Window *window, const char *name, const char *caption, Handler handler)
{
    QObject::connect(menuEntry(menu, QLatin1String(name), QLatin1String(caption)), &QAction::triggered, window,
                     handler);
}
// The views follow the session: each is shown anew when a change touched its table.
void followChanges(event::Session &session, QWidget *page, const QList<GridView *> &views);
