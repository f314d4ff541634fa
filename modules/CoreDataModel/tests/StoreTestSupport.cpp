#include "StoreTestSupport.hpp"

#include <platform/files/StandardFolders.hpp>

namespace core_data_model_test {

void TemporaryApplicationSupport::SetUp()
{
    dataHome_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dataHome_->isValid());
    qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
}

void TemporaryApplicationSupport::TearDown()
{
    dataHome_.reset();
}

QString TemporaryApplicationSupport::folder()
{
    return platform::files::applicationSupportFolder();
}

namespace {
[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new TemporaryApplicationSupport);
} // namespace

} // namespace core_data_model_test
