#include <platform/gpu/Application.hpp>
#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/web/WebEngineSetup.hpp>

namespace {

void prepare()
{
    platform::gpu::prepareApplication();
    // The tutorial player's page is a web view.
    platform::web::prepareApplication();
}

const platform::testing::BeforeGuiApplication prepareApplication(&prepare);

} // namespace
