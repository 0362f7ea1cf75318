// The program's start-up for bench_startup: the main window created on the program directory given
// as the argument, as the program itself does it, and shown; the process ends as soon as the window
// has been painted for the first time. Not a benchmark on its own.

#include "app/CreateProgram.h"
#include "app/TDezi5Frm.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process from a zero timer after the watched window's first paint. It ends at once,
// without tearing the windows down: only the start-up is measured.
class EndAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, [] {
                std::fflush(stdout);
                std::_Exit(EXIT_SUCCESS);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_painted = false;
};

} // namespace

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
    window->installEventFilter(&ender);
    window->show();
    QTimer::singleShot(10000, [] { std::_Exit(4); }); // never painted
    return QApplication::exec();
}
