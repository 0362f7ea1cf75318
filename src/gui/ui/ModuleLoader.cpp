#include "ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Where the package installs the module beside the program; and, for a program, test or benchmark
// run from the build tree itself, where it was built.
QStringList modulePlaces(const char *moduleName)
{
    const QString fileName = QLatin1String(moduleName) + QStringLiteral(QUILLFEN_MODULE_SUFFIX);
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList places{QDir(programDir).filePath(QStringLiteral(QUILLFEN_MODULE_DIR_FROM_BINDIR "/") + fileName)};
    const QString buildTree = QFileInfo(QStringLiteral(QUILLFEN_BUILD_TREE)).canonicalFilePath();
    if (!buildTree.isEmpty() && (programDir == buildTree || programDir.startsWith(buildTree + u'/')))
        places << QStringLiteral(QUILLFEN_MODULE_DIR_IN_BUILD_TREE "/") + fileName;
    return places;
}

} // namespace

QFunctionPointer moduleFunction(const char *moduleName, const char *functionName, QString &error)
{
    const QStringList places = modulePlaces(moduleName);
    for (const QString &path : places) {
        if (!QFileInfo::exists(path))
            continue;
        // The library stays loaded after this object has gone: the module's code runs from it.
        QLibrary library(path);
        const QFunctionPointer function = library.resolve(functionName);
        if (!function)
            error = library.errorString();
        return function;
    }
    error = QStringLiteral("It is not in %1").arg(QDir::toNativeSeparators(places.join(QStringLiteral(" or "))));
    return nullptr;
}
