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

// A key as the keyboard brings it: to the window of the widget, which hands it on to the widget
// with the focus, here the one given. QTest's keys on a widget skip the window, and so anything
// that watches keys there.
inline void keyboardKey(QWidget *widget, Qt::Key key)
{
    widget->activateWindow();
    widget->setFocus();
    QWindow *window = widget->window()->windowHandle();
    if (!window) {
        QTest::qFail("the widget is not on screen", __FILE__, __LINE__);
        return;
    }
    QTest::keyClick(window, key);
}
