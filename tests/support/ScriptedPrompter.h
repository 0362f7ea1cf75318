#pragma once

#include "engine/core/Prompter.h"

#include <QList>
#include <QString>

#include <deque>

// A Prompter for tests: it answers from a queue of scripted answers, records every box shown,
// and fails the running test on a question it was not told to expect. A message box with a
// single button asks nothing and is answered with that button.
class ScriptedPrompter : public core::Prompter
{
public:
    struct Message
    {
        QString caption;
        QString kind;
        QString message;
        QString buttons;

        // The message as one line: caption, kind, text and buttons joined by "|".
        QString text() const { return caption + u'|' + kind + u'|' + message + u'|' + buttons; }
    };

    void answerMsgDialog(QChar letter);
    void answerInput(bool ok, const QString &value = {});
    void answerOpenFile(const QString &path);
    void answerSaveFile(const QString &path);
    void answerPrint(bool printed);

    const QList<Message> &messages() const { return m_messages; }
    // Every message shown so far, each as its text().
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const Message &m : m_messages)
            texts << m.text();
        return texts;
    }
    const QStringList &notices() const { return m_notices; }
    const QList<core::FileDialogRequest> &fileRequests() const { return m_fileRequests; }
    const QList<core::PrintRequest> &printRequests() const { return m_printRequests; }
    // Every scripted answer was taken.
    bool allAnswered() const { return m_script.empty(); }

    QChar msgDialog(const QString &caption, const QString &kind, const QString &message,
                    const QString &buttons) override;
    bool inputDialog(const QString &caption, const QString &kind, const QString &prompt, QString &value) override;
    void notice(const QString &text) override;
    QString openFile(const core::FileDialogRequest &request) override;
    QString saveFile(const core::FileDialogRequest &request) override;
    bool printText(const core::PrintRequest &request) override;
    QString clipboardText() override { return m_clipboard; }
    void setClipboardText(const QString &text) override { m_clipboard = text; }
    void openLocation(const QString &path) override { m_openedLocations.append(path); }
    // Every folder or file the operator chose to open.
    const QStringList &openedLocations() const { return m_openedLocations; }

private:
    enum class Kind { Message, Input, OpenFile, SaveFile, Print };
    struct Answer
    {
        Kind kind;
        QChar letter;
        bool ok = false;
        QString text;
    };

    // The next answer, which must be of the kind asked; fails the test otherwise.
    bool take(Kind kind, const QString &question, Answer &answer);

    std::deque<Answer> m_script;
    QList<Message> m_messages;
    QStringList m_notices;
    QList<core::FileDialogRequest> m_fileRequests;
    QList<core::PrintRequest> m_printRequests;
    QString m_clipboard;
    QStringList m_openedLocations;
};
