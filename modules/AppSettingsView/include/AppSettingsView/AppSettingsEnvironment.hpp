#pragma once

#include <platform/ui/ViewController.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app_settings {
class AppSettings;
}

namespace project_settings {
class CameraDevices;
}

namespace app_settings_view {

// What the application settings screens read of the system; tests give their own.
struct AppSettingsEnvironment {
    app_settings::AppSettings* settings = nullptr;
    project_settings::CameraDevices* cameras = nullptr;
    bool isHEVCExportAvailable = false;
    bool canWriteHEIC = false;
    // The application's version and build, as the build system stamps them.
    std::optional<QString> version;
    std::optional<QString> build;
    // The what's-new book; none when it cannot be loaded.
    std::function<std::shared_ptr<platform::ui::ViewController>()> whatsNew;

    // The application's settings, the cameras found, the encoders present and the shipped book.
    [[nodiscard]] static AppSettingsEnvironment standard();
};

} // namespace app_settings_view
