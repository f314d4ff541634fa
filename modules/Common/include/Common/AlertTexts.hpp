#pragma once

namespace common {

// Keys of the alert and permission texts; their English texts are in the application's translation source.
namespace alert_keys {
inline constexpr const char* okayButton = "action.okay.button";
inline constexpr const char* failureTitle = "alert.failure.title";
// The title of an alert that tells something which is no failure (a limit met, something missing to go on).
inline constexpr const char* noticeTitle = "alert.notice.title";
inline constexpr const char* permissionFailureTitle = "privacy.permission-failure.title";
inline constexpr const char* fixPermissionFailureButton = "privacy.fix-permission-failure.button";
inline constexpr const char* cameraPermissionFailureMessage = "privacy.camera-permission-failure.message";
inline constexpr const char* photosPermissionFailureMessage = "privacy.photos-permission-failure.message";
} // namespace alert_keys

} // namespace common
