#pragma once

// Answers the file dialog that the code under test opens modally, once it shows. A zero timer set before the click
// may fire before the dialog exists: the click's path can run events of its own on a busy machine, and the test then
// waits on a dialog nobody answers. This one keeps looking until the dialog is there, within a bound.
#include <DialogWait.hpp>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

namespace platform::ui::testing {

// The file dialog this program shows, whichever window is active: an alert shown over it is the active modal widget
// then, and the dialog still waits for its answer.
inline QFileDialog* visibleFileDialog()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(window); dialog != nullptr && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Keep the returned timer until the dialog has been answered; `answer` is given until the dialog closes. Past
// `patience` without one, the test fails and the modal dialogs showing are closed (pollForDialog).
[[nodiscard]] inline std::unique_ptr<QTimer> whenFileDialogShows(
    std::function<void(QFileDialog&)> answer, std::chrono::milliseconds patience = dialogPatience)
{
    return pollForDialog(
        QStringLiteral("a file dialog to answer"),
        [answer = std::move(answer)] {
            const QPointer<QFileDialog> dialog = visibleFileDialog();
            if (dialog == nullptr) {
                return false;
            }
            answer(*dialog);
            // A dialog still loading its folder may not take the answer yet (a file picked there selects the
            // folder alone): it is answered again until it closes.
            return dialog == nullptr || !dialog->isVisible();
        },
        patience);
}

// Picks `path` in the file dialog once it shows.
[[nodiscard]] inline std::unique_ptr<QTimer> pickInFileDialog(
    const QString& path, std::chrono::milliseconds patience = dialogPatience)
{
    return whenFileDialogShows(
        [path](QFileDialog& dialog) {
            dialog.selectFile(path);
            // selectFile leaves the name field alone while it has the keyboard focus, as it has once the dialog is
            // the active window.
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(path);
            }
            QMetaObject::invokeMethod(&dialog, "accept");
        },
        patience);
}

} // namespace platform::ui::testing
