#include "StoreSandbox.hpp"

#include <PersistentStore/ClipboardLayer.hpp>

#include <CoreDataModel/ValueTransformers.hpp>

#include <SampleProjects/SampleProjects.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace persistent_store_test {

StoreSandbox::StoreSandbox()
{
    EXPECT_TRUE(folder_.isValid());
    store_ = make(false);
}

std::unique_ptr<persistent_store::PersistentStore> StoreSandbox::make(bool systemClipboard)
{
    persistent_store::PersistentStoreConfiguration configuration;
    configuration.applicationSupportDirectory = folder_.path();
    configuration.transformers = core_data_model::valueTransformers();
    configuration.photoLibrary = photoLibrary;
    configuration.sampleResource = [](const QString& name) {
        return sample_projects::SampleProjects::resourceBundle().path(name, std::nullopt);
    };
    configuration.screenScale = [this] { return screenScale; };
    configuration.largestTextureSide = [this] { return largestTextureSide; };
    configuration.isLegacyMigrationCompleted = [this] { return legacyMigrationCompleted; };
    if (systemClipboard) {
        configuration.clipboardLayerUuid = [] { return persistent_store::clipboardLayerUuid(); };
    } else {
        configuration.clipboardLayerUuid = [this] { return clipboardLayer; };
    }
    return std::make_unique<persistent_store::PersistentStore>(std::move(configuration));
}

void StoreSandbox::useSystemClipboard()
{
    store_.reset();
    store_ = make(true);
}

void StoreSandbox::reopen(const std::function<void()>& whileClosed)
{
    store_.reset();
    if (whileClosed) {
        whileClosed();
    }
    store_ = make(false);
}

void StoreSandbox::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = QDir(folder_.path()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

bool StoreSandbox::fileExists(const QString& name) const
{
    return QFile::exists(QDir(folder_.path()).filePath(name));
}

std::optional<core_data_model::ManagedModelError> modelErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const core_data_model::ManagedModelException& exception) {
        return exception.code();
    }
    ADD_FAILURE() << "no ManagedModelException";
    return std::nullopt;
}

} // namespace persistent_store_test

namespace persistent_store_test {
namespace {

// Deleted elements remove their asset folders under the process-wide Application Support folder: point it
// at a temporary folder for the whole run (it is looked up once per process).
class TemporaryDataHome : public ::testing::Environment {
public:
    void SetUp() override
    {
        dataHome_ = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dataHome_->isValid());
        qputenv("XDG_DATA_HOME", dataHome_->path().toUtf8());
    }
    void TearDown() override { dataHome_.reset(); }

private:
    std::unique_ptr<QTemporaryDir> dataHome_;
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new TemporaryDataHome);

} // namespace
} // namespace persistent_store_test
