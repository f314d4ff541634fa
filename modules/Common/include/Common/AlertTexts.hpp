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

// The localised text of an alert key, through the application's translations; a key without a text gives
// the key itself.
[[nodiscard]] QString localizedAlertText(const char* key);

} // namespace common
