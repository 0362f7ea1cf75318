#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// Clicks as the pointer does: the press and the release go to the window under the pointer, so
// that a list the press opens takes the release, as it does for the operator. QTest's clicks on a
// widget hand both straight to that widget, which no drop-down ever sees.
inline void pointerClick(QWidget *widget, QPoint at)
{
    QWindow *window = widget->window()->windowHandle();
    if (!window) {
        QTest::qFail("the widget is not on screen", __FILE__, __LINE__);
        return;
    }
    const QPoint inWindow = widget->mapTo(widget->window(), at);
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow);
}
