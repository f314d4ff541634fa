#include <AppSettings/AppSettings.hpp>

#include "LegacySettingsMigration.hpp"

#include <Common/ColorPaletteSerializer.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QCoreApplication>

#include <array>
#include <cmath>
#include <exception>

namespace app_settings {

using namespace Qt::StringLiterals;
using model::ComposableElementType;

namespace {

struct DurationKey {
    ComposableElementType elementType;
    QString key;
    std::int64_t defaultSeconds;
};

// Kinds without an entry (compositions, videos) have no default duration.
const std::array<DurationKey, 5>& durationKeys()
{
    static const std::array<DurationKey, 5> keys { {
        { ComposableElementType::cameraElement, u"cameraDuration"_s, 3600 },
        { ComposableElementType::drawingSequence, u"animationDuration"_s, 5 },
        { ComposableElementType::imageElement, u"imageDuration"_s, 5 },
        { ComposableElementType::pdfElement, u"pdfDuration"_s, 3600 },
        { ComposableElementType::textElement, u"textDuration"_s, 5 },
    } };
    return keys;
}

const DurationKey* durationKeyOf(ComposableElementType elementType)
{
    for (const DurationKey& entry : durationKeys()) {
        if (entry.elementType == elementType) {
            return &entry;
        }
    }
    return nullptr;
}

// A stored text that names no case counts as absent.
template <typename E, typename Parse>
E readEnum(const platform::settings::UserDefaults& defaults, const QString& key, E fallback, Parse parse)
{
    const std::optional<QString> text = defaults.string(key);
    if (!text) {
        return fallback;
    }
    const std::optional<E> value = parse(*text);
    return value ? *value : fallback;
}

template <typename E, typename Parse>
std::optional<E> readOptionalEnum(const platform::settings::UserDefaults& defaults, const QString& key, Parse parse)
{
    const std::optional<QString> text = defaults.string(key);
    return text ? parse(*text) : std::nullopt;
}

const QString appVersionKey = u"appVersion"_s;
const QString analyticsPermittedKey = u"analyticsPermitted"_s;
const QString analyticsPermissionRequestedKey = u"analyticsPermissionRequested"_s;
const QString advancedDrawingToolsEnabledKey = u"advancedDrawingToolsEnabled"_s;
const QString colorChooserTabKey = u"colorChooserTab"_s;
const QString composerCapabilityKey = u"composerCapability"_s;
const QString composerUIStyleKey = u"composerUIStyle"_s;
const QString imageFormatKey = u"imageFormat"_s;
const QString imageQualityKey = u"imageQuality"_s;
const QString isChromaEnabledByDefaultKey = u"isChromaEnabledByDefault"_s;
const QString pathingPermissionKey = u"pathingPermission"_s;
const QString personMaskingForVideoKey = u"personMaskingForVideo"_s;
const QString userPalettesKey = u"userPalettes"_s;
const QString videoFileFormatKey = u"videoFileFormat"_s;
const QString aspectRatioKey = u"aspectRatio"_s;
const QString cameraDeviceKey = u"cameraDevice"_s;
const QString cameraPositionKey = u"cameraPosition"_s;
const QString captureTypeKey = u"captureType"_s;
const QString orientationKey = u"orientation"_s;
const QString outputResolutionKey = u"outputResolution"_s;
const QString videoCameraResolutionKey = u"videoCameraResolution"_s;
const QString hidePropLibraryKey = u"com.plumo3.hide_prop_library"_s;

QString rawValueOf(common::ColorChooserTab value)
{
    return common::rawValue(value);
}

template <typename E> QString rawValueOf(E value)
{
    return model::rawValue(value);
}

} // namespace

AppSettings& AppSettings::shared()
{
    // Lives until the process ends.
    static AppSettings* const instance = [] {
        const QString version = QCoreApplication::applicationVersion();
        return new AppSettings(platform::settings::UserDefaults::standard(),
            version.isEmpty() ? std::nullopt : std::optional<QString>(version));
    }();
    return *instance;
}

AppSettings::AppSettings(platform::settings::UserDefaults& defaults, std::optional<QString> bundleVersion)
    : defaults_(defaults)
{
    readVersion(bundleVersion);
    readSettings();
    readDurations();
}

void AppSettings::readVersion(const std::optional<QString>& bundleVersion)
{
    const std::optional<QString> stored = defaults_.string(appVersionKey);
    appVersion_ = bundleVersion.value_or(u"0.0.0"_s);
    isFirstUse_ = !stored.has_value();
    isNewAppVersion_ = stored != bundleVersion;
    if (isNewAppVersion_) {
        defaults_.setString(appVersionKey, appVersion_);
        synchronize();
    }
}

void AppSettings::readSettings()
{
    analyticsPermitted_ = defaults_.boolean(analyticsPermittedKey).value_or(false);
    analyticsPermissionRequested_ = defaults_.boolean(analyticsPermissionRequestedKey).value_or(false);
    advancedDrawingToolsEnabled_ = defaults_.boolean(advancedDrawingToolsEnabledKey).value_or(false);
    colorChooserTab_ = readEnum(defaults_, colorChooserTabKey, common::ColorChooserTab::palette,
        [](const QString& text) { return common::colorChooserTabFromRawValue(text); });
    // The user's choice of composer level and style is kept across starts.
    composerCapability_ = readEnum(defaults_, composerCapabilityKey, model::ComposerCapability::basic,
        [](const QString& text) { return model::composerCapabilityFromRawValue(text); });
    composerUIStyle_ = readEnum(defaults_, composerUIStyleKey, model::ComposerUIStyle::simple,
        [](const QString& text) { return model::composerUIStyleFromRawValue(text); });
    imageFormat_ = readEnum(defaults_, imageFormatKey, model::ImageFormat::png,
        [](const QString& text) { return model::imageFormatFromRawValue(text); });
    const std::optional<double> quality = defaults_.real(imageQualityKey);
    imageQuality_ = quality && std::isfinite(*quality) ? *quality : 0.8;
    isChromaEnabledByDefault_ = defaults_.boolean(isChromaEnabledByDefaultKey).value_or(true);
    pathingPermission_ = readEnum(defaults_, pathingPermissionKey, model::PathingPermission::animationAndText,
        [](const QString& text) { return model::pathingPermissionFromRawValue(text); });
    isPersonMaskingForVideoEnabled_ = defaults_.boolean(personMaskingForVideoKey).value_or(false);
    userPalettes_ = common::restoredUserPalettes(defaults_.data(userPalettesKey));
    videoFileFormat_ = readEnum(defaults_, videoFileFormatKey, model::VideoFileFormat::mov,
        [](const QString& text) { return model::videoFileFormatFromRawValue(text); });

    migrateLegacyVideoResolution(defaults_);

    aspectRatio_ = readOptionalEnum<model::AspectRatio>(
        defaults_, aspectRatioKey, [](const QString& text) { return model::aspectRatioFromRawValue(text); });
    cameraDevice_ = readEnum(defaults_, cameraDeviceKey, model::CameraDevice::wideAngleCamera,
        [](const QString& text) { return model::cameraDeviceFromRawValue(text); });
    cameraPosition_ = readEnum(defaults_, cameraPositionKey, model::CameraPosition::front,
        [](const QString& text) { return model::cameraPositionFromRawValue(text); });
    captureType_ = readEnum(defaults_, captureTypeKey, model::CaptureType::video,
        [](const QString& text) { return model::captureTypeFromRawValue(text); });
    orientation_ = readEnum(defaults_, orientationKey, model::Orientation::landscape,
        [](const QString& text) { return model::orientationFromRawValue(text); });
    outputResolution_ = readEnum(defaults_, outputResolutionKey, model::OutputResolution::medium,
        [](const QString& text) { return model::outputResolutionFromRawValue(text); });
    videoCameraResolution_ = readOptionalEnum<model::VideoCameraResolution>(defaults_, videoCameraResolutionKey,
        [](const QString& text) { return model::videoCameraResolutionFromRawValue(text); });
    isDemoMode_ = false;
}

void AppSettings::readDurations()
{
    for (const DurationKey& entry : durationKeys()) {
        // A negative duration cannot be used; it reads as the default.
        const std::optional<qint64> stored = defaults_.integer(entry.key);
        elementTypeToDurations_[entry.elementType] = stored && *stored >= 0 ? *stored : entry.defaultSeconds;
    }
}

void AppSettings::synchronize()
{
    // The values stay in memory when the file cannot be written; the next write tries again.
    std::ignore = defaults_.synchronize();
}

void AppSettings::writeBoolean(const QString& key, bool& field, bool value)
{
    if (field == value) {
        return;
    }
    field = value;
    defaults_.setBoolean(key, value);
    synchronize();
}

template <typename E> void AppSettings::writeEnum(const QString& key, E& field, E value)
{
    if (field == value) {
        return;
    }
    field = value;
    defaults_.setString(key, rawValueOf(value));
    synchronize();
}

template <typename E>
void AppSettings::writeOptionalEnum(const QString& key, std::optional<E>& field, std::optional<E> value)
{
    if (field == value) {
        return;
    }
    field = value;
    if (value) {
        defaults_.setString(key, rawValueOf(*value));
    } else {
        defaults_.remove(key);
    }
    synchronize();
}

void AppSettings::setAnalyticsPermitted(bool value)
{
    writeBoolean(analyticsPermittedKey, analyticsPermitted_, value);
}

void AppSettings::setAnalyticsPermissionRequested(bool value)
{
    writeBoolean(analyticsPermissionRequestedKey, analyticsPermissionRequested_, value);
}

void AppSettings::setAdvancedDrawingToolsEnabled(bool value)
{
    writeBoolean(advancedDrawingToolsEnabledKey, advancedDrawingToolsEnabled_, value);
}

void AppSettings::setComposerCapability(model::ComposerCapability value)
{
    writeEnum(composerCapabilityKey, composerCapability_, value);
}

void AppSettings::setComposerUIStyle(model::ComposerUIStyle value)
{
    writeEnum(composerUIStyleKey, composerUIStyle_, value);
}

void AppSettings::setImageFormat(model::ImageFormat value)
{
    writeEnum(imageFormatKey, imageFormat_, value);
}

void AppSettings::setImageQuality(double value)
{
    if (imageQuality_ == value) {
        return;
    }
    imageQuality_ = value;
    defaults_.setReal(imageQualityKey, value);
    synchronize();
}

void AppSettings::setChromaEnabledByDefault(bool value)
{
    writeBoolean(isChromaEnabledByDefaultKey, isChromaEnabledByDefault_, value);
}

void AppSettings::setPersonMaskingForVideoEnabled(bool value)
{
    writeBoolean(personMaskingForVideoKey, isPersonMaskingForVideoEnabled_, value);
}

void AppSettings::setPathingPermission(model::PathingPermission value)
{
    writeEnum(pathingPermissionKey, pathingPermission_, value);
}

void AppSettings::setVideoFileFormat(model::VideoFileFormat value)
{
    writeEnum(videoFileFormatKey, videoFileFormat_, value);
}

void AppSettings::setAspectRatio(std::optional<model::AspectRatio> value)
{
    writeOptionalEnum(aspectRatioKey, aspectRatio_, value);
}

void AppSettings::setCameraDevice(model::CameraDevice value)
{
    writeEnum(cameraDeviceKey, cameraDevice_, value);
}

void AppSettings::setCameraPosition(model::CameraPosition value)
{
    writeEnum(cameraPositionKey, cameraPosition_, value);
}

void AppSettings::setCaptureType(model::CaptureType value)
{
    writeEnum(captureTypeKey, captureType_, value);
}

void AppSettings::setOrientation(model::Orientation value)
{
    writeEnum(orientationKey, orientation_, value);
}

void AppSettings::setOutputResolution(model::OutputResolution value)
{
    writeEnum(outputResolutionKey, outputResolution_, value);
}

void AppSettings::setVideoCameraResolution(std::optional<model::VideoCameraResolution> value)
{
    writeOptionalEnum(videoCameraResolutionKey, videoCameraResolution_, value);
}

std::optional<std::int64_t> AppSettings::defaultDuration(ComposableElementType elementType) const
{
    const auto found = elementTypeToDurations_.find(elementType);
    if (found == elementTypeToDurations_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void AppSettings::setDefaultDuration(std::int64_t seconds, ComposableElementType elementType)
{
    const DurationKey* entry = durationKeyOf(elementType);
    if (!entry || defaultDuration(elementType) == seconds) {
        return;
    }
    elementTypeToDurations_[elementType] = seconds;
    defaults_.setInteger(entry->key, seconds);
    synchronize();
}

void AppSettings::setColorChooserTab(common::ColorChooserTab tab)
{
    writeEnum(colorChooserTabKey, colorChooserTab_, tab);
}

common::ColorPalette AppSettings::userPalette() const
{
    return userPalette(common::defaultUserPaletteId).value_or(common::defaultUserPalette());
}

std::optional<common::ColorPalette> AppSettings::userPalette(const QString& identifier) const
{
    const auto found = userPalettes_.find(identifier);
    if (found == userPalettes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void AppSettings::setUserPalette(const common::ColorPalette& palette)
{
    setUserPalette(palette, common::defaultUserPaletteId);
}

void AppSettings::setUserPalette(const common::ColorPalette& palette, const QString& identifier)
{
    userPalettes_[identifier] = palette;
    QByteArray archive;
    try {
        archive = common::ColorPaletteSerializer::serializers(userPalettes_);
    } catch (const std::exception&) {
        // Nothing is written; the palette stays in memory for this run.
        return;
    }
    defaults_.setData(userPalettesKey, archive);
    synchronize();
}

bool AppSettings::hidePropLibrary() const
{
    return defaults_.boolean(hidePropLibraryKey).value_or(false);
}

} // namespace app_settings
