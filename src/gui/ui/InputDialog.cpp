/*
 * Builds the modal input box: a prompt and an edit field, beside an icon when the kind has one,
 * with OK and Cancel below, in the shared DialogLook once start-up has styled it. ask() runs the
 * box on the stack and copies the edited text back only when it is accepted, so a cancelled box
 * leaves the caller's value as it was.
 */
#include "InputDialog.h"

#include "DialogLook.h"
#include "engine/core/TextHelpers.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

InputDialog::InputDialog(const QString &caption, const QString &kind, const QString &prompt, const QString &value,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("InputDialog"));
    setWindowTitle(caption);
    setModal(true);
    // Applied while the box is built, so the beep sounds as ask creates it, just before exec shows
    // it.
    DialogLook::apply(this);

    auto *text = new QLabel(DialogLook::messageLines(prompt), this);
    text->setObjectName(QStringLiteral("Prompt"));
    // Plain text, so a prompt holding angle brackets or tags is shown as written and not read as
    // rich text.
    text->setTextFormat(Qt::PlainText);
    m_edit = new QLineEdit(core::withoutTrailingBlanks(value), this);
    m_edit->setObjectName(QStringLiteral("Value"));

    auto *fields = new QVBoxLayout;
    fields->addWidget(text);
    fields->addWidget(m_edit);
    auto *body = new QHBoxLayout;
    // No icon for a kind other than "!", "?" or "I"; the fields then take the whole width.
    if (QLabel *icon = DialogLook::iconLabel(kind, this))
        body->addWidget(icon);
    // Stretch 1 gives the fields any spare width, so the icon keeps its own size.
    body->addLayout(fields, 1);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::returnPressed, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // Focus starts in the edit box, so the operator can type at once and press Enter to accept.
    m_edit->setFocus();
}

bool InputDialog::ask(QWidget *parent, const QString &caption, const QString &kind, const QString &prompt,
                      QString &value)
{
    InputDialog dialog(caption, kind, prompt, value, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Read before the dialog goes out of scope and its edit box is destroyed with it.
    value = dialog.edit()->text();
    return true;
}
