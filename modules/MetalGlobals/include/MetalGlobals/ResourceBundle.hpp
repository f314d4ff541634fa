#pragma once

#include <QString>

#include <optional>

namespace metal_globals {

// Where a module's resource bundle "Libraries_<Module>.bundle" may lie, in the order they are tried:
// the installed application's resource folder (<prefix>/share/plumo3 beside <prefix>/bin), the resources built
// into the module's code (the Qt resource root), and the executable's own folder (the build tree).
struct BundleSearchFolders {
    std::optional<QString> mainResourceFolder;
    std::optional<QString> moduleResourceFolder;
    std::optional<QString> mainFolder;

    // The folders of this process; the main resource folder only when it exists.
    static BundleSearchFolders standard();
};

QString bundleName(const QString& moduleName);

// The first candidate folder that holds the module's bundle, as the bundle's path.
std::optional<QString> locateBundle(const QString& moduleName, const BundleSearchFolders& folders);

// The module's bundle, located once per process; stops the program with
// "unable to find bundle named Libraries_<Module>" when there is none.
QString moduleBundlePath(const QString& moduleName);

// The bundle of this module: "Libraries_MetalGlobals.bundle", which holds the shader library.
const QString& metalGlobalsBundlePath();

} // namespace metal_globals
