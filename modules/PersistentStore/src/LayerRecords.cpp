#include <PersistentStore/LayerRecords.hpp>

#include <PersistentStore/CompositionRecords.hpp>
#include <PersistentStore/DrawingSequenceRecords.hpp>
#include <PersistentStore/MediaElementRecords.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <PersistentStore/TextElementRecords.hpp>
#include <PersistentStore/ToolDocumentRecords.hpp>

#include "MotionArchive.hpp"
#include "RecordSupport.hpp"

#include <Common/Directories.hpp>

#include <Model/MaskFiles.hpp>
#include <Model/MaskLoadable.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <QFile>

#include <cstdint>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using detail::fail;

namespace {

using RenderingModelPointer = std::shared_ptr<const model::RenderingModel>;

const char* const renderingModelKey = "renderingModelObj";

// The stored stamp is 32 bits wide; stamps are compared in that width.
std::int64_t storedVersion(const model::RenderingModel& renderingModel)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(renderingModel.version() & 0xffffffff));
}

RenderingModelPointer archivedModel(const ManagedComposedElement& record)
{
    const std::any kept = record.object(renderingModelKey);
    const auto* model = std::any_cast<RenderingModelPointer>(&kept);
    return model != nullptr ? *model : nullptr;
}

// A transient attribute: remembering the value does not mark the record changed.
void rememberModel(ManagedComposedElement& record, const RenderingModelPointer& renderingModel)
{
    record.setObject(renderingModelKey, renderingModel);
}

void writeMotion(ManagedComposedElement& record, const RenderingModelPointer& renderingModel)
{
    if (renderingModel == nullptr) {
        fail(ManagedModelError::renderingModelInvalid);
    }
    record.setValue("modelData", detail::archivedMotion(*renderingModel));
    record.setValue("modelVersion", storedVersion(*renderingModel));
    rememberModel(record, renderingModel);
}

// Whether the stored archive is the archive of this model: the same value, or one with the same stamp (a
// segmented model) or an equal keyframe model.
bool archiveStandsFor(const ManagedComposedElement& record, const RenderingModelPointer& renderingModel)
{
    if (renderingModel == nullptr || !record.data("modelData")) {
        return false;
    }
    const RenderingModelPointer stored = archivedModel(record);
    if (stored == nullptr) {
        return false;
    }
    if (stored == renderingModel) {
        return true;
    }
    if (stored->version() != renderingModel->version()) {
        return false;
    }
    const bool segmented = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(renderingModel.get());
    return segmented || stored->isEqual(*renderingModel);
}

std::shared_ptr<model::MaskLoadable> storedMask(const ManagedComposedElement& record, const QUuid& id)
{
    if (!record.boolean("isMasked").value_or(false)) {
        return nullptr;
    }
    const std::optional<QUrl> url = common::maskImageURL(detail::uuidText(id), false);
    if (!url || !QFile::exists(url->toLocalFile())) {
        return nullptr;
    }
    // The layer shows a snapshot: a later save that replaces the stored file leaves the mask read here as it was.
    const std::optional<QUrl> snapshot = model::snapshotMaskFile(url->toLocalFile());
    return model::MaskLoadable::create(snapshot.value_or(*url), id);
}

void writeOwnAttributes(ManagedComposedElement& record, const model::ComposedElement& layer, bool isMasked)
{
    record.setValue("uuid", detail::uuidText(layer.id));
    record.setValue("audioLevel", static_cast<double>(layer.audioLevel));
    record.setValue("isMasked", isMasked);
    record.setValue("isPersonSegmented", layer.isPersonSegmentationEnabled);
    record.setValue("layerIndex", layer.layerIndex);
    record.setValue("startTick", layer.startTick);
    record.setValue("trimTick", layer.trimTick);
}

void writeParts(ManagedComposedElement& record, const model::ComposedElement& layer, objectstore::Context& context)
{
    record.setToOne("chromaFilter",
        layer.chromaFilter ? insertChromaFilter(layer.chromaFilter, false, context) : nullptr);
    record.setCropInsets(layer.cropInsets);
    record.setToOne("toolDocument", layer.toolDocument ? insertToolDocument(layer.toolDocument, context) : nullptr);
    writeMotion(record, layer.renderingModel);
}

// The store's first camera record takes the id of the camera value it is made for, so that the value reads
// back equal; later camera values share the record.
std::shared_ptr<ManagedCameraElement> insertCameraRecord(const QUuid& id, objectstore::Context& context)
{
    auto camera = detail::insertRecord<ManagedCameraElement>(context, ManagedModelError::downcastFailed);
    camera->setValue("uuid", detail::uuidText(id));
    return camera;
}

std::shared_ptr<ManagedComposableElement> insertElement(
    const model::ComposableElementWrapper& element, const RecordCreationInputs& inputs, objectstore::Context& context)
{
    const auto locator = [&inputs, &element]() -> const model::DataLocator& {
        const auto found = inputs.dataLocators.find(element.id());
        if (found == inputs.dataLocators.end()) {
            fail(ManagedModelError::dataLocatorNotFound);
        }
        return found->second;
    };
    switch (element.kind()) {
    case model::ComposableElementWrapper::Kind::composition:
        return insertComposition(
            *element.composition(), inputs, context, CompositionReuse::unlessProjectComposition);
    case model::ComposableElementWrapper::Kind::drawingSequence:
        return insertDrawingSequence(*element.drawingSequence(), inputs.storeDataProvider, context);
    case model::ComposableElementWrapper::Kind::imageElement:
        return insertImageElement(*element.imageElement(), locator(), context);
    case model::ComposableElementWrapper::Kind::pdfElement:
        return insertPDFElement(*element.pdfElement(), locator(), context);
    case model::ComposableElementWrapper::Kind::videoElement:
        return insertVideoElement(*element.videoElement(), locator(), context);
    case model::ComposableElementWrapper::Kind::textElement:
        return insertTextElement(*element.textElement(), context);
    case model::ComposableElementWrapper::Kind::cameraElement:
        if (auto camera = PersistentStore::fetchCameraElement(context)) {
            return camera;
        }
        return insertCameraRecord(element.id(), context);
    }
    fail(ManagedModelError::elementTypeInvalid);
}

template <typename Record> Record& elementRecordOf(const ManagedComposedElement& record)
{
    auto* element = dynamic_cast<Record*>(record.toOne("element").get());
    if (element == nullptr) {
        fail(ManagedModelError::elementTypeInvalid);
    }
    return *element;
}

void updateElement(ManagedComposedElement& record, const model::ComposableElementWrapper& element,
    PendingObjectIds& pending)
{
    using Kind = model::ComposableElementWrapper::Kind;
    switch (element.kind()) {
    case Kind::composition:
        updateComposition(elementRecordOf<ManagedComposition>(record), *element.composition(), pending);
        return;
    case Kind::drawingSequence:
        updateDrawingSequence(elementRecordOf<ManagedDrawingSequence>(record), *element.drawingSequence(), nullptr);
        return;
    case Kind::imageElement:
        updateImageElement(elementRecordOf<ManagedImageElement>(record), *element.imageElement());
        return;
    case Kind::pdfElement:
        updatePDFElement(elementRecordOf<ManagedPDFElement>(record), *element.pdfElement());
        return;
    case Kind::textElement:
        updateTextElement(elementRecordOf<ManagedTextElement>(record), *element.textElement());
        return;
    case Kind::videoElement:
        updateVideoElement(elementRecordOf<ManagedVideoElement>(record), *element.videoElement());
        return;
    case Kind::cameraElement:
        static_cast<void>(elementRecordOf<ManagedCameraElement>(record));
        return;
    }
}

void bindElement(const ManagedComposedElement& record, const model::ComposableElementWrapper& element)
{
    using Kind = model::ComposableElementWrapper::Kind;
    switch (element.kind()) {
    case Kind::composition:
        bindPersistentStoreIds(elementRecordOf<ManagedComposition>(record), *element.composition());
        return;
    case Kind::drawingSequence:
        bindPersistentStoreIds(elementRecordOf<ManagedDrawingSequence>(record), *element.drawingSequence());
        return;
    case Kind::imageElement:
        bindPersistentStoreId(elementRecordOf<ManagedImageElement>(record), *element.imageElement());
        return;
    case Kind::pdfElement:
        bindPersistentStoreId(elementRecordOf<ManagedPDFElement>(record), *element.pdfElement());
        return;
    case Kind::textElement:
        bindPersistentStoreId(elementRecordOf<ManagedTextElement>(record), *element.textElement());
        return;
    case Kind::videoElement:
        bindPersistentStoreId(elementRecordOf<ManagedVideoElement>(record), *element.videoElement());
        return;
    case Kind::cameraElement:
        bindPersistentStoreId(elementRecordOf<ManagedCameraElement>(record), *element.cameraElement());
        return;
    }
}

void updateParts(ManagedComposedElement& record, const model::ComposedElement& layer, objectstore::Context& context)
{
    auto chromaFilter = std::dynamic_pointer_cast<ManagedChromaFilter>(record.toOne("chromaFilter"));
    if (layer.chromaFilter) {
        if (chromaFilter == nullptr) {
            chromaFilter = insertChromaFilter(std::nullopt, false, context);
            record.setToOne("chromaFilter", chromaFilter);
        }
        updateChromaFilter(*chromaFilter, *layer.chromaFilter);
    } else if (chromaFilter != nullptr) {
        record.setToOne("chromaFilter", nullptr);
        context.deleteObject(chromaFilter);
    }

    auto toolDocument = std::dynamic_pointer_cast<ManagedToolDocument>(record.toOne("toolDocument"));
    if (layer.toolDocument) {
        if (toolDocument == nullptr) {
            toolDocument = detail::insertRecord<ManagedToolDocument>(context, ManagedModelError::insertNewObjectType);
            record.setToOne("toolDocument", toolDocument);
        }
        updateToolDocument(*toolDocument, *layer.toolDocument);
    } else if (toolDocument != nullptr) {
        record.setToOne("toolDocument", nullptr);
        context.deleteObject(toolDocument);
    }
}

template <typename T> void setIfChanged(ManagedComposedElement& record, std::string_view key, const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (record.boolean(key) != value) {
            record.setValue(key, value);
        }
    } else {
        if (record.integer(key) != value) {
            record.setValue(key, value);
        }
    }
}

} // namespace

model::CameraElement readCameraElement(const ManagedCameraElement& record, ElementCache* elementCache)
{
    const std::optional<QUuid> id = detail::uuidFromText(record.string("uuid"));
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    if (elementCache != nullptr) {
        if (const auto cached = elementCache->find(*id); cached != elementCache->end()) {
            const auto* wrapper = std::get_if<model::ComposableElementWrapper>(&cached->second);
            if (wrapper == nullptr || wrapper->cameraElement() == nullptr) {
                fail(ManagedModelError::elementTypeDoesNotMatch);
            }
            return *wrapper->cameraElement();
        }
    }
    model::CameraElement camera(*id);
    camera.persistentStoreId()->setObjectIdentifier(record.objectId());
    if (elementCache != nullptr) {
        elementCache->insert_or_assign(*id, model::ComposableElementWrapper(camera));
    }
    return camera;
}

model::ComposableElementWrapper readComposableElement(
    const ManagedComposedElement& record, ElementCache* elementCache, const MakeWorker& makeWorker)
{
    const std::shared_ptr<objectstore::ManagedObject> element = record.toOne("element");
    if (const auto* camera = dynamic_cast<const ManagedCameraElement*>(element.get())) {
        return readCameraElement(*camera, elementCache);
    }
    if (const auto* video = dynamic_cast<const ManagedVideoElement*>(element.get())) {
        return readVideoElement(*video, elementCache);
    }
    if (const auto* image = dynamic_cast<const ManagedImageElement*>(element.get())) {
        return readImageElement(*image, elementCache);
    }
    if (const auto* sequence = dynamic_cast<const ManagedDrawingSequence*>(element.get())) {
        model::DrawingSequence value = readDrawingSequence(*sequence, elementCache);
        if (elementCache != nullptr) {
            elementCache->insert_or_assign(value.id(), model::ComposableElementWrapper(value));
        }
        return value;
    }
    if (const auto* composition = dynamic_cast<const ManagedComposition*>(element.get())) {
        return readComposition(*composition, elementCache, makeWorker);
    }
    if (auto* text = dynamic_cast<ManagedTextElement*>(element.get())) {
        return readTextElement(*text, elementCache);
    }
    if (const auto* pdf = dynamic_cast<const ManagedPDFElement*>(element.get())) {
        return readPDFElement(*pdf, elementCache);
    }
    fail(ManagedModelError::elementTypeInvalid);
}

model::ComposedElement readComposedElement(
    ManagedComposedElement& record, ElementCache* elementCache, const MakeWorker& makeWorker)
{
    const std::optional<QUuid> id = detail::uuidFromText(record.string("uuid"));
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    const std::optional<QByteArray> modelData = record.data("modelData");
    if (!modelData) {
        fail(ManagedModelError::renderingModelNotFound);
    }
    RenderingModelPointer renderingModel = archivedModel(record);
    if (renderingModel == nullptr) {
        renderingModel = detail::unarchivedMotion(*modelData);
        // Remembered without touching modelVersion, so that opening a project leaves its records unchanged.
        rememberModel(record, renderingModel);
    }
    model::ComposableElementWrapper element = readComposableElement(record, elementCache, makeWorker);
    std::shared_ptr<model::Worker> worker = makeWorker ? makeWorker(element) : nullptr;

    std::optional<common::ChromaFilter> chromaFilter;
    if (const auto* filter = dynamic_cast<const ManagedChromaFilter*>(record.toOne("chromaFilter").get())) {
        chromaFilter = common::ChromaFilter(filter->boolean("enabled").value_or(false), filter->chromaColor(),
            filter->outputColor(), static_cast<float>(filter->real("threshold").value_or(0)),
            static_cast<float>(filter->real("smoothing").value_or(0)));
    }
    std::optional<model::ToolDocument> toolDocument;
    if (const auto* tools = dynamic_cast<const ManagedToolDocument*>(record.toOne("toolDocument").get())) {
        toolDocument = readToolDocument(*tools);
    }
    model::ComposedElement layer(static_cast<float>(record.real("audioLevel").value_or(0)), chromaFilter,
        record.cropInsets(), std::move(element), *id, record.boolean("isPersonSegmented").value_or(false),
        record.integer("layerIndex").value_or(0), storedMask(record, *id), nullptr, std::move(renderingModel),
        record.integer("startTick").value_or(0), toolDocument, record.integer("trimTick").value_or(0),
        std::move(worker));
    layer.persistentStoreId()->setObjectIdentifier(record.objectId());
    return layer;
}

std::shared_ptr<ManagedComposedElement> insertComposedElement(
    const model::ComposedElement& layer, const RecordCreationInputs& inputs, objectstore::Context& context)
{
    auto record = detail::insertRecord<ManagedComposedElement>(context, ManagedModelError::downcastFailed);
    writeOwnAttributes(*record, layer, inputs.maskedComposedElementIds.contains(layer.id));
    writeParts(*record, layer, context);
    record->setToOne("element", insertElement(layer.element, inputs, context));
    layer.persistentStoreId()->setId({});
    return record;
}

std::shared_ptr<ManagedComposedElement> insertComposedElement(
    const model::ComposedElement& layer, const std::shared_ptr<ManagedComposableElement>& element)
{
    objectstore::Context& context = detail::contextOf(*element);
    auto record = detail::insertRecord<ManagedComposedElement>(context, ManagedModelError::downcastFailed);
    writeOwnAttributes(*record, layer, layer.maskLoadable != nullptr);
    record->setToOne("element", element);
    writeParts(*record, layer, context);
    return record;
}

void updateComposedElement(ManagedComposedElement& record, const model::ComposedElement& layer, PendingObjectIds& pending)
{
    objectstore::Context& context = detail::contextOf(record);
    if (detail::uuidFromText(record.string("uuid")) != layer.id) {
        fail(ManagedModelError::uuidNotMatched);
    }
    updateElement(record, layer.element, pending);
    updateParts(record, layer, context);
    if (static_cast<float>(record.real("audioLevel").value_or(0)) != layer.audioLevel) {
        record.setValue("audioLevel", static_cast<double>(layer.audioLevel));
    }
    if (record.cropInsets() != layer.cropInsets) {
        record.setCropInsets(layer.cropInsets);
    }
    setIfChanged(record, "layerIndex", layer.layerIndex);
    setIfChanged(record, "isMasked", layer.maskLoadable != nullptr);
    stageMaskFile(layer, pending);
    setIfChanged(record, "isPersonSegmented", layer.isPersonSegmentationEnabled);
    if (!archiveStandsFor(record, layer.renderingModel)) {
        writeMotion(record, layer.renderingModel);
    }
    setIfChanged(record, "startTick", layer.startTick);
    setIfChanged(record, "trimTick", layer.trimTick);
}

void stageMaskFile(const model::ComposedElement& layer, PendingObjectIds& pending)
{
    if (!layer.maskLoadable || !layer.maskLoadable->url().isLocalFile()) {
        return;
    }
    const QString source = layer.maskLoadable->url().toLocalFile();
    const std::optional<QUrl> stored = common::maskImageURL(detail::uuidText(layer.id), true);
    if (!stored || !QFile::exists(source)) {
        return;
    }
    pending.maskFiles().stage(source, stored->toLocalFile());
}

void bindPersistentStoreIds(const ManagedComposedElement& record, const model::ComposedElement& layer)
{
    const std::optional<QString> uuid = record.string("uuid");
    if (!uuid || *uuid != detail::uuidText(layer.id)) {
        fail(ManagedModelError::uuidNotMatched);
    }
    detail::bindObjectId(*layer.persistentStoreId(), record.objectId());
    bindElement(record, layer.element);
}

void bindPersistentStoreId(const ManagedCameraElement& record, const model::CameraElement& camera)
{
    detail::bindObjectId(*camera.persistentStoreId(), record.objectId());
}

std::shared_ptr<ManagedChromaFilter> insertChromaFilter(
    const std::optional<common::ChromaFilter>& filter, bool defaultEnabled, objectstore::Context& context)
{
    auto record = detail::insertRecord<ManagedChromaFilter>(context, ManagedModelError::insertNewObjectType);
    record->setChromaColor(filter ? filter->chromaColor() : QColor::fromRgbF(0, 1, 0, 1));
    record->setValue("enabled", filter ? filter->enabled() : defaultEnabled);
    record->setOutputColor(filter ? filter->outputColor() : std::nullopt);
    record->setValue("smoothing", static_cast<double>(filter ? filter->smoothing() : 0.1F));
    record->setValue("threshold", static_cast<double>(filter ? filter->threshold() : 0.4F));
    return record;
}

void updateChromaFilter(ManagedChromaFilter& record, const common::ChromaFilter& filter)
{
    if (record.chromaColor() != filter.chromaColor()) {
        record.setChromaColor(filter.chromaColor());
    }
    if (record.boolean("enabled") != filter.enabled()) {
        record.setValue("enabled", filter.enabled());
    }
    if (record.outputColor() != filter.outputColor()) {
        record.setOutputColor(filter.outputColor());
    }
    if (static_cast<float>(record.real("smoothing").value_or(0)) != filter.smoothing()) {
        record.setValue("smoothing", static_cast<double>(filter.smoothing()));
    }
    if (static_cast<float>(record.real("threshold").value_or(0)) != filter.threshold()) {
        record.setValue("threshold", static_cast<double>(filter.threshold()));
    }
}

void rescaleCameraMotion(ManagedComposedElement& record, double factor)
{
    if (dynamic_cast<const ManagedCameraElement*>(record.toOne("element").get()) == nullptr) {
        return;
    }
    const std::optional<QByteArray> modelData = record.data("modelData");
    if (!modelData) {
        return;
    }
    if (const RenderingModelPointer rescaled = detail::rescaledSegmentedMotion(*modelData, factor)) {
        try {
            writeMotion(record, rescaled);
        } catch (const std::exception&) {
            // An archive that cannot be written leaves the record as it was.
        }
    }
}

} // namespace persistent_store
