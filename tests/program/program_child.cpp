// The program started on a folder, for the test of copies started side by side: it prints each
// message it shows, then "running" once its start-up went through and runs until it is killed,
// or "ended" when the start-up could not go on.

#include "TellingPrompter.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"

#include <QApplication>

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
    return QApplication::exec();
}
