#include "engine/event/ProgramDirectory.h"
#include "gui/app/CreateProgram.h"
#include "gui/app/TDezi5Frm.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt would abort with a message about platform plugins; say what to do. Only X11
// and Wayland desktops announce theirs in the environment; Windows and macOS always have one.
bool displayAvailable()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// The folder the program keeps its files in: beside itself where it may write there; installed in
// a system folder, the operator's data folder, given on the first start the sample configuration
// installed with the program.
QString programDirectory()
{
    const QString executableDir = QApplication::applicationDirPath();
    const event::ProgramDirectory directory = event::chooseProgramDirectory(
        executableDir, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
        QDir(executableDir).absoluteFilePath(QStringLiteral(QUILLFEN_SAMPLE_FROM_BINDIR)));
    for (const QString &problem : directory.problems)
        qWarning("%s", qUtf8Printable(problem));
    return directory.path;
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "Quillfen Event Control is a desktop program and needs a display.\n"
                     "On a machine without one, run it under a virtual display:\n"
                     "    xvfb-run -a -s \"-screen 0 1280x800x24\" %s\n",
                     argv[0]);
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    // With no organisation name the data folder is plainly "Quillfen": ~/.local/share/Quillfen, or
    // AppData/Roaming/Quillfen on Windows.
    QApplication::setApplicationName(QStringLiteral("Quillfen"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLFEN_VERSION));
    // Ties the windows to the menu entry, for desktops that group windows by it.
    QApplication::setDesktopFileName(QStringLiteral("quillfen"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quillfen-256.png")));

    const std::unique_ptr<TDezi5Frm> window = createProgram(programDirectory());
    if (!window->startedUp())
        return EXIT_FAILURE;
    window->show();
    return QApplication::exec();
}
