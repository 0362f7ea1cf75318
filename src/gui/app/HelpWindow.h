#pragma once

#include <QWidget>

class QTextBrowser;

// The program's help, a document built into the program, shown at one of its sections.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the window at a help context; context 1 is setting up the event.
    void showContext(int context);

    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
