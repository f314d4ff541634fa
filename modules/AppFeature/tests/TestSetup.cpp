#include <platform/gpu/Application.hpp>
#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/testing/PrivateStandardFolders.hpp>

namespace {

void prepare()
{
    platform::testing::usePrivateStandardFolders();
    platform::gpu::prepareApplication();
    // The application's camera is the synthetic one in these tests.
    qputenv("PLUMO_SYNTHETIC_CAMERA", QByteArrayLiteral("1"));
}

const platform::testing::BeforeGuiApplication prepareApplication(&prepare);

} // namespace
