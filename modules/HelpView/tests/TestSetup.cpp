#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/web/WebEngineSetup.hpp>

namespace {

void prepare()
{
    platform::web::prepareApplication();
}

const platform::testing::BeforeGuiApplication prepareApplication(&prepare);

} // namespace
