// A bare Qt window started the way startup_program starts the program, for bench_startup: a
// QApplication and a plain QMainWindow, shown; the process ends as soon as the window has been
// painted for the first time. With --with-text among its arguments the window shows one line of
// text. Not a benchmark on its own.

#include "EndAfterFirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    if (QApplication::arguments().contains(QStringLiteral("--with-text")))
        window.setCentralWidget(new QLabel(QStringLiteral("Quillfen Event Control"), &window));
    EndAfterFirstPaint ender;
    ender.show(&window);
    return QApplication::exec();
}
