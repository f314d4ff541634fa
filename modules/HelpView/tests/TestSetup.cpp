#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/testing/PrivateStandardFolders.hpp>
#include <platform/web/WebEngineSetup.hpp>

namespace {

void prepare()
{
    // The shared store, settings and caches start empty and belong to this test process alone, as on a fresh home.
    platform::testing::usePrivateStandardFolders();
    platform::web::prepareApplication();
}

const platform::testing::BeforeGuiApplication prepareApplication(&prepare);

} // namespace
