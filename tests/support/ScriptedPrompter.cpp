/*
 * Scripts a test's answers to dialogs. Each answer call appends an answer of one kind to a queue.
 * Each dialog method first logs what it was asked, then take pops the front answer only when its
 * kind matches. On a mismatch take fails the running test and the dialog returns its cancel-like
 * result, so answers are used strictly in the order they were scripted.
 */
#include "ScriptedPrompter.h"

#include <QTest>

void ScriptedPrompter::answerMsgDialog(QChar letter)
{
    m_script.push_back({Kind::Message, letter, false, {}});
}

void ScriptedPrompter::answerInput(bool ok, const QString &value)
{
    m_script.push_back({Kind::Input, {}, ok, value});
}

void ScriptedPrompter::answerOpenFile(const QString &path)
{
    m_script.push_back({Kind::OpenFile, {}, false, path});
}

void ScriptedPrompter::answerSaveFile(const QString &path)
{
    m_script.push_back({Kind::SaveFile, {}, false, path});
}

void ScriptedPrompter::answerPrint(bool printed)
{
    m_script.push_back({Kind::Print, {}, printed, {}});
}

bool ScriptedPrompter::take(Kind kind, const QString &question, Answer &answer)
{
    // A front answer of the wrong kind is not skipped: it stays queued, so allAnswered() stays
    // false.
    if (m_script.empty() || m_script.front().kind != kind) {
        const QByteArray text = QStringLiteral("unexpected question: %1").arg(question).toUtf8();
        QTest::qFail(text.constData(), __FILE__, __LINE__);
        return false;
    }
    answer = m_script.front();
    m_script.pop_front();
    return true;
}

QChar ScriptedPrompter::msgDialog(const QString &caption, const QString &kind, const QString &message,
                                  const QString &buttons)
{
    m_messages.append({caption, kind, message, buttons});
    const QStringList captions = core::buttonCaptions(buttons);
    if (captions.size() == 1)
        return core::buttonLetter(captions.front());
    Answer answer;
    // When take fails, the box answers with a space instead of a letter.
    return take(Kind::Message, caption + QStringLiteral(": ") + message, answer) ? answer.letter : QChar(u' ');
}

bool ScriptedPrompter::inputDialog(const QString &caption, const QString &kind, const QString &prompt, QString &value)
{
    // Logged with "OK Cancel" as its buttons, so input boxes appear in messageTexts() beside the
    // message boxes.
    m_messages.append({caption, kind, prompt, QStringLiteral("OK Cancel")});
    Answer answer;
    // A scripted cancel (ok false) leaves value as the caller had it.
    if (!take(Kind::Input, caption + QStringLiteral(": ") + prompt, answer) || !answer.ok)
        return false;
    value = answer.text;
    return true;
}

void ScriptedPrompter::notice(const QString &text)
{
    m_notices.append(text);
}

QString ScriptedPrompter::openFile(const core::FileDialogRequest &request)
{
    m_fileRequests.append(request);
    Answer answer;
    return take(Kind::OpenFile, request.title, answer) ? answer.text : QString();
}

QString ScriptedPrompter::saveFile(const core::FileDialogRequest &request)
{
    m_fileRequests.append(request);
    Answer answer;
    return take(Kind::SaveFile, request.title, answer) ? answer.text : QString();
}

bool ScriptedPrompter::printText(const core::PrintRequest &request)
{
    m_printRequests.append(request);
    Answer answer;
    // Reports printed only when a Print answer was queued and it said true.
    return take(Kind::Print, QStringLiteral("print"), answer) && answer.ok;
}
