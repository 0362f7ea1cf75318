/*
 * Builds the program's modal message box and reports which button closed it. The constructor puts
 * an optional icon beside the selectable message text, then a centred row of buttons; clicking a
 * button stores that button's letter and accepts. ask() runs the dialog and returns the letter,
 * which stays the initial blank when the box is closed without a button.
 */
#include "MsgDialog.h"

#include "DialogLook.h"
#include "engine/core/Prompter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MsgDialog::MsgDialog(const QString &caption, const QString &kind, const QString &message, const QString &buttons,
                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("MsgDialog"));
    setWindowTitle(caption);
    setModal(true);
    DialogLook::apply(this);

    auto *text = new QLabel(DialogLook::messageLines(message), this);
    text->setObjectName(QStringLiteral("Message"));
    // Plain text, so any markup in a message shows as written.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *body = new QHBoxLayout;
    if (QLabel *icon = DialogLook::iconLabel(kind, this))
        body->addWidget(icon);
    body->addWidget(text, 1);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (const QString &captionText : core::buttonCaptions(buttons)) {
        // Underscores show as spaces on the button, but the letter comes from the caption as
        // given.
        auto *button = new QPushButton(QString(captionText).replace(u'_', u' '), this);
        const QChar letter = core::buttonLetter(captionText);
        connect(button, &QPushButton::clicked, this, [this, letter] {
            m_answer = letter;
            accept();
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    if (!m_buttons.isEmpty()) {
        // value() falls back to the first button when defaultButton's index is out of range, say
        // index 5 with three buttons.
        QPushButton *pressedByEnter = m_buttons.value(core::defaultButton(buttons), m_buttons.front());
        pressedByEnter->setDefault(true);
        pressedByEnter->setFocus();
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(row);
}

QChar MsgDialog::ask(QWidget *parent, const QString &caption, const QString &kind, const QString &message,
                     const QString &buttons)
{
    MsgDialog dialog(caption, kind, message, buttons, parent);
    dialog.exec();
    return dialog.answer();
}
