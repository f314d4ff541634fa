#include "App/Application.hpp"
#include "App/MainWindow.hpp"

#include <MetalGlobals/MetalGlobals.hpp>
#include <platform/gpu/Application.hpp>

#include <QApplication>

#include <exception>

int main(int argc, char** argv)
{
    // Context sharing and the GL format must be set before the application object exists.
    platform::gpu::prepareApplication();
    QApplication application(argc, argv);
    app::configureApplicationIdentity();
    app::removeStaleExportFiles();
    try {
        app::installServices(application);
    } catch (const std::exception& error) {
        // Without its store the application has nothing to show.
        qCritical("plumo3 cannot open its projects: %s", error.what());
        return 1;
    }

    // Every GPU program is compiled before the first screen; a failure stops here with its message.
    metal_globals::MetalGlobals::shared();

    app::MainWindow window;
    window.show();
    return QApplication::exec();
}
