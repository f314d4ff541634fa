#pragma once

// Answers the file dialog that the code under test opens modally, once it shows. A zero timer set before the click
// may fire before the dialog exists: the click's path can run events of its own on a busy machine, and the test then
// waits on a dialog nobody answers. This one keeps looking until the dialog is there.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace platform::ui::testing {

// Keep the returned timer until the dialog has been answered.
[[nodiscard]] inline std::unique_ptr<QTimer> whenFileDialogShows(std::function<void(QFileDialog&)> answer)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* const looking = timer.get();
    QObject::connect(looking, &QTimer::timeout, looking, [looking, answer = std::move(answer)] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible()) {
            looking->stop();
            answer(*dialog);
        }
    });
    timer->start();
    return timer;
}

// Picks `path` in the file dialog once it shows.
[[nodiscard]] inline std::unique_ptr<QTimer> pickInFileDialog(const QString& path)
{
    return whenFileDialogShows([path](QFileDialog& dialog) {
        dialog.selectFile(path);
        QMetaObject::invokeMethod(&dialog, "accept");
    });
}

} // namespace platform::ui::testing
