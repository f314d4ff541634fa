#include <PersistentStore/PersistentStore.hpp>

#include "StoreLog.hpp"

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <platform/files/FileRemoval.hpp>
#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ObjectStoreError.hpp>

#include <QDir>
#include <QFileInfo>
#include <QSet>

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
    const QDir folder(masksFolder);
    if (!folder.exists()) {
        return;
    }
    QSet<QString> maskedLayers;
    bool fetched = false;
    context.performAndWait([&] {
        try {
            for (const auto& layer : context.fetch(
                     { std::string(ManagedComposedElement::entityName), Predicate::equals("isMasked", true) })) {
                if (const std::optional<QString> uuid = layer->string("uuid")) {
                    maskedLayers.insert(*uuid);
                }
            }
            fetched = true;
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(QStringLiteral("finding masked layers"), exception);
        }
    });
    if (!fetched) {
        return;
    }
    for (const QFileInfo& entry :
        folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        if (maskedLayers.contains(entry.completeBaseName())) {
            continue;
        }
        if (const std::error_code error = platform::files::removeItemIfExists(entry.absoluteFilePath())) {
            detail::logFailure(QStringLiteral("deleting the mask file %1").arg(entry.fileName()),
                QString::fromStdString(error.message()));
        }
    }
}

void PersistentStore::deleteUnreferencedAssetFolders(objectstore::Context& context, const QString& assetsFolder)
{
    const QDir folder(assetsFolder);
    if (!folder.exists()) {
        return;
    }
    QSet<QString> usedFolders;
    bool fetched = false;
    context.performAndWait([&] {
        try {
            // Every kind of element: the request includes the entity's sub-entities.
            for (const auto& element : context.fetch({ std::string(ManagedComposableElement::entityName) })) {
                if (const std::optional<QString> uuid = element->string("uuid")) {
                    usedFolders.insert(uuid->toLower());
                }
            }
            fetched = true;
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(QStringLiteral("finding the elements' asset folders"), exception);
        }
    });
    if (!fetched) {
        return;
    }
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (usedFolders.contains(entry.fileName().toLower())) {
            continue;
        }
        if (const std::error_code error = platform::files::removeItemIfExists(entry.absoluteFilePath())) {
            detail::logFailure(QStringLiteral("deleting the asset folder %1").arg(entry.fileName()),
                QString::fromStdString(error.message()));
        }
    }
}

} // namespace persistent_store
