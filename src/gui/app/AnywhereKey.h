#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A key that acts wherever the program has the keyboard, in a dialog, a message box, a list that
// is open or a secondary window too: F1 opens the help, F9 takes a finish time for the scratch
// pad. A filter on the application sees the key before the widget that has the focus does, and
// before any dialog's own handling of it. A key held down acts once.
class AnywhereKey : public QObject
{
    Q_OBJECT

public:
    // act is told the widget the key was pressed on.
    AnywhereKey(Qt::Key key, std::function<void(QWidget *where)> act, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Key m_key;
    std::function<void(QWidget *)> m_act;
};
