#include <PersistentStore/PersistentStore.hpp>

#include <PersistentStore/CompositionDocumentRecords.hpp>

#include "StoreLog.hpp"

#include <platform/objectstore/ObjectStoreError.hpp>

#include <QDir>
#include <QFileInfo>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using core_data_model::ManagedCompositionDocument;
using core_data_model::ManagedGalleryDocument;

namespace {

// The earlier generation's store; Documents is the application's own folder inside Application Support.
const QLatin1String legacyStoreName("ZQCyclora.sqlite");

} // namespace

bool PersistentStore::needsLegacyMigration() const
{
    if (!configuration_.applicationSupportDirectory) {
        return false;
    }
    const QDir documents(QDir(*configuration_.applicationSupportDirectory).filePath(QStringLiteral("Documents")));
    if (!QFileInfo(documents.filePath(legacyStoreName)).isFile()) {
        return false;
    }
    return !(configuration_.isLegacyMigrationCompleted && configuration_.isLegacyMigrationCompleted());
}

bool PersistentStore::convertVideoResolutions(objectstore::Context& context)
{
    bool converted = false;
    context.performAndWait([&] {
        std::vector<std::shared_ptr<objectstore::ManagedObject>> documents;
        try {
            documents = context.fetch(ManagedCompositionDocument::fetchRequest());
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(QStringLiteral("fetching projects to convert"), exception);
            return;
        }
        bool any = false;
        for (const auto& object : documents) {
            auto* document = dynamic_cast<ManagedCompositionDocument*>(object.get());
            if (document != nullptr && document->object("videoResolutionValue").has_value()) {
                convertOldVideoResolution(*document);
                any = true;
            }
        }
        converted = !any || saveIfChanged(context);
    });
    return converted;
}

void PersistentStore::migrateVideoResolutions()
{
    std::ignore = convertVideoResolutions(mainCoreDataModel_->viewContext());
}

} // namespace persistent_store
