#include <AppSettingsView/AppSettingsEnvironment.hpp>

#include <AppSettings/AppSettings.hpp>
#include <AppSettings/ExportCapabilities.hpp>
#include <Common/ImageUtilitiesHEIC.hpp>
#include <ProjectSettings/CameraDevices.hpp>
#include <TutorialView/TutorialViewController.hpp>

namespace app_settings_view {

AppSettingsEnvironment AppSettingsEnvironment::standard()
{
    AppSettingsEnvironment environment;
    environment.settings = &app_settings::AppSettings::shared();
    environment.cameras = &project_settings::CameraDevices::shared();
    environment.isHEVCExportAvailable = app_settings::isHEVCExportPresetAvailable();
    environment.canWriteHEIC = common::Constants::isHEICWritingSupported();
    environment.version = QStringLiteral(PLUMO_SHORT_VERSION);
    environment.build = QStringLiteral(PLUMO_BUILD_VERSION);
    environment.whatsNew = []() -> std::shared_ptr<platform::ui::ViewController> {
        return tutorial_view::TutorialViewController::whatsNew();
    };
    return environment;
}

} // namespace app_settings_view
