#pragma once

#include "engine/core/Prompter.h"

#include <QString>

#include <cstdio>

// For a child process running the program: one line on standard output, at once.
inline void sayLine(const QString &line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// Answers every question with its first button ("Recover" for a journal left behind) and says
// what it was asked, a line each.
class TellingPrompter : public core::Prompter
{
public:
    QChar msgDialog(const QString &caption, const QString &, const QString &message, const QString &buttons) override
    {
        sayLine(QStringLiteral("message ") + caption + u'|' + message);
        return buttons.isEmpty() ? QChar(u' ') : buttons.front().toUpper();
    }
    bool inputDialog(const QString &, const QString &, const QString &, QString &) override { return false; }
    void notice(const QString &text) override { sayLine(QStringLiteral("notice ") + text); }
    QString openFile(const core::FileDialogRequest &) override { return {}; }
    QString saveFile(const core::FileDialogRequest &) override { return {}; }
    bool printText(const core::PrintRequest &) override { return false; }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}
    void openLocation(const QString &) override {}
};
