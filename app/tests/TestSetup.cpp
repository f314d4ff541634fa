#include "AppTestSupport.hpp"

#include <platform/gpu/Application.hpp>
#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/testing/PrivateStandardFolders.hpp>
#include <platform/web/WebEngineSetup.hpp>

namespace {

void prepare()
{
    // A process started by a test to run the application again shares its parent's folders; every other test
    // process has folders of its own, so the application's shared store and settings belong to it alone.
    if (const QByteArray home = qgetenv(app_test::homeVariable); !home.isEmpty()) {
        for (const char* variable : { "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" }) {
            qputenv(variable, home + '/' + variable);
        }
    } else {
        platform::testing::usePrivateStandardFolders();
    }
    platform::gpu::prepareApplication();
    platform::web::prepareApplication();
    // The application's camera is the synthetic one in these tests.
    qputenv("PLUMO_SYNTHETIC_CAMERA", QByteArrayLiteral("1"));
}

const platform::testing::BeforeGuiApplication prepareApplication(&prepare);

} // namespace
