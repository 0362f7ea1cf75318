// A bare Qt window started the way startup_program starts the program, for bench_startup: a
// QApplication and a plain QMainWindow, shown; the process ends as soon as the window has been
// painted for the first time. Not a benchmark on its own.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Ends the process from a zero timer after the watched window's first paint, as startup_program
// does.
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
    QApplication::setApplicationName(QStringLiteral("Quillfen"));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    EndAfterFirstPaint ender;
    window.installEventFilter(&ender);
    window.show();
    QTimer::singleShot(10000, [] { std::_Exit(4); }); // never painted
    return QApplication::exec();
}
