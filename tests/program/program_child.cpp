// The program started on a folder, for the test of copies started side by side: it prints each
// message it shows, then "running" once its start-up went through and runs until it is killed,
// or "ended" when the start-up could not go on.

#include "engine/core/Prompter.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"

#include <QApplication>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

// Answers every question with its first button and says what it was asked.
class TellingPrompter : public core::Prompter
{
public:
    QChar msgDialog(const QString &caption, const QString &, const QString &message, const QString &buttons) override
    {
        say(QStringLiteral("message ") + caption + u'|' + message);
        return buttons.isEmpty() ? QChar(u' ') : buttons.front().toUpper();
    }
    bool inputDialog(const QString &, const QString &, const QString &, QString &) override { return false; }
    void notice(const QString &text) override { say(QStringLiteral("notice ") + text); }
    QString openFile(const core::FileDialogRequest &) override { return {}; }
    QString saveFile(const core::FileDialogRequest &) override { return {}; }
    bool printText(const core::PrintRequest &) override { return false; }
    QString clipboardText() override { return {}; }
    void setClipboardText(const QString &) override {}
    void openLocation(const QString &) override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: program_child PROGRAM-FOLDER\n");
        return 2;
    }
    TellingPrompter prompter;
    const std::unique_ptr<TDezi5Frm> window = createProgram(QString::fromLocal8Bit(argv[1]), &prompter);
    if (!window->startedUp()) {
        say(QStringLiteral("ended"));
        return 1;
    }
    say(QStringLiteral("running"));
    return QApplication::exec();
}
