#pragma once

#include <QDialog>

class QLineEdit;

// A modal input box in the look of MsgDialog: a prompt whose ";" are line breaks, an edit box
// holding the value (trailing blanks removed), "OK" and "Cancel"; Enter presses "OK".
class InputDialog : public QDialog
{
    Q_OBJECT

public:
    InputDialog(const QString &caption, const QString &kind, const QString &prompt, const QString &value,
                QWidget *parent = nullptr);

    QLineEdit *edit() const { return m_edit; }

    // On "OK" returns true with the edited text in value; otherwise false with value unchanged.
    static bool ask(QWidget *parent, const QString &caption, const QString &kind, const QString &prompt,
                    QString &value);

private:
    QLineEdit *m_edit = nullptr;
};
