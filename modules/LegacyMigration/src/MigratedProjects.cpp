#include <LegacyMigration/MigratedProjects.hpp>

#include <CoreDataModel/ManagedElementDocument.hpp>
#include <PersistentStore/PersistentStore.hpp>

namespace legacy_migration {

namespace {

// The name space of the ids of converted projects; fixed, so that every run makes the same id for a project.
const QUuid migratedProjectsNamespace(QStringLiteral("{5d1c7f3e-8a42-4b0e-9c6f-2e7d3a9b1f04}"));

} // namespace

QString MigratedProjectKeys::keyOf(std::int64_t recordKey, const std::optional<QUuid>& uuid)
{
    if (uuid && seen_.insert(*uuid).second) {
        return uuid->toString(QUuid::WithoutBraces);
    }
    return QStringLiteral("record-%1").arg(recordKey);
}

QUuid migratedProjectId(const QString& projectKey)
{
    return QUuid::createUuidV5(migratedProjectsNamespace, projectKey);
}

bool isMigrated(persistent_store::PersistentStore& store, const QString& projectKey)
{
    namespace objectstore = platform::objectstore;
    objectstore::FetchRequest request = core_data_model::ManagedGalleryDocument::fetchRequest();
    request.predicate = objectstore::Predicate::equals("uuid", objectstore::Value(migratedProjectId(projectKey)));
    request.fetchLimit = 1;
    return store.context(store.mainStoreIdentifier()).count(request) > 0;
}

} // namespace legacy_migration
