#pragma once

#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace common {

// How a permission alert ended. Every way ends in exactly one call of the completion.
enum class PermissionAlertOutcome {
    // The okay button.
    okay,
    // The button that opens the settings; the settings were asked to open.
    openedSettings,
    // No key window to present it in.
    notShown,
    // Closed another way (the window it was shown in went away).
    dismissed,
};

// Where alerts are presented and how the settings are opened; tests replace the parts.
struct AlertEnvironment {
    // The window that presents alerts (GUI thread).
    std::function<QWidget*()> keyWindow;
    // Where the settings button leads. This desktop has no page for privacy settings, so the standard
    // environment has none and the alert shows only its okay button.
    std::optional<QUrl> settingsURL;
    std::function<void(const QUrl&)> openURL;

    [[nodiscard]] static AlertEnvironment standard();
};

// Room an alert keeps beside its title in the window's title bar: the window manager's buttons and edges.
inline constexpr int alertTitleBarRoom = 160;

// Makes the alert at least as wide as its title needs in a window manager's title bar, which otherwise cuts a title
// longer than the message short. Call once the title is set.
void fitAlertToTitle(QMessageBox& alert);

// An alert with the given title and message (either may be absent) and one okay button that runs the
// handler, when given, with the pressed button. Not yet presented: the caller presents it. GUI thread only.
[[nodiscard]] std::unique_ptr<QMessageBox> okayAlert(const std::optional<QString>& title,
    const std::optional<QString>& message, std::function<void(QAbstractButton*)> handler = {});

// An okay alert that tells something which is no failure (another instance is running, there is no camera): the
// title "alert.notice.title" over `message`. Not yet presented.
[[nodiscard]] std::unique_ptr<QMessageBox> noticeAlert(
    const QString& message, std::function<void(QAbstractButton*)> handler = {});

// Writes what a failure's error says (its codes, file names, libraries' words) to the log after `context`. That text
// is for developers: alerts never show it.
void logFailure(const QString& context, const QString& detail);

// An okay alert that says what failed in the application's words: the title "alert.failure.title" over the text of
// `messageKey`. The error's own text goes to the log after `context` (logFailure). Not yet presented.
[[nodiscard]] std::unique_ptr<QMessageBox> failureAlert(const QString& messageKey, const QString& context,
    const std::exception_ptr& error, std::function<void(QAbstractButton*)> handler = {});
// The same for a failure told by a text (a library's or a sheet's own words), which goes to the log only.
[[nodiscard]] std::unique_ptr<QMessageBox> failureAlert(const QString& messageKey, const QString& context,
    const QString& detail, std::function<void(QAbstractButton*)> handler = {});

// Shows the permission alert later, on the main queue, from the key window: the message, an okay button, and
// when the environment has a settings URL a button that opens it. Callable from any thread.
void showPermissionAlert(const QString& message, std::function<void(PermissionAlertOutcome)> completion);
void showPermissionAlert(const AlertEnvironment& environment, const QString& message,
    std::function<void(PermissionAlertOutcome)> completion);

} // namespace common
