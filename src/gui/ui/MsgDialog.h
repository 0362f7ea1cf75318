#pragma once

#include <QChar>
#include <QDialog>

class QPushButton;

// The program's message box: a caption, an icon of its kind, a message whose ";" are line
// breaks, and a row of buttons from a space-separated list of captions. exec() returns the
// letter of the button pressed (see buttonLetter), or a blank when closed without a button.
class MsgDialog : public QDialog
{
    Q_OBJECT

public:
    MsgDialog(const QString &caption, const QString &kind, const QString &message, const QString &buttons,
              QWidget *parent = nullptr);

    QChar answer() const { return m_answer; }
    QList<QPushButton *> buttons() const { return m_buttons; }

    // Shows the box modally and returns its answer.
    static QChar ask(QWidget *parent, const QString &caption, const QString &kind, const QString &message,
                     const QString &buttons);

private:
    QChar m_answer = u' ';
    QList<QPushButton *> m_buttons;
};
