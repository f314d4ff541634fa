#pragma once

#include <ProjectSettings/ProjectSettings.hpp>

#include <Common/ColorChooserTab.hpp>
#include <Common/ColorPalette.hpp>
#include <Common/ColorSettingsProvider.hpp>

#include <Model/CaptureSettings.hpp>
#include <Model/ComposableElementType.hpp>
#include <Model/ComposerCapabilities.hpp>
#include <Model/ExportFormat.hpp>
#include <Model/OutputSettings.hpp>

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace platform::settings {
class UserDefaults;
}

namespace app_settings {

// The application's preferences: the defaults new projects start from, export formats, default layer durations,
// the colour chooser's tab and palettes, editor switches, analytics consent and the installed version. Every key
// is read once, at creation; every change is written through to the user defaults at once. Use on the GUI
// thread (only the creation of the shared instance is guarded).
class AppSettings final : public project_settings::ProjectSettingsProvider, public common::ColorSettingsProvider {
public:
    // The application's settings over the standard user defaults, made once on first use.
    static AppSettings& shared();

    // `bundleVersion`: the running application's version, none when it has none. The defaults must outlive
    // the object.
    AppSettings(platform::settings::UserDefaults& defaults, std::optional<QString> bundleVersion);
    AppSettings(const AppSettings&) = delete;
    AppSettings& operator=(const AppSettings&) = delete;

    // "0.0.0" when the application has no version.
    [[nodiscard]] const QString& appVersion() const { return appVersion_; }
    // No version was stored before this start.
    [[nodiscard]] bool isFirstUse() const { return isFirstUse_; }
    // The stored version differs from the running one.
    [[nodiscard]] bool isNewAppVersion() const { return isNewAppVersion_; }

    [[nodiscard]] bool analyticsPermitted() const { return analyticsPermitted_; }
    void setAnalyticsPermitted(bool value);
    [[nodiscard]] bool analyticsPermissionRequested() const { return analyticsPermissionRequested_; }
    void setAnalyticsPermissionRequested(bool value);
    [[nodiscard]] bool advancedDrawingToolsEnabled() const { return advancedDrawingToolsEnabled_; }
    void setAdvancedDrawingToolsEnabled(bool value);
    [[nodiscard]] model::ComposerCapability composerCapability() const { return composerCapability_; }
    void setComposerCapability(model::ComposerCapability value);
    [[nodiscard]] model::ComposerUIStyle composerUIStyle() const { return composerUIStyle_; }
    void setComposerUIStyle(model::ComposerUIStyle value);
    [[nodiscard]] model::ImageFormat imageFormat() const { return imageFormat_; }
    void setImageFormat(model::ImageFormat value);
    [[nodiscard]] double imageQuality() const { return imageQuality_; }
    void setImageQuality(double value);
    [[nodiscard]] bool isChromaEnabledByDefault() const { return isChromaEnabledByDefault_; }
    void setChromaEnabledByDefault(bool value);
    [[nodiscard]] bool isPersonMaskingForVideoEnabled() const { return isPersonMaskingForVideoEnabled_; }
    void setPersonMaskingForVideoEnabled(bool value);
    [[nodiscard]] model::PathingPermission pathingPermission() const { return pathingPermission_; }
    void setPathingPermission(model::PathingPermission value);
    [[nodiscard]] model::VideoFileFormat videoFileFormat() const { return videoFileFormat_; }
    void setVideoFileFormat(model::VideoFileFormat value);
    // Always false here: there is no demo mode to switch on.
    [[nodiscard]] bool isDemoMode() const { return isDemoMode_; }

    // The defaults of new projects. Setting an optional one to none removes its key.
    [[nodiscard]] std::optional<model::AspectRatio> aspectRatio() const override { return aspectRatio_; }
    void setAspectRatio(std::optional<model::AspectRatio> value);
    [[nodiscard]] model::CameraDevice cameraDevice() const override { return cameraDevice_; }
    void setCameraDevice(model::CameraDevice value);
    [[nodiscard]] model::CameraPosition cameraPosition() const override { return cameraPosition_; }
    void setCameraPosition(model::CameraPosition value);
    [[nodiscard]] model::CaptureType captureType() const override { return captureType_; }
    void setCaptureType(model::CaptureType value);
    [[nodiscard]] model::Orientation orientation() const override { return orientation_; }
    void setOrientation(model::Orientation value);
    [[nodiscard]] model::OutputResolution outputResolution() const override { return outputResolution_; }
    void setOutputResolution(model::OutputResolution value);
    [[nodiscard]] std::optional<model::VideoCameraResolution> videoCameraResolution() const override
    {
        return videoCameraResolution_;
    }
    void setVideoCameraResolution(std::optional<model::VideoCameraResolution> value);

    // Seconds; none for kinds without a default duration (compositions, videos).
    [[nodiscard]] std::optional<std::int64_t> defaultDuration(model::ComposableElementType elementType) const;
    void setDefaultDuration(std::int64_t seconds, model::ComposableElementType elementType);

    [[nodiscard]] common::ColorChooserTab colorChooserTab() const override { return colorChooserTab_; }
    void setColorChooserTab(common::ColorChooserTab tab) override;
    [[nodiscard]] common::ColorPalette userPalette() const override;
    [[nodiscard]] std::optional<common::ColorPalette> userPalette(const QString& identifier) const override;
    void setUserPalette(const common::ColorPalette& palette) override;
    void setUserPalette(const common::ColorPalette& palette, const QString& identifier) override;

    // Read from the user defaults on every call; the application never writes it.
    [[nodiscard]] bool hidePropLibrary() const;

    // The user defaults these settings are kept in, for neighbours that keep keys of their own there.
    [[nodiscard]] platform::settings::UserDefaults& userDefaults() const { return defaults_; }

private:
    void readVersion(const std::optional<QString>& bundleVersion);
    void readSettings();
    void readDurations();
    void writeBoolean(const QString& key, bool& field, bool value);
    template <typename E> void writeEnum(const QString& key, E& field, E value);
    template <typename E> void writeOptionalEnum(const QString& key, std::optional<E>& field, std::optional<E> value);
    void synchronize();

    platform::settings::UserDefaults& defaults_;
    QString appVersion_;
    bool isFirstUse_ = false;
    bool isNewAppVersion_ = false;
    bool analyticsPermitted_ = false;
    bool analyticsPermissionRequested_ = false;
    bool advancedDrawingToolsEnabled_ = false;
    common::ColorChooserTab colorChooserTab_ = common::ColorChooserTab::palette;
    model::ComposerCapability composerCapability_ = model::ComposerCapability::basic;
    model::ComposerUIStyle composerUIStyle_ = model::ComposerUIStyle::simple;
    model::ImageFormat imageFormat_ = model::ImageFormat::png;
    double imageQuality_ = 0.8;
    bool isChromaEnabledByDefault_ = true;
    bool isDemoMode_ = false;
    bool isPersonMaskingForVideoEnabled_ = false;
    model::PathingPermission pathingPermission_ = model::PathingPermission::animationAndText;
    common::ColorPaletteMap userPalettes_;
    model::VideoFileFormat videoFileFormat_ = model::VideoFileFormat::mov;
    std::optional<model::AspectRatio> aspectRatio_;
    model::CameraDevice cameraDevice_ = model::CameraDevice::wideAngleCamera;
    model::CameraPosition cameraPosition_ = model::CameraPosition::front;
    model::CaptureType captureType_ = model::CaptureType::video;
    model::Orientation orientation_ = model::Orientation::landscape;
    model::OutputResolution outputResolution_ = model::OutputResolution::medium;
    std::optional<model::VideoCameraResolution> videoCameraResolution_;
    std::map<model::ComposableElementType, std::int64_t> elementTypeToDurations_;
};

} // namespace app_settings
