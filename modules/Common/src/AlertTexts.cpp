#include <Common/AlertTexts.hpp>

#include <Common/LocalizedString.hpp>

#include <array>
#include <cstring>

namespace common {
namespace {

struct AlertText {
    const char* key;
    const char* english;
};

// The English texts, used when the application's strings table has no translation of a key.
constexpr std::array alertTexts {
    AlertText { alert_keys::okayButton, "OK" },
    AlertText { alert_keys::permissionFailureTitle, "Permission Needed" },
    AlertText { alert_keys::fixPermissionFailureButton, "Settings" },
    AlertText { alert_keys::cameraPermissionFailureMessage,
        "Access to the camera and microphone was denied. Allow access in the settings to record with the camera." },
    AlertText { alert_keys::photosPermissionFailureMessage,
        "Access to your photos and videos was denied. Allow access in the settings to add them to a project." },
};

} // namespace

QString localizedAlertText(const char* key)
{
    const QString keyText = QString::fromUtf8(key);
    const QString translated = localizedString(keyText);
    if (translated != keyText) {
        return translated;
    }
    for (const AlertText& text : alertTexts) {
        if (std::strcmp(text.key, key) == 0) {
            return QString::fromUtf8(text.english);
        }
    }
    return keyText;
}

} // namespace common
