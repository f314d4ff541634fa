#include <PersistentStore/PersistentStore.hpp>

#include "StoreLog.hpp"

#include <platform/objectstore/FetchRequest.hpp>
#include <platform/objectstore/ObjectStoreError.hpp>

#include <QUuid>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;

namespace {

template <typename Record>
std::shared_ptr<Record> fetchFirst(objectstore::Context& context, objectstore::FetchRequest request)
{
    std::shared_ptr<Record> first;
    context.performAndWait([&] {
        try {
            const auto records = context.fetch(request);
            if (!records.empty()) {
                first = std::dynamic_pointer_cast<Record>(records.front());
            }
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(
                QStringLiteral("fetching %1").arg(QString::fromStdString(request.entityName)), exception);
        }
    });
    return first;
}

objectstore::FetchRequest byUuid(std::string_view entityName, const QString& uuid)
{
    return { std::string(entityName), objectstore::Predicate::equalsIgnoringCase("uuid", uuid) };
}

} // namespace

std::shared_ptr<ManagedCameraElement> PersistentStore::fetchCameraElement(objectstore::Context& context)
{
    return fetchFirst<ManagedCameraElement>(context, ManagedCameraElement::fetchRequest());
}

std::shared_ptr<ManagedComposableElement> PersistentStore::fetchComposableElement(
    const QString& uuid, objectstore::Context& context)
{
    return fetchFirst<ManagedComposableElement>(context, byUuid(ManagedComposableElement::entityName, uuid));
}

std::shared_ptr<ManagedDrawing> PersistentStore::fetchDrawing(const QString& uuid, objectstore::Context& context)
{
    return fetchFirst<ManagedDrawing>(context, byUuid(ManagedDrawing::entityName, uuid));
}

std::vector<std::shared_ptr<ManagedGalleryDocument>> PersistentStore::fetchGalleryDocuments(
    objectstore::Context& context)
{
    std::vector<std::shared_ptr<ManagedGalleryDocument>> documents;
    context.performAndWait([&] {
        objectstore::FetchRequest request = ManagedGalleryDocument::fetchRequest();
        request.sortDescriptors = { { "lastEditedDate", false } };
        try {
            for (const auto& record : context.fetch(request)) {
                if (auto document = std::dynamic_pointer_cast<ManagedGalleryDocument>(record)) {
                    documents.push_back(std::move(document));
                }
            }
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(QStringLiteral("fetching the gallery"), exception);
            return;
        }
        bool repaired = false;
        for (const auto& document : documents) {
            if (!document->uuid("uuid")) {
                document->setValue("uuid", QUuid::createUuid());
                repaired = true;
            }
        }
        if (repaired) {
            std::ignore = saveIfChanged(context);
        }
    });
    return documents;
}

bool PersistentStore::deleteAndSave(const std::shared_ptr<objectstore::ManagedObject>& record)
{
    objectstore::Context* context = record ? record->context() : nullptr;
    if (context == nullptr) {
        return false;
    }
    bool saved = false;
    context->performAndWait([&] {
        context->deleteObject(record);
        saved = saveIfChanged(*context);
    });
    return saved;
}

bool PersistentStore::saveIfChanged(objectstore::Context& context)
{
    if (!context.hasChanges()) {
        return true;
    }
    bool saved = false;
    context.performAndWait([&] {
        try {
            context.save();
            saved = true;
        } catch (const objectstore::ObjectStoreException& exception) {
            detail::logFailure(QStringLiteral("saving"), exception);
        }
    });
    return saved;
}

} // namespace persistent_store
