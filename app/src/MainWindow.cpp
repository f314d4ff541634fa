#include "App/MainWindow.hpp"

#include "App/Application.hpp"

#include <QLabel>

namespace app {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(applicationName);
    resize(1024, 768);

    // Until the gallery exists the window shows the application's name.
    auto* title = new QLabel(applicationName, this);
    title->setObjectName(QStringLiteral("applicationTitle"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(48);
    font.setBold(true);
    title->setFont(font);
    setCentralWidget(title);
}

} // namespace app
