#pragma once

#include <QMainWindow>

namespace platform::ui {
class WindowHost;
}

namespace app {

// The application's one window: the screens' host fills it; Ctrl+Q quits the application.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    [[nodiscard]] platform::ui::WindowHost& host() const { return *host_; }

signals:
    // The window is being closed; what it shows can still be read.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    platform::ui::WindowHost* host_;
};

} // namespace app
