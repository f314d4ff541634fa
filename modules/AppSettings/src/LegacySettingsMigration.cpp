#include "LegacySettingsMigration.hpp"

#include <platform/settings/UserDefaults.hpp>

#include <QString>

namespace app_settings {

using namespace Qt::StringLiterals;

namespace {

struct Migration {
    QString outputResolution;
    QString aspectRatio;
};

// "res3940x2160" (not 3840) is what earlier versions stored.
Migration migrationOf(const QString& videoResolution)
{
    if (videoResolution == u"res3940x2160"_s) {
        return { u"highest"_s, u"ar16x9"_s };
    }
    if (videoResolution == u"res1920x1080"_s) {
        return { u"high"_s, u"ar16x9"_s };
    }
    if (videoResolution == u"res1280x720"_s) {
        return { u"medium"_s, u"ar16x9"_s };
    }
    if (videoResolution == u"res640x480"_s) {
        return { u"low"_s, u"ar4x3"_s };
    }
    return { u"medium"_s, u"ar16x9"_s };
}

} // namespace

void migrateLegacyVideoResolution(platform::settings::UserDefaults& defaults)
{
    const QString legacyKey = u"videoResolution"_s;
    const std::optional<QString> videoResolution = defaults.string(legacyKey);
    if (!videoResolution) {
        return;
    }
    const Migration migration = migrationOf(*videoResolution);
    defaults.setString(u"aspectRatio"_s, migration.aspectRatio);
    defaults.setString(u"cameraDevice"_s, u"wideAngleCamera"_s);
    defaults.setString(u"captureType"_s, u"video"_s);
    defaults.setString(u"orientation"_s, u"landscape"_s);
    defaults.setString(u"outputResolution"_s, migration.outputResolution);
    defaults.remove(legacyKey);
    std::ignore = defaults.synchronize();
}

} // namespace app_settings
