#pragma once

#include <QObject>

#include <functional>

// F1 anywhere in the program, in a dialog or a secondary window too, opens the help: a filter on
// the application sees the key before the widget that has the focus does.
class HelpKey : public QObject
{
    Q_OBJECT

public:
    HelpKey(std::function<void()> openHelp, QObject *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_openHelp;
};
