// The program's start-up for bench_startup: the main window created on the program directory given
// as the argument, as the program itself does it, and shown; the process ends as soon as the window
// has been painted for the first time. Not a benchmark on its own.

#include "EndAfterFirstPaint.h"
#include "engine/event/Session.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: startup_program <program directory>\n", stderr);
        return 2;
    }
    QApplication::setApplicationName(QStringLiteral("Quillfen"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLFEN_VERSION));

    const std::unique_ptr<TDezi5Frm> window = createProgram(QString::fromLocal8Bit(argv[1]));
    if (!window->startedUp())
        return 3;
    EndAfterFirstPaint ender;
    ender.show(window.get());
    return QApplication::exec();
}
