#include <PersistentStore/PersistentStore.hpp>

#include "StoreLog.hpp"

#include <CoreDataModel/ManagedComposedElement.hpp>

#include <Common/PendingMedia.hpp>

#include <platform/files/CheckedPath.hpp>
#include <platform/files/FileRemoval.hpp>
#include <platform/files/FilesError.hpp>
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

// Deletes every record the request finds that `keep` does not spare, then saves when anything changed. Once saved,
// the uuids of the deleted records join `deletedUuids` when given.
bool deleteFetched(objectstore::Context& context, const objectstore::FetchRequest& request, const QString& step,
    const std::function<bool(const objectstore::ManagedObject&)>& keep, QSet<QString>* deletedUuids = nullptr)
{
    QSet<QString> deleted;
    context.performAndWait([&] {
        try {
            for (const auto& record : context.fetch(request)) {
                if (!record->isDeleted() && !keep(*record)) {
                    if (deletedUuids != nullptr) {
                        if (const std::optional<QString> uuid = record->string("uuid")) {
                            deleted.insert(*uuid);
                        }
                    }
                    context.deleteObject(record);
                }
            }
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(step, exception);
        }
    });
    const bool saved = PersistentStore::saveIfChanged(context);
    if (saved && deletedUuids != nullptr) {
        deletedUuids->unite(deleted);
    }
    return saved;
}

// The uuids, in upper case, of the records the request finds that `select` takes; none when they cannot be read.
std::optional<QSet<QString>> uuidsOf(objectstore::Context& context, const objectstore::FetchRequest& request,
    const QString& step, const std::function<bool(const objectstore::ManagedObject&)>& select)
{
    std::optional<QSet<QString>> uuids;
    context.performAndWait([&] {
        try {
            QSet<QString> found;
            for (const auto& record : context.fetch(request)) {
                const std::optional<QString> uuid = record->string("uuid");
                if (uuid && select(*record)) {
                    found.insert(uuid->toUpper());
                }
            }
            uuids = std::move(found);
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(step, exception);
        }
    });
    return uuids;
}

bool everyRecord(const objectstore::ManagedObject&)
{
    return true;
}

// Where a note's media lies in the data folder; none for a name that would lead out of its folder.
std::optional<QString> mediaPath(const QString& dataFolder, const common::PendingMediaJournal::Note& note)
{
    try {
        if (note.kind == common::PendingMediaKind::assetFolder) {
            return platform::files::checkedJoin(QDir(dataFolder).filePath(QStringLiteral("Assets")), note.name);
        }
        return platform::files::checkedJoin(QDir(dataFolder).filePath(QStringLiteral("Masks")), note.name)
            + QStringLiteral(".PNG");
    } catch (const platform::files::FilesException& exception) {
        detail::logFailure(QStringLiteral("finding the abandoned media %1").arg(note.name), exception);
        return std::nullopt;
    }
}

void removeLogged(const QString& path, const QString& step)
{
    if (const std::error_code error = platform::files::removeItemIfExists(path)) {
        detail::logFailure(step.arg(QFileInfo(path).fileName()), QString::fromStdString(error.message()));
    }
}

bool keepNothing(const objectstore::ManagedObject&)
{
    return false;
}

} // namespace

bool PersistentStore::deleteUnreferencedLayers(
    objectstore::Context& context, const std::optional<QString>& clipboardLayerUuid, QSet<QString>* deletedUuids)
{
    return deleteFetched(
        context, { std::string(ManagedComposedElement::entityName), Predicate::isNil("referringComposition") },
        QStringLiteral("deleting layers without a project"),
        [&](const objectstore::ManagedObject& layer) {
            const std::optional<QString> uuid = layer.string("uuid");
            return uuid && clipboardLayerUuid && *uuid == *clipboardLayerUuid;
        },
        deletedUuids);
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

void PersistentStore::deleteUnusedMaskFiles(
    objectstore::Context& context, const QString& dataFolder, const QSet<QString>& deletedLayers)
{
    const objectstore::FetchRequest layers { std::string(ManagedComposedElement::entityName) };
    const std::optional<QSet<QString>> named
        = uuidsOf(context, layers, QStringLiteral("finding the layers"), everyRecord);
    const std::optional<QSet<QString>> unmasked = uuidsOf(context, layers, QStringLiteral("finding unmasked layers"),
        [](const objectstore::ManagedObject& layer) { return !layer.boolean("isMasked").value_or(false); });
    if (!named || !unmasked) {
        return;
    }
    QSet<QString> unused = *unmasked;
    for (const QString& uuid : deletedLayers) {
        if (!named->contains(uuid.toUpper())) {
            unused.insert(uuid.toUpper());
        }
    }
    const QDir masks(QDir(dataFolder).filePath(QStringLiteral("Masks")));
    for (const QString& uuid : unused) {
        removeLogged(masks.filePath(uuid + QStringLiteral(".PNG")), QStringLiteral("deleting the mask file %1"));
    }
}

void PersistentStore::deleteMediaOfAbandonedNotes(objectstore::Context& context, const QString& dataFolder)
{
    const common::PendingMediaJournal journal(dataFolder);
    const std::vector<common::PendingMediaJournal::Note> notes = journal.abandoned();
    if (notes.empty()) {
        return;
    }
    // Every kind of element: the request includes the entity's sub-entities.
    const std::optional<QSet<QString>> elements
        = uuidsOf(context, { std::string(ManagedComposableElement::entityName) },
            QStringLiteral("finding the elements' asset folders"), everyRecord);
    const std::optional<QSet<QString>> layers = uuidsOf(context, { std::string(ManagedComposedElement::entityName) },
        QStringLiteral("finding the layers' mask files"), everyRecord);
    if (!elements || !layers) {
        return;
    }
    for (const common::PendingMediaJournal::Note& note : notes) {
        const bool isAssetFolder = note.kind == common::PendingMediaKind::assetFolder;
        const QSet<QString>& named = isAssetFolder ? *elements : *layers;
        if (!named.contains(note.name.toUpper())) {
            const std::optional<QString> path = mediaPath(dataFolder, note);
            if (!path) {
                continue;
            }
            const std::error_code error = platform::files::removeItemIfExists(*path);
            if (error) {
                // The note stays for the next try.
                detail::logFailure(QStringLiteral("deleting the abandoned media %1").arg(note.name),
                    QString::fromStdString(error.message()));
                continue;
            }
        }
        journal.settle(note.kind, note.name);
    }
}

} // namespace persistent_store
