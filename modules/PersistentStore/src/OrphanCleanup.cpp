#include <PersistentStore/PersistentStore.hpp>

#include "StoreLog.hpp"

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <platform/files/FileRemoval.hpp>
#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ObjectStoreError.hpp>

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <functional>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using objectstore::Predicate;

namespace {

// Deletes every record the request finds that `keep` does not spare, then saves when anything changed.
bool deleteFetched(objectstore::Context& context, const objectstore::FetchRequest& request, const QString& step,
    const std::function<bool(const objectstore::ManagedObject&)>& keep)
{
    context.performAndWait([&] {
        try {
            for (const auto& record : context.fetch(request)) {
                if (!record->isDeleted() && !keep(*record)) {
                    context.deleteObject(record);
                }
            }
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(step, exception);
        }
    });
    return PersistentStore::saveIfChanged(context);
}

// What tells a folder's entries apart from the records they belong to.
struct EntriesOfRecords {
    QString fetchStep;
    // With the entry's name for %1.
    QString removalStep;
    QDir::Filters filters;
    std::function<QString(const QString& uuid)> nameOfRecord;
    std::function<QString(const QFileInfo& entry)> nameOfEntry;
};

// Removes the entries of `folder` named after no record the request finds; nothing when the records cannot be read.
void removeEntriesOfNoRecord(objectstore::Context& context, const QString& folderPath,
    const objectstore::FetchRequest& request, const EntriesOfRecords& entries)
{
    const QDir folder(folderPath);
    if (!folder.exists()) {
        return;
    }
    QSet<QString> named;
    bool fetched = false;
    context.performAndWait([&] {
        try {
            for (const auto& record : context.fetch(request)) {
                if (const std::optional<QString> uuid = record->string("uuid")) {
                    named.insert(entries.nameOfRecord(*uuid));
                }
            }
            fetched = true;
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(entries.fetchStep, exception);
        }
    });
    if (!fetched) {
        return;
    }
    for (const QFileInfo& entry : folder.entryInfoList(entries.filters)) {
        if (named.contains(entries.nameOfEntry(entry))) {
            continue;
        }
        if (const std::error_code error = platform::files::removeItemIfExists(entry.absoluteFilePath())) {
            detail::logFailure(entries.removalStep.arg(entry.fileName()), QString::fromStdString(error.message()));
        }
    }
}

bool keepNothing(const objectstore::ManagedObject&)
{
    return false;
}

} // namespace

bool PersistentStore::deleteUnreferencedLayers(
    objectstore::Context& context, const std::optional<QString>& clipboardLayerUuid)
{
    return deleteFetched(context,
        { std::string(ManagedComposedElement::entityName), Predicate::isNil("referringComposition") },
        QStringLiteral("deleting layers without a project"), [&](const objectstore::ManagedObject& layer) {
            const std::optional<QString> uuid = layer.string("uuid");
            return uuid && clipboardLayerUuid && *uuid == *clipboardLayerUuid;
        });
}

bool PersistentStore::deleteUnreferencedElements(objectstore::Context& context)
{
    return deleteFetched(context,
        { std::string(ManagedComposableElement::entityName), Predicate::isEmpty("referringComposedElements") },
        QStringLiteral("deleting elements without a layer"), [](const objectstore::ManagedObject& record) {
            const auto* element = dynamic_cast<const ManagedComposableElement*>(&record);
            const auto document = element ? element->elementDocument() : nullptr;
            return document != nullptr && document->toOne("galleryDocument") != nullptr;
        });
}

bool PersistentStore::deleteUnreferencedDrawings(objectstore::Context& context)
{
    return deleteFetched(context, { std::string(ManagedDrawing::entityName), Predicate::isNil("drawingSequence") },
        QStringLiteral("deleting drawings without a sequence"), keepNothing);
}

bool PersistentStore::deleteUnreferencedToolDocuments(objectstore::Context& context)
{
    // Tool settings of deleted layers go with them; these are the ones a layer dropped, and the crop and
    // mask parts that a tool document unlinked.
    bool saved
        = deleteFetched(context, { std::string(ManagedToolDocument::entityName), Predicate::isNil("composedElement") },
            QStringLiteral("deleting tool documents without a layer"), keepNothing);
    for (const std::string_view entity : { ManagedCropDocument::entityName, ManagedMaskDocument::entityName }) {
        saved = deleteFetched(context, { std::string(entity), Predicate::isNil("toolDocument") },
                    QStringLiteral("deleting unlinked %1 records").arg(QString::fromUtf8(entity.data(), entity.size())),
                    keepNothing)
            && saved;
    }
    return saved;
}

void PersistentStore::deleteOrphanedMaskFiles(objectstore::Context& context, const QString& masksFolder)
{
    removeEntriesOfNoRecord(context, masksFolder,
        { std::string(ManagedComposedElement::entityName), Predicate::equals("isMasked", true) },
        { QStringLiteral("finding masked layers"), QStringLiteral("deleting the mask file %1"),
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, [](const QString& uuid) { return uuid; },
            [](const QFileInfo& entry) { return entry.completeBaseName(); } });
}

void PersistentStore::deleteUnreferencedAssetFolders(objectstore::Context& context, const QString& assetsFolder)
{
    // Every kind of element: the request includes the entity's sub-entities. Folder names are compared in either
    // case.
    removeEntriesOfNoRecord(context, assetsFolder, { std::string(ManagedComposableElement::entityName) },
        { QStringLiteral("finding the elements' asset folders"), QStringLiteral("deleting the asset folder %1"),
            QDir::Dirs | QDir::NoDotAndDotDot, [](const QString& uuid) { return uuid.toLower(); },
            [](const QFileInfo& entry) { return entry.fileName().toLower(); } });
}

} // namespace persistent_store
