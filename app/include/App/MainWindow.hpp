#pragma once

#include <QMainWindow>

namespace app {

// The one window of the application; every screen is shown inside it.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
};

} // namespace app
