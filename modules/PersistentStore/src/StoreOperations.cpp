#include <PersistentStore/PersistentStore.hpp>

#include <PersistentStore/CompositionDocumentRecords.hpp>
#include <PersistentStore/CompositionRecords.hpp>
#include <PersistentStore/DocumentRecords.hpp>
#include <PersistentStore/DrawingSequenceRecords.hpp>
#include <PersistentStore/LayerRecords.hpp>
#include <PersistentStore/MediaElementRecords.hpp>
#include <PersistentStore/PersistentStoreError.hpp>
#include <PersistentStore/TextElementRecords.hpp>

#include "RecordSupport.hpp"
#include "StoreLog.hpp"

#include <platform/objectstore/ObjectStoreError.hpp>

#include <QStringList>

#include <functional>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using detail::fail;

namespace {

// Runs the step; any failure rolls the context back before it leaves.
template <typename Step> auto rollingBackOnFailure(objectstore::Context& context, Step&& step)
{
    try {
        return step();
    } catch (...) {
        context.rollback();
        throw;
    }
}

template <typename Record, typename Value>
void insertAndBind(objectstore::Context& context, const Value& value, const std::shared_ptr<Record>& record)
{
    context.save();
    if constexpr (requires { bindPersistentStoreIds(*record, value); }) {
        bindPersistentStoreIds(*record, value);
    } else {
        bindPersistentStoreId(*record, value);
    }
}

} // namespace

model::CompositionDocument PersistentStore::compositionDocument(
    const model::PersistentStoreId& persistentStoreId, const MakeWorker& makeWorker)
{
    return readCompositionDocument(*record<ManagedCompositionDocument>(persistentStoreId), makeWorker);
}

std::optional<model::GalleryDocument> PersistentStore::galleryDocument(const model::PersistentStoreId& elementDocumentId)
{
    const auto document = record<ManagedElementDocument>(elementDocumentId);
    auto gallery = std::dynamic_pointer_cast<ManagedGalleryDocument>(document->toOne("galleryDocument"));
    if (gallery == nullptr) {
        return std::nullopt;
    }
    return readGalleryDocument(*gallery);
}

std::pair<DrawingGraphicsData, DrawingRenderingData> PersistentStore::drawingData(
    const model::PersistentStoreId& drawingId)
{
    const auto drawing = record<ManagedDrawing>(drawingId);
    DrawingGraphicsData graphics = graphicsDataValue(*drawing);
    return { std::move(graphics), renderingDataValue(*drawing) };
}

DrawingGraphicsData PersistentStore::drawingGraphicsData(const model::PersistentStoreId& drawingId)
{
    return graphicsDataValue(*record<ManagedDrawing>(drawingId));
}

DrawingRenderingData PersistentStore::drawingRenderingData(const model::PersistentStoreId& drawingId)
{
    return renderingDataValue(*record<ManagedDrawing>(drawingId));
}

std::int32_t PersistentStore::drawingVersion(const model::PersistentStoreId& drawingId)
{
    return static_cast<std::int32_t>(record<ManagedDrawing>(drawingId)->integer("version").value_or(0));
}

std::optional<model::DrawingSequenceDocument> PersistentStore::drawingSequenceDocument(
    const model::DrawingSequence& drawingSequence, bool createIfMissing)
{
    const auto sequence = record<ManagedDrawingSequence>(*drawingSequence.persistentStoreId());
    auto document = std::dynamic_pointer_cast<ManagedDrawingSequenceDocument>(sequence->toOne("drawingSequenceDocument"));
    if (document == nullptr) {
        if (!createIfMissing) {
            return std::nullopt;
        }
        document = persistent_store::insertDrawingSequenceDocument(std::nullopt, sequence);
    }
    return readDrawingSequenceDocument(*document, drawingSequence);
}

std::optional<model::DataLocator> PersistentStore::dataLocator(const model::ComposableElementWrapper& element)
{
    if (!element.isImageElement() && !element.isPDFElement() && !element.isVideoElement()) {
        return std::nullopt;
    }
    return record<ManagedMediaElement>(*element.persistentStoreId())->dataLocator();
}

std::map<QUuid, model::DataLocator> PersistentStore::dataLocators(const model::Composition& composition)
{
    std::map<QUuid, model::DataLocator> locators;
    // Depth first in layer order, so the first layer of an element wins at any depth too.
    const std::function<void(const model::Composition&)> collect = [&](const model::Composition& current) {
        for (const model::ComposedElement& layer : current.composedElements) {
            if (const model::Composition* nested = layer.element.composition()) {
                collect(*nested);
            } else if (std::optional<model::DataLocator> locator = dataLocator(layer.element)) {
                locators.emplace(layer.element.id(), std::move(*locator));
            }
        }
    };
    collect(composition);
    return locators;
}

std::vector<model::GalleryDocument> PersistentStore::galleryDocuments(const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    std::vector<model::GalleryDocument> documents;
    for (const auto& gallery : fetchGalleryDocuments(storeContext)) {
        try {
            documents.push_back(readGalleryDocument(*gallery));
        } catch (const std::exception& exception) {
            detail::logFailure(QStringLiteral("reading a gallery entry"), exception);
        }
    }
    return documents;
}

namespace {

std::shared_ptr<ManagedCameraElement> storeCameraRecord(objectstore::Context& context, const std::optional<QUuid>& id)
{
    if (auto camera = PersistentStore::fetchCameraElement(context)) {
        return camera;
    }
    auto camera = detail::insertRecord<ManagedCameraElement>(context, ManagedModelError::downcastFailed);
    if (id) {
        camera->setValue("uuid", detail::uuidText(*id));
    }
    return camera;
}

} // namespace

model::CameraElement PersistentStore::cameraElement(const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    const auto camera = storeCameraRecord(storeContext, std::nullopt);
    const std::optional<QUuid> id = detail::uuidFromText(camera->string("uuid"));
    if (!id) {
        fail(ManagedModelError::uuidError);
    }
    if (camera->objectId().isTemporary()) {
        storeContext.save();
    }
    model::CameraElement value(*id);
    value.persistentStoreId()->setObjectIdentifier(camera->objectId());
    return value;
}

void PersistentStore::updateCompositionDocument(const model::CompositionDocument& document)
{
    if (document.isTutorial) {
        return;
    }
    const std::vector<QUuid> leftOut = persistent_store::updateCompositionDocument(
        *record<ManagedCompositionDocument>(*document.persistentStoreId()), document);
    if (!leftOut.empty()) {
        QStringList layers;
        for (const QUuid& layer : leftOut) {
            layers.append(detail::uuidText(layer));
        }
        throw PersistentStoreException(PersistentStoreError::layersNotStored,
            QStringLiteral("their elements are no longer stored: %1").arg(layers.join(QStringLiteral(", "))));
    }
}

void PersistentStore::updateGalleryDocument(const model::GalleryDocument& document)
{
    persistent_store::updateGalleryDocument(*record<ManagedGalleryDocument>(*document.persistentStoreId()), document);
}

void PersistentStore::updateDrawingSequenceDocument(const model::DrawingSequenceDocument& document,
    const DrawingStoreDataProvider& storeDataProvider, const std::optional<QByteArray>& thumbnailData)
{
    const auto stored = record<ManagedDrawingSequenceDocument>(*document.persistentStoreId());
    objectstore::Context& storeContext = detail::contextOf(*stored);
    if (const auto gallery = stored->toOne("galleryDocument"); thumbnailData && gallery != nullptr) {
        gallery->setValue("thumbnailData", *thumbnailData);
    }
    persistent_store::updateDrawingSequenceDocument(*stored, document, &storeDataProvider);
    const auto sequence = stored->toOne("drawingSequence");
    if (sequence == nullptr) {
        return;
    }
    const auto drawings = sequence->toMany("drawings");
    const bool allDrawings = std::all_of(drawings.begin(), drawings.end(),
        [](const auto& drawing) { return std::dynamic_pointer_cast<ManagedDrawing>(drawing) != nullptr; });
    if (!allDrawings) {
        return;
    }
    // The bytes of a long sequence leave memory once saved.
    for (const auto& drawing : drawings) {
        for (const char* part : { "graphicsData", "renderingData" }) {
            if (const auto data = drawing->toOne(part)) {
                storeContext.refresh(data);
            }
        }
    }
}

void PersistentStore::deleteGalleryDocument(const model::GalleryDocument& document)
{
    objectstore::Context& storeContext = managedObjectContext(*document.persistentStoreId());
    const auto gallery = record<ManagedGalleryDocument>(*document.persistentStoreId());
    if (!deleteAndSave(gallery)) {
        detail::logFailure(QStringLiteral("deleting a gallery entry"), QStringLiteral("the deletion was not saved"));
    }
    storeContext.save();
    std::ignore = deleteOrphans();
}

void PersistentStore::insertCompositionDocument(
    const model::CompositionDocument& document, const RecordCreationInputs& inputs, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    storeContext.save();
    rollingBackOnFailure(storeContext, [&] {
        const auto stored = persistent_store::insertCompositionDocument(document, inputs, storeContext);
        insertAndBind(storeContext, document, stored);
    });
}

void PersistentStore::insertGalleryDocument(const model::GalleryDocument& galleryDocument,
    const model::CompositionDocument& document, const RecordCreationInputs& inputs, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    storeContext.save();
    rollingBackOnFailure(storeContext, [&] {
        const auto stored = persistent_store::insertCompositionDocument(document, inputs, storeContext);
        const auto gallery = persistent_store::insertGalleryDocument(galleryDocument, stored);
        storeContext.save();
        bindPersistentStoreId(*gallery, galleryDocument);
        bindPersistentStoreIds(*stored, document);
        galleryDocument.elementDocumentPersistentStoreId()->setObjectIdentifier(stored->objectId());
    });
}

void PersistentStore::insertComposition(
    const model::Composition& composition, const RecordCreationInputs& inputs, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    insertAndBind(storeContext, composition,
        persistent_store::insertComposition(
            composition, inputs, storeContext, CompositionReuse::unlessProjectComposition));
}

void PersistentStore::insertDrawingSequence(const model::DrawingSequence& drawingSequence,
    const DrawingStoreDataProvider& storeDataProvider, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    insertAndBind(storeContext, drawingSequence,
        persistent_store::insertDrawingSequence(drawingSequence, storeDataProvider, storeContext));
}

void PersistentStore::insertTextElement(const model::TextElement& textElement, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    insertAndBind(storeContext, textElement, persistent_store::insertTextElement(textElement, storeContext));
}

void PersistentStore::insertImageElement(
    const model::ImageElement& element, const model::DataLocator& dataLocator, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    insertAndBind(storeContext, element, persistent_store::insertImageElement(element, dataLocator, storeContext));
}

void PersistentStore::insertPDFElement(
    const model::PDFElement& element, const model::DataLocator& dataLocator, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    insertAndBind(storeContext, element, persistent_store::insertPDFElement(element, dataLocator, storeContext));
}

void PersistentStore::insertVideoElement(
    const model::VideoElement& element, const model::DataLocator& dataLocator, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    insertAndBind(storeContext, element, persistent_store::insertVideoElement(element, dataLocator, storeContext));
}

void PersistentStore::insertCameraElement(const model::CameraElement& camera, const QString& storeIdentifier)
{
    objectstore::Context& storeContext = context(storeIdentifier);
    const auto stored = storeCameraRecord(storeContext, camera.id());
    if (stored->objectId().isTemporary()) {
        storeContext.save();
    }
    camera.persistentStoreId()->setObjectIdentifier(stored->objectId());
}

model::Drawing PersistentStore::newDrawing(const QString& storeIdentifier)
{
    return readDrawing(*insertEmptyDrawing(context(storeIdentifier)), nullptr);
}

model::DrawingSequence PersistentStore::newDrawingSequence(const QString& storeIdentifier)
{
    return readDrawingSequence(*insertEmptyDrawingSequence(context(storeIdentifier)), nullptr);
}

void PersistentStore::insertDrawingSequenceDocument(const model::DrawingSequenceDocument& document)
{
    if (!document.persistentStoreId()->isEmpty()) {
        fail(ManagedModelError::drawingSequenceDocumentAlreadyInserted);
    }
    const auto sequence = record<ManagedDrawingSequence>(*document.drawingSequence.persistentStoreId());
    if (sequence->toOne("drawingSequenceDocument") != nullptr) {
        fail(ManagedModelError::drawingSequenceAlreadyHasDocument);
    }
    const auto stored = persistent_store::insertDrawingSequenceDocument(document, sequence);
    document.persistentStoreId()->setObjectIdentifier(stored->objectId());
}

} // namespace persistent_store
