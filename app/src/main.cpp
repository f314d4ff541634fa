#include "App/Application.hpp"
#include "App/MainWindow.hpp"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    app::configureApplicationIdentity();

    app::MainWindow window;
    window.show();
    return QApplication::exec();
}
