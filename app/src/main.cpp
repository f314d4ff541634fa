#include "App/Application.hpp"

#include <platform/gpu/Application.hpp>
#include <platform/web/WebEngineSetup.hpp>

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    // Context sharing, the GL format and the web views' page scheme are read when the application object is made.
    platform::gpu::prepareApplication();
    platform::web::prepareApplication();
    QApplication application(argc, argv);
    app::configureApplicationIdentity();
    try {
        const app::RunningApplication running(application, QCoreApplication::arguments());
        return QApplication::exec();
    } catch (const std::exception& error) {
        // Without its store the application has nothing to show.
        qCritical("plumo3 cannot open its projects: %s", error.what());
        return 1;
    }
}
