#pragma once

// A test that waits for a dialog of the code under test may stand in a modal dialog's event loop (QDialog::exec)
// all the while, holding the display's locks other test programs wait for: the wait is bounded, and when it runs out
// it fails the test and ends those loops.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

namespace platform::ui::testing {

// How long a test waits for a dialog it expects: a display serving eight test programs can take many seconds to
// show one, and ctest's limit is ten minutes.
inline constexpr std::chrono::seconds dialogPatience { 60 };

// The modal dialogs this program shows, as a failure names them.
inline QString describeModalDialogs()
{
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog == nullptr || !dialog->isVisible() || !dialog->isModal()) {
            continue;
        }
        auto* alert = qobject_cast<QMessageBox*>(dialog);
        shown.append(QStringLiteral("%1 \"%2\"")
                         .arg(QString::fromLatin1(dialog->metaObject()->className()),
                             alert != nullptr ? alert->text() : dialog->windowTitle()));
    }
    return shown.isEmpty() ? QStringLiteral("none") : shown.join(QStringLiteral(", "));
}

// Ends the event loop of every modal dialog this program shows, as its Escape key would.
inline void rejectModalDialogs()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window);
            dialog != nullptr && dialog->isVisible() && dialog->isModal()) {
            dialog->reject();
        }
    }
}

// Runs `step` on a timer until it returns true (it found what it waited for and acted on it). Past `patience` it
// fails the test naming `awaited` and the modal dialogs showing, and from then on rejects every modal dialog, so that
// the test goes on to its end (letting go of its locks) instead of standing in one. Keep the timer until the wait is
// over.
[[nodiscard]] inline std::unique_ptr<QTimer> pollForDialog(
    QString awaited, std::function<bool()> step, std::chrono::milliseconds patience = dialogPatience)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer* const polling = timer.get();
    QObject::connect(polling, &QTimer::timeout, polling,
        [polling, awaited = std::move(awaited), step = std::move(step), patience, deadline = QDeadlineTimer(patience),
            failed = false]() mutable {
            if (failed) {
                rejectModalDialogs();
                return;
            }
            // A step's click may run an event loop of its own, in which this timer must not act again.
            polling->stop();
            if (step()) {
                return;
            }
            if (deadline.hasExpired()) {
                failed = true;
                ADD_FAILURE() << "waited " << patience.count() << " ms for " << awaited.toStdString()
                              << "; the modal dialogs showing, now closed: " << describeModalDialogs().toStdString();
                rejectModalDialogs();
            }
            polling->start();
        });
    timer->start();
    return timer;
}

} // namespace platform::ui::testing
