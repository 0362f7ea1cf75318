#pragma once

#include <QWidget>

#include <optional>

class QTextBrowser;

// The program's help, a document built into the program, shown at one of its sections. Esc
// closes it.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the window at the help's introduction, or at the section of that name. Asked for from
    // a modal dialog, the help is modal in its turn, so that it can be read and scrolled before
    // the dialog is answered.
    void showIntroduction();
    void showSection(const QString &section);

    // The section of the help that tells of the dialog or secondary window a widget belongs to;
    // nothing for a widget of the main window or a message over it (the page in front tells then).
    static std::optional<QString> sectionOfWindow(const QWidget *where);

    QTextBrowser *browser() const { return m_browser; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTextBrowser *m_browser;
};
