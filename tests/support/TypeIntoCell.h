#pragma once

#include "gui/ui/GridModel.h"
#include "gui/ui/GridView.h"

#include <QLineEdit>
#include <QTest>

// Types a text over a cell of the view as the operator does: the cell's editor opens, its text is
// replaced key by key and Enter leaves it.
inline void typeIntoCell(GridView *view, int column, int gridRow, const QString &text)
{
    const QModelIndex cell = view->gridModel()->indexOfCell(column, gridRow);
    view->setCurrentIndex(cell);
    view->edit(cell);
    QLineEdit *editor = nullptr;
    for (QLineEdit *open : view->viewport()->findChildren<QLineEdit *>())
        if (open->isVisible())
            editor = open;
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!view->isEditing());
}
