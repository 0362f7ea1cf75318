#pragma once

// The start-up benchmark's two processes end the same way: as soon as their window has been
// painted for the first time, at once and without tearing the windows down, so that only the
// start-up is measured; a window never painted ends the process with code 4.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

class EndAfterFirstPaint : public QObject
{
public:
    // Shows the window, watching for its first paint.
    void show(QWidget *window)
    {
        window->installEventFilter(this);
        window->show();
        QTimer::singleShot(10000, [] { std::_Exit(4); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                std::_Exit(EXIT_SUCCESS);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};
