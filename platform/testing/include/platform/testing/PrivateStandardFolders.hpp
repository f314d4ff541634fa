#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

namespace platform::testing {

// Points the data, settings and caches folders at a folder of this process's own, so that the application's
// shared store, user defaults and caches belong to one test process alone (ctest runs each test in a process of
// its own). Call before anything has used them, for example from a BeforeGuiApplication hook; later calls change
// nothing. The folder goes when the process ends.
inline void usePrivateStandardFolders()
{
    static QTemporaryDir home;
    static const bool set = [] {
        for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" }) {
            qputenv(variable, (home.path() + QLatin1Char('/') + QLatin1String(variable)).toUtf8());
        }
        return true;
    }();
    static_cast<void>(set);
}

} // namespace platform::testing
