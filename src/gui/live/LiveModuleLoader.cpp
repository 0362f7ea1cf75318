#include "LiveModuleLoader.h"

#include "LiveService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

QStringList modulePlaces()
{
    return {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(QUILLFEN_LIVE_MODULE_FROM_BINDIR)),
            QStringLiteral(QUILLFEN_LIVE_MODULE_IN_BUILD_TREE)};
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
