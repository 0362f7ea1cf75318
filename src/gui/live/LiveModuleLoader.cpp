#include "LiveModuleLoader.h"

#include "LiveService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

// Where the module is installed beside the program; and, for a program, test or benchmark run from
// the build tree itself, where it was built. An installed program never loads code from the
// folder it was built in, which may since belong to anyone.
QStringList modulePlaces()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    QStringList places{QDir(programDir).filePath(QStringLiteral(QUILLFEN_LIVE_MODULE_FROM_BINDIR))};
    const QString buildTree = QFileInfo(QStringLiteral(QUILLFEN_BUILD_TREE)).canonicalFilePath();
    if (!buildTree.isEmpty() && (programDir == buildTree || programDir.startsWith(buildTree + u'/')))
        places << QStringLiteral(QUILLFEN_LIVE_MODULE_IN_BUILD_TREE);
    return places;
}

} // namespace

const LiveModule *liveModule(QString &error)
{
    static const LiveModule *loaded = nullptr;
    if (loaded)
        return loaded;
    const QStringList places = modulePlaces();
    for (const QString &path : places) {
        if (!QFileInfo::exists(path))
            continue;
        // The library stays loaded after this object has gone: the server's code runs from it.
        QLibrary library(path);
        const auto entry = reinterpret_cast<LiveModuleEntry>(library.resolve(liveModuleEntry));
        if (!entry) {
            error = library.errorString();
            return nullptr;
        }
        loaded = entry();
        return loaded;
    }
    error = QStringLiteral("It is not in %1").arg(QDir::toNativeSeparators(places.join(QStringLiteral(" or "))));
    return nullptr;
}
