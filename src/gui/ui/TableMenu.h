#pragma once

#include <QMenu>

class QAbstractItemView;
class QVBoxLayout;
class QHBoxLayout;

// The pop-up menu of a table: its entries in one or more columns beside an optional side bar.
// An entry is a QAction the menu shows and closes after; the actions stay the view's, so they
// work (and are found by name) whether or not the menu is open.
class TableMenu : public QMenu
{
    Q_OBJECT

public:
    // Opens on a right click in the view. An empty side bar text gives no side bar.
    TableMenu(QAbstractItemView *view, const QString &sideBar);

    void addEntry(QAction *action);
    void addDivider();
    // The entries that follow go into a new column on the right.
    void startColumn();

private:
    QHBoxLayout *m_columns;
    QVBoxLayout *m_column = nullptr;
};
