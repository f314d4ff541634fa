#include "MetalGlobals/ResourceBundle.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <mutex>

// Outside any namespace, as Qt's resource initialisation requires.
static void initialiseMetalGlobalsResources()
{
    Q_INIT_RESOURCE(MetalGlobalsBundle);
}

namespace metal_globals {

BundleSearchFolders BundleSearchFolders::standard()
{
    BundleSearchFolders folders;
    const QString executableFolder = QCoreApplication::applicationDirPath();
    const QString installedResources = QDir(executableFolder).absoluteFilePath(QStringLiteral("../share/plumo3"));
    if (QFileInfo(installedResources).isDir()) {
        folders.mainResourceFolder = QDir::cleanPath(installedResources);
    }
    folders.moduleResourceFolder = QStringLiteral(":");
    if (!executableFolder.isEmpty()) {
        folders.mainFolder = executableFolder;
    }
    return folders;
}

QString bundleName(const QString& moduleName)
{
    return QStringLiteral("Libraries_") + moduleName + QStringLiteral(".bundle");
}

std::optional<QString> locateBundle(const QString& moduleName, const BundleSearchFolders& folders)
{
    for (const auto& folder : { folders.mainResourceFolder, folders.moduleResourceFolder, folders.mainFolder }) {
        if (!folder) {
            continue;
        }
        const QString candidate = *folder + QLatin1Char('/') + bundleName(moduleName);
        if (QFileInfo(candidate).isDir()) {
            return candidate;
        }
    }
    return std::nullopt;
}

QString moduleBundlePath(const QString& moduleName)
{
    const auto path = locateBundle(moduleName, BundleSearchFolders::standard());
    if (!path) {
        qFatal("unable to find bundle named Libraries_%s", qPrintable(moduleName));
    }
    return *path;
}

const QString& metalGlobalsBundlePath()
{
    static std::once_flag once;
    static QString path;
    std::call_once(once, [] {
        initialiseMetalGlobalsResources();
        path = moduleBundlePath(QStringLiteral("MetalGlobals"));
    });
    return path;
}

} // namespace metal_globals
