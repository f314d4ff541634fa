#pragma once

#include <AppSettings/AppSettings.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QTemporaryDir>

#include <memory>

namespace settings_screens_testing {

// Application settings over a private defaults file.
struct SandboxedSettings {
    QTemporaryDir folder;
    platform::settings::UserDefaults defaults { folder.filePath("settings.ini") };
    app_settings::AppSettings settings { defaults, QString("3.2") };
};

} // namespace settings_screens_testing
