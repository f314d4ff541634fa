#include "App/Application.hpp"
#include "App/DataFolderLock.hpp"
#include "App/StartFailure.hpp"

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
        // Before the start-up clean-ups, which must not touch what a running instance uses.
        const app::DataFolderLock lock;
        if (const auto exitCode = app::refuseStartUnlessHeld(lock)) {
            return *exitCode;
        }
        const app::RunningApplication running(application, QCoreApplication::arguments());
        return QApplication::exec();
    } catch (const std::exception& error) {
        // Without its store the application has nothing to show.
        return app::endFailedStart(error);
    }
}
