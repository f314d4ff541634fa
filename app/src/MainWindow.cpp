#include "App/MainWindow.hpp"

#include "App/Application.hpp"

#include <platform/ui/WindowHost.hpp>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QShortcut>

namespace app {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , host_(new platform::ui::WindowHost(this))
{
    setWindowTitle(applicationName);
    resize(1024, 768);
    setCentralWidget(host_);
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    quit->setContext(Qt::ApplicationShortcut);
    QObject::connect(quit, &QShortcut::activated, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    emit closing();
    QMainWindow::closeEvent(event);
}

} // namespace app
