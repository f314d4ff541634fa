#include <Common/AlertTexts.hpp>

#include <QCoreApplication>

#include <array>
#include <cstring>

namespace common {
namespace {

struct AlertText {
    const char* key;
    const char* english;
};

// The source texts; translations are looked up in the "common::Alert" context.
constexpr std::array alertTexts {
    AlertText { alert_keys::okayButton, QT_TRANSLATE_NOOP("common::Alert", "OK") },
    AlertText { alert_keys::permissionFailureTitle, QT_TRANSLATE_NOOP("common::Alert", "Permission Needed") },
    AlertText { alert_keys::fixPermissionFailureButton, QT_TRANSLATE_NOOP("common::Alert", "Settings") },
    AlertText { alert_keys::cameraPermissionFailureMessage,
        QT_TRANSLATE_NOOP("common::Alert",
            "Access to the camera and microphone was denied. Allow access in the settings to "
            "record with the camera.") },
    AlertText { alert_keys::photosPermissionFailureMessage,
        QT_TRANSLATE_NOOP("common::Alert",
            "Access to your photos and videos was denied. Allow access in the settings to add "
            "them to a project.") },
};

} // namespace

QString localizedAlertText(const char* key)
{
    for (const AlertText& text : alertTexts) {
        if (std::strcmp(text.key, key) == 0) {
            return QCoreApplication::translate("common::Alert", text.english);
        }
    }
    return QString::fromUtf8(key);
}

} // namespace common
