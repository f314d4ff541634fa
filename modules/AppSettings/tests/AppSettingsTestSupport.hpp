#pragma once

#include <AppSettings/AppSettings.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QTemporaryDir>

#include <memory>

namespace app_settings::testing {

// A private defaults file; each start() reads it like a new launch of the application.
class SettingsFixture {
public:
    SettingsFixture()
        : defaults_(std::make_unique<platform::settings::UserDefaults>(folder_.filePath("settings.ini")))
    {
    }

    platform::settings::UserDefaults& defaults() { return *defaults_; }

    std::unique_ptr<AppSettings> start(std::optional<QString> bundleVersion = QString("2.5"))
    {
        return std::make_unique<AppSettings>(*defaults_, std::move(bundleVersion));
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<platform::settings::UserDefaults> defaults_;
};

} // namespace app_settings::testing
