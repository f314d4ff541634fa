#pragma once

#include <ProjectSettingsView/ProjectSettingsChangeType.hpp>

#include <AppSettings/SettingsOptionLabels.hpp>
#include <ImageSettingsView/ImageSettings.hpp>
#include <ProjectSettings/CameraDevices.hpp>

#include <Model/ExportFormat.hpp>

#include <variant>

namespace project_settings_view {

// What an option list or the image panel chose.
using ProjectSettingsChangeValue = std::variant<app_settings::AspectRatioOption,
    project_settings::CameraDevices::DevicePointer, image_settings_view::ImageSettings, app_settings::OutputResolutionLabel,
    app_settings::VideoCameraResolutionOption, model::VideoFileFormat>;

// A choice with the setting it is for. A value that does not belong to the setting changes nothing.
struct ProjectSettingsChange {
    ProjectSettingsChangeType type;
    ProjectSettingsChangeValue value;
};

} // namespace project_settings_view
