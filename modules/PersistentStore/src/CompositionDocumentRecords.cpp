#include <PersistentStore/CompositionDocumentRecords.hpp>

#include <PersistentStore/CompositionRecords.hpp>
#include <PersistentStore/LayerRecords.hpp>

#include "RecordSupport.hpp"
#include "StoreLog.hpp"

#include <CoreDataModel/CodedAttributes.hpp>
#include <CoreDataModel/ManagedComposedElement.hpp>
#include <Model/CompositionViewBounds.hpp>

#include <QSizeF>

#include <utility>

namespace persistent_store {

namespace objectstore = platform::objectstore;
using namespace core_data_model;
using detail::fail;

namespace {

objectstore::Value optionalText(const std::optional<QString>& text)
{
    return text ? objectstore::Value(*text) : objectstore::Value();
}

std::shared_ptr<ManagedComposition> compositionOf(const ManagedCompositionDocument& record)
{
    return std::dynamic_pointer_cast<ManagedComposition>(record.toOne("composition"));
}

std::int64_t selectedIndex(const model::CompositionDocument& document, bool byEquality)
{
    if (!document.selectedComposedElement) {
        return -1;
    }
    const auto& layers = document.composition.composedElements;
    for (std::size_t index = 0; index < layers.size(); ++index) {
        const bool match = byEquality ? layers[index] == *document.selectedComposedElement
                                      : layers[index].id == document.selectedComposedElement->id;
        if (match) {
            return static_cast<std::int64_t>(index);
        }
    }
    return -1;
}

template <typename T> void setIntegerIfChanged(objectstore::ManagedObject& record, std::string_view key, T value)
{
    const auto wanted = static_cast<std::int64_t>(value);
    if (record.integer(key) != wanted) {
        record.setValue(key, wanted);
    }
}

void setTextIfChanged(objectstore::ManagedObject& record, std::string_view key, const std::optional<QString>& text)
{
    if (record.string(key) != text) {
        record.setValue(key, optionalText(text));
    }
}

// The settings that insert and update share, each written when it differs from what the record reads as.
void writeSettings(ManagedCompositionDocument& record, const model::CompositionDocument& document)
{
    if (record.aspectRatio() != document.aspectRatio) {
        record.setAspectRatio(document.aspectRatio);
    }
    if (record.cameraDevice() != document.cameraDevice) {
        record.setCameraDevice(document.cameraDevice);
    }
    setIntegerIfChanged(record, "cameraPosition", model::index(document.cameraPosition));
    setIntegerIfChanged(record, "captureType", model::index(document.captureType));
    setTextIfChanged(record, "filename", document.filename);
    if (model::rawValue(record.gifFrameRate()) != model::rawValue(document.gifFrameRate)) {
        record.setGifFrameRate(document.gifFrameRate);
    }
    if (record.imageFormat() != document.imageFormat) {
        record.setImageFormat(document.imageFormat);
    }
    if (record.imageQuality() != document.imageQuality) {
        record.setImageQuality(document.imageQuality);
    }
    if (record.boolean("locked") != document.isLocked) {
        record.setValue("locked", document.isLocked);
    }
    setIntegerIfChanged(record, "maxLayerCount", document.maxLayerCount);
    if (record.orientation() != document.orientation) {
        record.setOrientation(document.orientation);
    }
    if (record.outputResolution() != document.outputResolution) {
        record.setOutputResolution(document.outputResolution);
    }
    setTextIfChanged(record, "tags", document.tags);
    setTextIfChanged(record, "title", document.title);
    if (record.videoCameraResolution() != document.videoCameraResolution) {
        record.setVideoCameraResolution(document.videoCameraResolution);
    }
    if (record.videoFileFormat() != document.videoFileFormat) {
        record.setVideoFileFormat(document.videoFileFormat);
    }
}

void writeViewState(ManagedCompositionDocument& record, const model::CompositionDocument& document)
{
    setIntegerIfChanged(record, "playheadTick", document.playheadTick);
    if (record.viewCenter() != document.viewCenter) {
        record.setViewCenter(document.viewCenter);
    }
    if (record.real("viewScale") != document.viewScale) {
        record.setValue("viewScale", document.viewScale);
    }
    setIntegerIfChanged(record, "selectedLayerIndex", document.selectedLayerIndex);
}

struct OldVideoSizeConversion {
    model::AspectRatio aspectRatio;
    model::OutputResolution outputResolution;
};

std::optional<OldVideoSizeConversion> conversionFor(model::VideoPreset preset)
{
    switch (preset) {
    case model::VideoPreset::hd4K3840x2160:
        return OldVideoSizeConversion { model::AspectRatio::ar16x9, model::OutputResolution::highest };
    case model::VideoPreset::hd1920x1080:
        return OldVideoSizeConversion { model::AspectRatio::ar16x9, model::OutputResolution::high };
    case model::VideoPreset::hd1280x720:
        return OldVideoSizeConversion { model::AspectRatio::ar16x9, model::OutputResolution::medium };
    case model::VideoPreset::vga640x480:
        return OldVideoSizeConversion { model::AspectRatio::ar4x3, model::OutputResolution::low };
    }
    return std::nullopt;
}

// The view the project was left with, or the default one when that lies out of bounds (an absent scale included):
// only the view is lost, never the project.
std::pair<QPointF, double> readView(const ManagedCompositionDocument& record)
{
    using Bounds = model::CompositionViewBounds;
    const QPointF center = record.viewCenter();
    const std::optional<double> scale = record.real("viewScale");
    if (scale && Bounds::contains(center, *scale)) {
        return { center, *scale };
    }
    detail::logFailure(QStringLiteral("reading a project's view"),
        QStringLiteral("the view scale %1 at (%2, %3) is out of bounds; the project opens at the default view")
            .arg(scale ? QString::number(*scale) : QStringLiteral("(none)"))
            .arg(center.x())
            .arg(center.y()));
    return { Bounds::defaultCenter, Bounds::defaultScale };
}

} // namespace

model::CompositionDocument readCompositionDocument(const ManagedCompositionDocument& record, const MakeWorker& makeWorker)
{
    const std::shared_ptr<ManagedComposition> compositionRecord = compositionOf(record);
    if (compositionRecord == nullptr) {
        fail(ManagedModelError::compositionNotFound);
    }
    const std::optional<model::CameraPosition> cameraPosition
        = model::cameraPositionFromIndex(record.integer("cameraPosition").value_or(0));
    if (!cameraPosition) {
        fail(ManagedModelError::cameraPositionInvalid);
    }
    const std::optional<model::CaptureType> captureType
        = model::captureTypeFromIndex(record.integer("captureType").value_or(0));
    if (!captureType) {
        fail(ManagedModelError::captureTypeInvalid);
    }
    // A project whose canvas (an absent one included) lies out of bounds is one no editor can show; a nested
    // composition's canvas may be empty (drawing-product groups have none).
    if (!model::Composition::isCanvasFrameWithinBounds(compositionRecord->canvasFrame())) {
        fail(ManagedModelError::elementDocumentInvalid);
    }
    const auto [viewCenter, viewScale] = readView(record);
    ElementCache elementCache;
    model::Composition composition = readComposition(*compositionRecord, &elementCache, makeWorker);
    std::optional<model::ComposedElement> selected;
    const std::int64_t selectedIndex = record.integer("selectedElementIndex").value_or(-1);
    if (selectedIndex >= 0 && selectedIndex < static_cast<std::int64_t>(composition.composedElements.size())) {
        selected = composition.composedElements[static_cast<std::size_t>(selectedIndex)];
    }
    const auto gallery = record.toOne("galleryDocument");
    const bool isTutorial = gallery != nullptr && gallery->boolean("tutorial").value_or(false);
    model::CompositionDocument document(std::move(composition), record.aspectRatio(), record.cameraDevice(),
        *cameraPosition, *captureType, record.string("filename"), record.gifFrameRate(), record.imageFormat(),
        record.imageQuality(), record.boolean("locked").value_or(false), isTutorial,
        record.integer("maxLayerCount").value_or(0), record.orientation(), record.outputResolution(),
        record.integer("playheadTick").value_or(0), std::move(selected),
        record.integer("selectedLayerIndex").value_or(0), record.string("tags"), record.string("title"),
        record.videoCameraResolution(), record.videoFileFormat(), viewCenter, viewScale);
    document.persistentStoreId()->setObjectIdentifier(record.objectId());
    return document;
}

std::shared_ptr<ManagedCompositionDocument> insertCompositionDocument(
    const model::CompositionDocument& document, const RecordCreationInputs& inputs, objectstore::Context& context)
{
    const auto composition = insertComposition(document.composition, inputs, context, CompositionReuse::onlyUnowned);
    auto record = detail::insertRecord<ManagedCompositionDocument>(context, ManagedModelError::downcastFailed);
    record->setToOne("composition", composition);
    writeSettings(*record, document);
    record->setCameraDevice(document.cameraDevice);
    record->setOrientation(document.orientation);
    record->setOutputResolution(document.outputResolution);
    record->setGifFrameRate(document.gifFrameRate);
    writeViewState(*record, document);
    record->setValue("selectedElementIndex", selectedIndex(document, true));
    // The value names the new record once bound; an id it carried from the project it was copied from goes.
    document.persistentStoreId()->setId({});
    return record;
}

void bindPersistentStoreIds(const ManagedCompositionDocument& record, const model::CompositionDocument& document)
{
    detail::bindSavedObjectId(*document.persistentStoreId(), record.objectId());
    if (const auto composition = compositionOf(record)) {
        bindPersistentStoreIds(*composition, document.composition);
    }
}

std::vector<QUuid> updateCompositionDocument(
    ManagedCompositionDocument& record, const model::CompositionDocument& document)
{
    objectstore::Context& context = detail::contextOf(record);
    PendingObjectIds pending;
    try {
        const std::shared_ptr<ManagedComposition> composition = compositionOf(record);
        if (composition == nullptr) {
            fail(ManagedModelError::compositionNotFound);
        }
        updateComposition(*composition, document.composition, pending);
        writeViewState(record, document);
        setIntegerIfChanged(record, "selectedElementIndex", selectedIndex(document, false));
        if (record.object("videoResolutionValue").has_value()) {
            record.setObject("videoResolutionValue", std::any());
        }
        writeSettings(record, document);
        if (context.hasChanges()) {
            context.save();
        }
    } catch (...) {
        context.rollback();
        throw;
    }
    pending.assign();
    return pending.leftOutLayers();
}

void convertOldVideoResolution(ManagedCompositionDocument& record)
{
    const std::optional<QSizeF> size = coded::boxedValue<QSizeF>(record, "videoResolutionValue");
    const std::optional<model::VideoPreset> preset = size ? model::videoPresetFromSize(*size) : std::nullopt;
    if (preset) {
        const OldVideoSizeConversion conversion = *conversionFor(*preset);
        record.setAspectRatio(conversion.aspectRatio);
        record.setOutputResolution(conversion.outputResolution);
        record.setVideoCameraResolution(std::nullopt);
        const double factor = size->width() / 720.0;
        if (const auto composition = compositionOf(record)) {
            for (const auto& member : composition->toMany("composedElements")) {
                if (auto* layer = dynamic_cast<ManagedComposedElement*>(member.get())) {
                    rescaleCameraMotion(*layer, factor);
                }
            }
        }
    }
    record.setObject("videoResolutionValue", std::any());
}

} // namespace persistent_store
