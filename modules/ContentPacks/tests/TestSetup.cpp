#include <platform/testing/BeforeGuiApplication.hpp>
#include <platform/web/WebEngineSetup.hpp>

const platform::testing::BeforeGuiApplication prepareWebEngine(&platform::web::prepareApplication);
