#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/testing/PrivateStandardFolders.hpp>
#include <platform/web/WebEngineSetup.hpp>

namespace {

void prepare()
{
    // ctest runs the cases side by side, and they download files of the same names into the caches folder.
    platform::testing::usePrivateStandardFolders();
    platform::web::prepareApplication();
}

const platform::testing::BeforeGuiApplication prepareApplication(&prepare);

} // namespace
