#pragma once

#include <QString>

namespace common {

// Keys of the alert and permission texts.
namespace alert_keys {
inline constexpr const char* okayButton = "action.okay.button";
inline constexpr const char* permissionFailureTitle = "privacy.permission-failure.title";
inline constexpr const char* fixPermissionFailureButton = "privacy.fix-permission-failure.button";
inline constexpr const char* cameraPermissionFailureMessage = "privacy.camera-permission-failure.message";
inline constexpr const char* photosPermissionFailureMessage = "privacy.photos-permission-failure.message";
} // namespace alert_keys

// The localised text of an alert key from the application's strings table; the English text when the table
// has none, and the key itself for a key without any text.
[[nodiscard]] QString localizedAlertText(const char* key);

} // namespace common
