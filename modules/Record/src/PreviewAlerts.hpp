#pragma once

#include <platform/async/Promise.hpp>
#include <platform/ui/ViewController.hpp>

#include <QMessageBox>

#include <memory>
#include <optional>

namespace record {

// The texts of the recordings' failure alerts.
namespace record_keys {
inline constexpr const char* recordingFailure = "record.failure.message";
inline constexpr const char* videoExportFailure = "preview.video-export-failure.message";
inline constexpr const char* gifExportFailure = "preview.gif-export-failure.message";
inline constexpr const char* imageExportFailure = "preview.image-export-failure.message";
inline constexpr const char* notPlayableFailure = "preview.asset-not-playable-failure.message";
} // namespace record_keys

// The keys of what an export says when it ends.
struct ExportMessages {
    QString successKey;
    QString failureKey;
};

// Opens the alert over the presenter's window (it deletes itself when closed); the floating tutorial player then
// comes to the front. Returns the alert while it shows.
QMessageBox* showAlertFrom(platform::ui::ViewController& presenter, std::unique_ptr<QMessageBox> alert);
// The alert on the presenter's window, if one shows.
[[nodiscard]] QMessageBox* shownAlert(platform::ui::ViewController& presenter);

// After a share: the success alert when an activity completed, the failure alert when it failed (what went wrong
// goes to the log), nothing when the user closed the sheet.
void showExportResult(platform::ui::ViewController& presenter, bool completed, const std::optional<QString>& failure,
    const ExportMessages& messages);

// Restores the floating tutorial player when minimising it for a share moved it.
void restoreFloatingPlayerIfMinimized(bool moved);
// Minimises the floating tutorial player, if there is one; whether it moved.
[[nodiscard]] bool minimizeFloatingPlayer();

// An action sheet over the presenter asking whether to delete the unsaved result; fulfilled with true for
// delete, false for cancel (or when it is closed without a choice).
platform::async::Promise<bool> confirmDeletion(platform::ui::ViewController& presenter, const QString& messageKey,
    const QString& messageComment, const QString& deleteKey, const QString& deleteComment);

} // namespace record
