#include <platform/gpu/Application.hpp>
#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/web/WebEngineSetup.hpp>

#include <QByteArray>

namespace {

void prepare()
{
    platform::gpu::prepareApplication();
    // The help's pages are web views, set up as the application sets them up.
    platform::web::prepareApplication();
    // The application's camera is the synthetic one in these tests.
    qputenv("PLUMO_SYNTHETIC_CAMERA", QByteArrayLiteral("1"));
}

const platform::testing::BeforeGuiApplication prepareApplication(&prepare);

} // namespace
