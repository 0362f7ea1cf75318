#pragma once

#include <QWidget>

class QTextBrowser;

// The program's help, a document built into the program, shown at one of its sections.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the window at the help's introduction. Asked for from a modal dialog, the help is
    // modal in its turn, so that it can be read and scrolled before the dialog is answered.
    void showIntroduction();

    QTextBrowser *browser() const { return m_browser; }

private:
    QTextBrowser *m_browser;
};
