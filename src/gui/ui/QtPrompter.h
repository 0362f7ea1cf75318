/*
 * Declares the Prompter the running program uses: each prompt from the engine becomes a Qt dialog,
 * a clipboard access or a desktop open.
 */
#pragma once

#include "engine/core/Prompter.h"

class QWidget;

// The Prompter of the running program: real modal dialogs over the given window.
class QtPrompter : public core::Prompter
{
public:
    explicit QtPrompter(QWidget *parent = nullptr) : m_parent(parent) {}

    QChar msgDialog(const QString &caption, const QString &kind, const QString &message,
                    const QString &buttons) override;
    bool inputDialog(const QString &caption, const QString &kind, const QString &prompt, QString &value) override;
    void notice(const QString &text) override;
    QString openFile(const core::FileDialogRequest &request) override;
    QString saveFile(const core::FileDialogRequest &request) override;
    bool printText(const core::PrintRequest &request) override;
    QString clipboardText() override;
    void setClipboardText(const QString &text) override;
    void openLocation(const QString &path) override;

private:
    // The window the dialogs open over. It may be null, which is the constructor's default, and
    // the prompter never deletes it.
    QWidget *m_parent;
};
