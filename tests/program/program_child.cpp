// The program started on a folder, for the tests that run it in child processes: it prints each
// message it shows, then "running" once its start-up went through, or "ended" when the start-up
// could not go on. Running, it makes the commands given on its standard input in its window (see
// WindowCommands.h) until it is killed or its input ends.

#include "WindowCommands.h"
#include "engine/core/Prompter.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"

#include <QApplication>

#include <cstdio>

namespace {

// Answers every question with its first button ("Recover" for a journal left behind) and says
// what it was asked.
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
        sayLine(QStringLiteral("ended"));
        return 1;
    }
    sayLine(QStringLiteral("running"));
    WindowCommands commands(*window);
    return QApplication::exec();
}
