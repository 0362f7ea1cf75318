#include "app/CreateProgram.h"
#include "app/TDezi5Frm.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a message about platform plugins; say what to do.
bool displayAvailable()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fputs("Quillfen Event Control is a desktop program and needs a display.\n"
                   "On a machine without one, run it under a virtual display:\n"
                   "    xvfb-run -a -s \"-screen 0 1280x800x24\" build/quillfen\n",
                   stderr);
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillfen"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLFEN_VERSION));

    const std::unique_ptr<TDezi5Frm> window = createProgram(QApplication::applicationDirPath());
    if (!window->startedUp())
        return EXIT_FAILURE;
    window->show();
    return QApplication::exec();
}
