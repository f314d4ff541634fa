#pragma once

// A desktop of its own for the steps that need a window manager: an X server of a chosen size with openbox on it,
// which frames windows with a title bar as users' desktops do (the tests' shared display has none).
#include "PrivateDisplay.hpp"

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

namespace journeys {

class PrivateDesktop {
public:
    explicit PrivateDesktop(QSize size);
    ~PrivateDesktop();
    PrivateDesktop(const PrivateDesktop&) = delete;
    PrivateDesktop& operator=(const PrivateDesktop&) = delete;

    // Whether the server runs and its window manager has taken the screen.
    [[nodiscard]] bool isReady() const { return ready_; }
    // What went wrong on the way to a ready desktop, with the programs' output.
    [[nodiscard]] const QString& problem() const { return problem_; }
    // This process's environment with the desktop's display in it, for the processes started on it.
    [[nodiscard]] QProcessEnvironment environment() const { return display_.environment(); }

private:
    bool startWindowManager();

    app_test::PrivateDisplay display_;
    QProcess windowManager_;
    QString problem_;
    bool ready_ = false;
};

// The whole screen of the display this process draws on, window frames included.
[[nodiscard]] QImage desktopScreenshot();

} // namespace journeys
