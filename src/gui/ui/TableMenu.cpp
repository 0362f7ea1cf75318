/*
 * Builds a table's context menu as one embedded panel rather than ordinary menu items. A single
 * QWidgetAction holds a widget with an optional side bar and a row of column layouts. The
 * constructor opens the first column and pops the menu up on a right click in the view. addEntry
 * and addDivider append to the current column; startColumn closes it with a stretch and opens the
 * next.
 */
#include "TableMenu.h"

#include "MenuSideBar.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

TableMenu::TableMenu(QAbstractItemView *view, const QString &sideBar) : QMenu(view), m_columns(new QHBoxLayout)
{
    setObjectName(view->objectName() + QStringLiteral("Menu"));
    auto *panel = new QWidget(this);
    // One sheet for all the entries, read once rather than once an entry.
    panel->setStyleSheet(QStringLiteral("QToolButton { padding: 3px 12px; }"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!sideBar.isEmpty())
        layout->addWidget(new MenuSideBar(sideBar, panel));
    m_columns->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(m_columns);
    auto *holder = new QWidgetAction(this);
    holder->setDefaultWidget(panel);
    addAction(holder);
    startColumn();

    // With CustomContextMenu the view emits a position in its viewport, which is mapped to the
    // screen here.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint &at) { popup(view->viewport()->mapToGlobal(at)); });
}

void TableMenu::addEntry(QAction *action)
{
    auto *entry = new QToolButton;
    entry->setDefaultAction(action);
    entry->setAutoRaise(true);
    entry->setToolButtonStyle(Qt::ToolButtonTextOnly);
    entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_column->addWidget(entry);
    // Entries are tool buttons inside the panel, not menu items, so the menu must be hidden by
    // hand once an action runs.
    connect(action, &QAction::triggered, this, &QWidget::hide);
}

void TableMenu::addDivider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_column->addWidget(line);
}

void TableMenu::startColumn()
{
    // The stretch pushes the finished column's entries to the top when a neighbouring column is
    // taller.
    if (m_column)
        m_column->addStretch(1);
    m_column = new QVBoxLayout;
    m_column->setSpacing(0);
    m_columns->addLayout(m_column);
}
