#pragma once

#include <QString>

#include <exception>
#include <memory>

class QMessageBox;

namespace composer_view {

namespace add_failure_keys {
inline constexpr const char* noPictureTrack = "editor.add-no-picture-track.message";
inline constexpr const char* unreadable = "editor.add-unreadable.message";
inline constexpr const char* failure = "editor.add-failure.message";
} // namespace add_failure_keys

// The translation key that tells the user why an add failed: a movie without a picture track, a file that does
// not give what its kind needs, or anything else (the store, a full disk), which trying again may mend.
[[nodiscard]] const char* addFailureMessageKey(const std::exception_ptr& failure);

// The failure alert of a failed add, its error's own words in the log only. Not yet presented.
[[nodiscard]] std::unique_ptr<QMessageBox> addFailureAlert(const std::exception_ptr& failure);

// The failure alert for a picked or dropped file that cannot be read as anything the editor adds; its path goes to
// the log only. Not yet presented.
[[nodiscard]] std::unique_ptr<QMessageBox> unreadableFileAlert(const QString& file);

} // namespace composer_view
