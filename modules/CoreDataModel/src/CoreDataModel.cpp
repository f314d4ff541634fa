#include <CoreDataModel/CoreDataModel.hpp>

#include <CoreDataModel/StoreSchema.hpp>
#include <CoreDataModel/ValueTransformers.hpp>

#include <Common/Directories.hpp>

#include <platform/errors/CaseTable.hpp>
#include <platform/objectstore/ObjectStoreError.hpp>

namespace core_data_model {

namespace objectstore = platform::objectstore;

namespace {

[[noreturn]] void throwUnresolved(StoreLoadError code, const QString& error, const QString& details)
{
    throw StoreLoadException(code, QStringLiteral("Unresolved error %1, %2").arg(error, details));
}

QString applicationSupportFolder()
{
    const std::optional<QUrl> folder = common::applicationSupportDirectoryURL();
    if (!folder) {
        throwUnresolved(StoreLoadError::applicationSupportUnavailable,
            QStringLiteral("The Application Support folder is unavailable"), QStringLiteral("{}"));
    }
    return folder->toLocalFile();
}

std::unique_ptr<objectstore::Store> openStore(const QString& directory, const std::optional<QString>& name,
    std::shared_ptr<const objectstore::ValueTransformerRegistry> transformers, objectstore::StoreLocking locking)
{
    const QString storeName = name.value_or(QString::fromLatin1(CoreDataModel::defaultName));
    try {
        return objectstore::Store::open(directory, storeName, storeSchema(), std::move(transformers), locking);
    } catch (const objectstore::ObjectStoreException& exception) {
        throwUnresolved(StoreLoadError::storeNotOpened, QString::fromUtf8(exception.what()),
            QStringLiteral("{folder = %1, name = %2}").arg(directory, storeName));
    }
}

} // namespace

PLUMO_DESCRIBED_CASES(StoreLoadError, applicationSupportUnavailable, storeNotOpened)

CoreDataModel::CoreDataModel(const std::optional<QString>& name)
    : CoreDataModel(applicationSupportFolder(), name, valueTransformers())
{
}

CoreDataModel::CoreDataModel(const QString& directory, const std::optional<QString>& name,
    std::shared_ptr<const objectstore::ValueTransformerRegistry> transformers, objectstore::StoreLocking locking)
    : container_(openStore(directory, name, std::move(transformers), locking))
{
}

void CoreDataModel::remove(std::unique_ptr<CoreDataModel> model)
{
    if (model) {
        objectstore::Store::remove(std::move(model->container_));
    }
}

} // namespace core_data_model
