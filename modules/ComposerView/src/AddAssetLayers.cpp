#include <ComposerView/AddAssetLayers.hpp>

#include <ComposerView/FennicCanvasClipAsset.hpp>
#include <ComposerView/PropLibraryV2.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Drawing/DrawingStoreData.hpp>
#include <FennicImport/FennicClipConversion.hpp>
#include <FennicModel/FennicComposition.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Common/Constants.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <ProjectSettings/ProjectSettings.hpp>
#include <ProjectSettings/ProjectSizes.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModelNode.hpp>
#include <Worker/ComposableElementWrapperExtensions.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/LayerValueEdits.hpp>

#include <QDebug>
#include <QFile>
#include <QUrl>

#include <any>
#include <cmath>
#include <limits>
#include <map>

namespace composer_view {

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateMutation;
using model::ComposableElementType;

constexpr std::int64_t ticksPerSecond = common::Constants::ticksPerSecondInt;
constexpr std::int64_t hourTicks = 3600 * ticksPerSecond;

double fill(const QSizeF& canvas, const QSizeF& content)
{
    return std::max(canvas.width() / content.width(), canvas.height() / content.height());
}

// What one kind of media makes: the stored element and its layer's length, scale and anchor.
struct NewMedia {
    model::ComposableElementWrapper element;
    std::int64_t duration;
    std::shared_ptr<const model::RenderingModel> motion;
    bool keyable = true;
};

std::optional<NewMedia> storedMedia(const model::CompositionDocument& document, const asset_info::AssetInfo& asset,
    const QString& storeIdentifier, const AddAssetServices& services)
{
    using asset_info::AssetType;
    const QSizeF canvas = document.composition.canvasFrame.size();
    const auto setting = [&services](ComposableElementType type) { return services.defaultDuration(type); };
    switch (asset.assetType) {
    case AssetType::camera: {
        const auto resolution = project_settings::resolvedVideoCameraResolution(
            project_settings::CompositionDocumentSettings(document), nullptr);
        if (!resolution) {
            return std::nullopt;
        }
        const double ratio = model::ratio(
            *resolution == model::VideoCameraResolution::resVGA ? model::AspectRatio::ar4x3 : model::AspectRatio::ar16x9);
        const QSizeF frame = services.orientation() == model::Orientation::landscape ? QSizeF(720, 720 / ratio)
                                                                                      : QSizeF(720 / ratio, 720);
        const std::int64_t duration = setting(ComposableElementType::cameraElement).value_or(3600) * ticksPerSecond;
        return NewMedia { services.cameraElement(storeIdentifier), duration, stillMotion(duration, fill(canvas, frame)) };
    }
    case AssetType::video: {
        const model::VideoElement video = services.insertVideoElement(asset, storeIdentifier);
        // The largest whole tick strictly below the duration.
        const auto duration = static_cast<std::int64_t>(std::ceil(video.duration)) - 1;
        QTransform transform = video.transform;
        if (video.bounds.width() > 0 && video.bounds.height() > 0) {
            const double scale = fill(canvas, transform.mapRect(video.bounds).size());
            transform = transform * QTransform::fromScale(scale, scale);
        }
        return NewMedia { video, duration,
            std::make_shared<const rendering_model::SegmentedRenderingModel>(duration, transform, video.bounds.center()) };
    }
    case AssetType::image: {
        const model::ImageElement image = services.insertImageElement(asset, storeIdentifier);
        const auto seconds = setting(ComposableElementType::imageElement);
        const std::int64_t duration = !seconds ? 5 * ticksPerSecond : *seconds <= 0 ? hourTicks : *seconds * ticksPerSecond;
        return NewMedia { image, duration, stillMotion(duration, fill(canvas, image.bounds.size())) };
    }
    case AssetType::pdf: {
        const model::PDFElement pdf = services.insertPDFElement(asset, storeIdentifier);
        const auto seconds = setting(ComposableElementType::pdfElement);
        const std::int64_t duration = !seconds || *seconds <= 0 ? hourTicks : *seconds * ticksPerSecond;
        return NewMedia { pdf, duration, stillMotion(duration, fill(canvas, pdf.bounds.size())) };
    }
    default:
        return std::nullopt;
    }
}

model::ComposedElement newLayer(const model::ComposableElementWrapper& element,
    std::shared_ptr<const model::RenderingModel> motion, std::int64_t startTick, std::int64_t layerIndex,
    std::shared_ptr<model::Worker> worker)
{
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, layerIndex,
        nullptr, nullptr, std::move(motion), startTick, std::nullopt, 0, std::move(worker));
}

// A failed add told to the user; logged when nobody is told.
void reportFailure(const AddAssetServices& services, const QString& step, const std::exception_ptr& failure)
{
    if (services.reportFailure) {
        services.reportFailure(failure);
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        qWarning().noquote() << step << error.what();
    }
}

// The project with its new `addition` placed, saved; a failed save takes back the element stored for it.
std::optional<ComposerState> savedWithNewLayer(model::CompositionDocument placed, const char* addition,
    const QUuid& elementId, const QString& storeIdentifier, const AddAssetServices& services)
{
    try {
        services.saveDocument(placed);
    } catch (const std::exception&) {
        services.removeAddedElement(elementId, storeIdentifier);
        reportFailure(services,
            QStringLiteral("The project could not be saved with the new %1:").arg(QLatin1String(addition)),
            std::current_exception());
        return std::nullopt;
    }
    return ComposerState { std::move(placed), ComposerStateMutation::addAsset, {}, {} };
}

} // namespace

std::shared_ptr<const model::RenderingModel> stillMotion(std::int64_t duration, double scale, QPointF anchor)
{
    const QPointF scales(scale, scale);
    std::vector<rendering_model::SegmentedNodePointer> nodes {
        rendering_model::SegmentedRenderingModelNode::make(0, QPointF(0, 0), 0, scales, 1),
        rendering_model::SegmentedRenderingModelNode::make(duration, QPointF(0, 0), 0, scales, 1),
    };
    return std::make_shared<const rendering_model::SegmentedRenderingModel>(anchor, false, std::move(nodes));
}

model::CompositionDocument placingNewLayer(const model::CompositionDocument& document, model::ComposedElement layer,
    bool isSimpleUIStyle, bool isKeyable, bool isChromaEnabledByDefault)
{
    worker::PlacedInDocument placed = isSimpleUIStyle ? worker::insertingComposedElement(document, std::move(layer))
                                                      : worker::addingComposedElement(document, std::move(layer));
    if (isKeyable && isSimpleUIStyle && placed.layer.layerIndex > 0 && isChromaEnabledByDefault) {
        if (auto keyed = worker::replacingSelectedComposedElement(
                placed.document, worker::settingChromaEnabled(placed.layer, true))) {
            return std::move(*keyed);
        }
    }
    return std::move(placed.document);
}

std::optional<ComposerState> addMediaLayer(const ComposerState& state, const asset_info::AssetInfo& asset,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services)
{
    if (state.hasScratchState()) {
        return std::nullopt;
    }
    const model::CompositionDocument& document = state.document;
    std::optional<NewMedia> media;
    try {
        media = storedMedia(document, asset, storeIdentifier, services);
    } catch (const std::exception&) {
        // The store takes back what it began to store for the asset.
        reportFailure(services, QStringLiteral("The picked asset could not be stored:"), std::current_exception());
        return std::nullopt;
    }
    if (!media) {
        return std::nullopt;
    }
    model::CompositionDocument placed = placingNewLayer(document,
        newLayer(media->element, media->motion, document.playheadTick, 0, services.makeWorker(media->element)),
        isSimpleUIStyle, media->keyable, services.isChromaEnabledByDefault());
    return savedWithNewLayer(std::move(placed), "layer", media->element.id(), storeIdentifier, services);
}

namespace {

std::int64_t settingOrFiveSeconds(const AddAssetServices& services, ComposableElementType type)
{
    return services.defaultDuration(type).value_or(5) * ticksPerSecond;
}

constexpr std::int64_t shortestFittedLayer = 5 * ticksPerSecond;

// A length in ticks as whole ticks of at least five seconds; lengths beyond the tick range stop at its end.
std::int64_t atLeastFiveSeconds(double ticks)
{
    if (std::isnan(ticks) || ticks < static_cast<double>(shortestFittedLayer)) {
        return shortestFittedLayer;
    }
    if (ticks >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(ticks);
}

double fit(const QSizeF& canvas, const QSizeF& content)
{
    return std::min(canvas.width() / content.width(), canvas.height() / content.height());
}

// A stored element and its new layer's length and motion.
struct FittedElement {
    model::ComposableElementWrapper element;
    std::int64_t duration = 0;
    std::shared_ptr<const model::RenderingModel> motion;
};

// Stores a nested project or a drawing.
void storeElement(
    const model::ComposableElementWrapper& element, const QString& storeIdentifier, const AddAssetServices& services)
{
    if (const auto* composition = element.composition()) {
        services.insertComposition(*composition, storeIdentifier);
    } else if (const auto* sequence = element.drawingSequence()) {
        services.insertDrawingSequence(*sequence, storeIdentifier);
    }
}

// The nested project or drawing `readElement` gives (none: nothing to add) stored as a new layer at the playhead,
// saved with the project; a failure on the way takes back what was stored for it.
std::optional<ComposerState> placeStoredElement(const ComposerState& state,
    const std::function<std::optional<FittedElement>()>& readElement, const QString& storeIdentifier,
    bool isSimpleUIStyle, const AddAssetServices& services)
{
    std::optional<FittedElement> fitted;
    try {
        fitted = readElement();
    } catch (const std::exception&) {
        reportFailure(services, QStringLiteral("The picked element could not be read:"), std::current_exception());
        return std::nullopt;
    }
    if (!fitted) {
        return std::nullopt;
    }
    try {
        storeElement(fitted->element, storeIdentifier, services);
    } catch (const std::exception&) {
        services.removeAddedElement(fitted->element.id(), storeIdentifier);
        reportFailure(services, QStringLiteral("The picked element could not be stored:"), std::current_exception());
        return std::nullopt;
    }
    model::CompositionDocument placed = placingNewLayer(state.document,
        newLayer(fitted->element, fitted->motion, state.document.playheadTick, 0, services.makeWorker(fitted->element)),
        isSimpleUIStyle, false, false);
    return savedWithNewLayer(std::move(placed), "layer", fitted->element.id(), storeIdentifier, services);
}

template <typename Payload>
const Payload* parameter(const std::map<QString, std::any>& parameters, const QString& key)
{
    const auto found = parameters.find(key);
    return found == parameters.end() ? nullptr : std::any_cast<Payload>(&found->second);
}

} // namespace

std::optional<ComposerState> addPropLayer(const ComposerState& state, const asset_info::AssetInfo& asset,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services)
{
    if (state.hasScratchState()) {
        return std::nullopt;
    }
    const auto parameters = asset.parameterDictionary();
    const auto* data = parameter<asset_info::PropData>(parameters, asset_info::AssetParameterKey::propData());
    if (data == nullptr) {
        return std::nullopt;
    }
    const QString* propId = parameter<QString>(parameters, asset_info::AssetParameterKey::propId());
    const std::optional<QString> propGuid = propId != nullptr ? std::optional(*propId) : std::nullopt;
    const QSizeF canvas = state.document.composition.canvasFrame.size();
    const auto readFitted = [&]() -> std::optional<FittedElement> {
        const model::ComposableElementWrapper read = services.readProp(*data);
        if (const auto* composition = read.composition()) {
            model::Composition prop = *composition;
            prop.propGuid = propGuid;
            const std::int64_t duration = atLeastFiveSeconds(prop.duration);
            auto motion = stillMotion(duration, fit(canvas, prop.canvasFrame.size()), prop.canvasFrame.center());
            return FittedElement { model::ComposableElementWrapper(std::move(prop)), duration, std::move(motion) };
        }
        if (const auto* sequence = read.drawingSequence()) {
            model::DrawingSequence prop = *sequence;
            prop.propGuid = propGuid;
            const std::int64_t duration = atLeastFiveSeconds(prop.duration());
            model::ComposableElementWrapper element(std::move(prop));
            // A drawing is never enlarged.
            const QRectF bounds = worker::elementBounds(element).value_or(QRectF());
            auto motion = stillMotion(duration, std::min(fit(canvas, bounds.size()), 1.0), bounds.center());
            return FittedElement { std::move(element), duration, std::move(motion) };
        }
        return std::nullopt;
    };
    return placeStoredElement(state, readFitted, storeIdentifier, isSimpleUIStyle, services);
}

std::optional<ComposerState> addCanvasClipLayer(const ComposerState& state, const asset_info::AssetInfo& asset,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services)
{
    if (state.hasScratchState()) {
        return std::nullopt;
    }
    const auto parameters = asset.parameterDictionary();
    const auto* object
        = parameter<asset_info::AssetObjectPointer>(parameters, asset_info::AssetParameterKey::fnCanvasClip());
    const auto* clipAsset = object != nullptr ? dynamic_cast<const FennicCanvasClipAsset*>(object->get()) : nullptr;
    if (clipAsset == nullptr || !clipAsset->clip()) {
        return std::nullopt;
    }
    const fennic_model::FennicCanvasClip& clip = *clipAsset->clip();
    const QSizeF canvas = state.document.composition.canvasFrame.size();
    const auto readFitted = [&]() -> std::optional<FittedElement> {
        model::ComposableElementWrapper element = services.convertCanvasClip(clip);
        if (element.composition() == nullptr && element.drawingSequence() == nullptr) {
            return std::nullopt;
        }
        // The product counts 30 ticks a second.
        const std::int64_t duration = atLeastFiveSeconds(clip.durationInTicks() * ticksPerSecond / 30);
        const bool isComposition = dynamic_cast<const fennic_model::FennicComposition*>(&clip) != nullptr;
        const QRectF frame = isComposition ? clip.canvasFrame() : clip.bounds();
        const double scale = isComposition ? fit(canvas, frame.size()) : std::min(fit(canvas, frame.size()), 1.0);
        return FittedElement { std::move(element), duration, stillMotion(duration, scale, frame.center()) };
    };
    return placeStoredElement(state, readFitted, storeIdentifier, isSimpleUIStyle, services);
}

std::optional<ComposerState> addTextLayer(const ComposerState& state, const model::TextElement& text,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services)
{
    if (state.hasScratchState()) {
        return std::nullopt;
    }
    try {
        services.insertTextElement(text, storeIdentifier);
    } catch (const std::exception&) {
        services.removeAddedElement(text.id(), storeIdentifier);
        reportFailure(services, QStringLiteral("The text could not be stored:"), std::current_exception());
        return std::nullopt;
    }
    const std::int64_t duration = settingOrFiveSeconds(services, ComposableElementType::textElement);
    const model::ComposableElementWrapper element(text);
    model::CompositionDocument placed = placingNewLayer(state.document,
        newLayer(element, stillMotion(duration, 1), state.document.playheadTick, 0, services.makeWorker(element)),
        isSimpleUIStyle, false, false);
    return savedWithNewLayer(std::move(placed), "text", text.id(), storeIdentifier, services);
}

std::optional<ComposerState> addDrawingSequenceLayer(const ComposerState& state,
    const model::DrawingSequence& sequence, bool isSimpleUIStyle, const AddAssetServices& services)
{
    if (state.hasScratchState()) {
        return std::nullopt;
    }
    const std::int64_t duration = settingOrFiveSeconds(services, ComposableElementType::drawingSequence);
    const model::ComposableElementWrapper element(sequence);
    model::CompositionDocument placed = placingNewLayer(state.document,
        newLayer(element, stillMotion(duration, 1), state.document.playheadTick, 0, services.makeWorker(element)),
        isSimpleUIStyle, false, false);
    return ComposerState { std::move(placed), ComposerStateMutation::addAsset, {}, {} };
}

std::optional<ComposerState> replacingEditedText(const ComposerState& state,
    const std::optional<model::TextElement>& text, const model::ComposedElement& edited,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services)
{
    if (!text) {
        auto removed = isSimpleUIStyle ? worker::removingSelectedComposedElement(state.document)
                                       : worker::deletingSelectedComposedElement(state.document);
        if (!removed) {
            return std::nullopt;
        }
        return ComposerState { std::move(*removed), ComposerStateMutation::deleteSelectedElement, {}, {} };
    }
    // The store hands back the record it has for a known identifier: the edited text goes in as a new one.
    model::IdMap ids;
    const model::TextElement fresh = text->duplicate(ids);
    try {
        services.insertTextElement(fresh, storeIdentifier);
    } catch (const std::exception&) {
        services.removeAddedElement(fresh.id(), storeIdentifier);
        reportFailure(services, QStringLiteral("The edited text could not be stored:"), std::current_exception());
        return std::nullopt;
    }
    const model::ComposableElementWrapper element(fresh);
    auto replaced = worker::replacingSelectedComposedElement(state.document,
        newLayer(element, edited.renderingModel, edited.startTick, edited.layerIndex, services.makeWorker(element)));
    if (!replaced) {
        return std::nullopt;
    }
    return ComposerState { std::move(*replaced), ComposerStateMutation::elementEdited, {}, {} };
}

AddAssetServices AddAssetServices::resolved() const
{
    AddAssetServices services = *this;
    auto& store = persistent_store::PersistentStore::shared();
    if (!services.cameraElement) {
        services.cameraElement = [&store](const QString& identifier) { return store.cameraElement(identifier); };
    }
    if (!services.insertImageElement) {
        services.insertImageElement = [&store](const asset_info::AssetInfo& asset, const QString& identifier) {
            return store.insertImageElement(asset, identifier);
        };
    }
    if (!services.insertPDFElement) {
        services.insertPDFElement = [&store](const asset_info::AssetInfo& asset, const QString& identifier) {
            return store.insertPDFElement(asset, identifier);
        };
    }
    if (!services.insertVideoElement) {
        services.insertVideoElement = [&store](const asset_info::AssetInfo& asset, const QString& identifier) {
            return store.insertVideoElement(asset, identifier);
        };
    }
    if (!services.insertTextElement) {
        services.insertTextElement = [&store](const model::TextElement& text, const QString& identifier) {
            store.insertTextElement(text, identifier);
        };
    }
    if (!services.insertComposition) {
        services.insertComposition = [&store](const model::Composition& composition, const QString& identifier) {
            persistent_store::RecordCreationInputs inputs;
            inputs.storeDataProvider = drawing::drawingStoreDataProvider();
            store.insertComposition(composition, inputs, identifier);
        };
    }
    if (!services.insertDrawingSequence) {
        services.insertDrawingSequence = [&store](const model::DrawingSequence& sequence, const QString& identifier) {
            store.insertDrawingSequence(sequence, drawing::drawingStoreDataProvider(), identifier);
        };
    }
    if (!services.saveDocument) {
        services.saveDocument = [&store](const model::CompositionDocument& document) {
            store.updateCompositionDocument(document);
        };
    }
    if (!services.removeAddedElement) {
        // Never the store-wide clean-up: it would take the layers this editor's undo can still bring back.
        services.removeAddedElement = [&store](const QUuid& elementId, const QString& identifier) {
            if (!store.deleteAddedElement(elementId, identifier)) {
                qWarning().noquote() << "The element of a failed add was not removed:" << elementId.toString();
            }
        };
    }
    if (!services.makeWorker) {
        const auto& dispatch = worker::WorkerDispatch::shared();
        services.makeWorker = [dispatch](const model::ComposableElementWrapper& element) {
            return dispatch->makeWorker(element);
        };
    }
    if (!services.convertCanvasClip) {
        const auto& dispatch = worker::WorkerDispatch::shared();
        services.convertCanvasClip = [dispatch](const fennic_model::FennicCanvasClip& clip) {
            return fennic_import::convertCanvasClip(clip, *dispatch);
        };
    }
    if (!services.readProp) {
        const auto& dispatch = worker::WorkerDispatch::shared();
        services.readProp = [dispatch](const asset_info::PropData& prop) {
            if (const QByteArray* bytes = prop.bytes()) {
                return readPropLibraryV2(*bytes, *dispatch);
            }
            const QString path = prop.fileURL()->toLocalFile();
            model::ComposableElementWrapper element = readPropLibraryV2(path, *dispatch);
            if (!QFile::remove(path)) {
                throw std::runtime_error("the prop's file could not be removed");
            }
            return element;
        };
    }
    if (!services.defaultDuration) {
        services.defaultDuration = [](ComposableElementType type) {
            return app_settings::AppSettings::shared().defaultDuration(type);
        };
    }
    if (!services.isChromaEnabledByDefault) {
        services.isChromaEnabledByDefault = [] { return app_settings::AppSettings::shared().isChromaEnabledByDefault(); };
    }
    if (!services.orientation) {
        services.orientation = [] { return app_settings::AppSettings::shared().orientation(); };
    }
    return services;
}

} // namespace composer_view
