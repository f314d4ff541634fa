#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>
#include <DictionaryRepresentable/LayerDictionary.hpp>
#include <DictionaryRepresentable/ToolDocumentDictionary.hpp>

#include "ChromaFilterForm.hpp"
#include "IdRecording.hpp"
#include "LayerReading.hpp"
#include "ValueForms.hpp"

#include <RenderingModel/KeyframeRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <stdexcept>

namespace dictionary_representable {

namespace rm = rendering_model;

namespace {

const QString audioLevelKey = QStringLiteral("audioLevel");
const QString chromaFilterKey = QStringLiteral("chromaFilter");
const QString cropInsetsKey = QStringLiteral("cropInsets");
const QString elementKey = QStringLiteral("element");
const QString isMaskedKey = QStringLiteral("isMasked");
const QString isPersonSegmentationEnabledKey = QStringLiteral("isPersonSegmentationEnabled");
const QString layerIndexKey = QStringLiteral("layerIndex");
const QString renderingModelKey = QStringLiteral("renderingModel");
const QString renderingModelTypeKey = QStringLiteral("t");
const QString startTickKey = QStringLiteral("startTick");
const QString toolDocumentKey = QStringLiteral("toolDocument");
const QString trimTickKey = QStringLiteral("trimTick");
const QString typeKey = QStringLiteral("type");
const QString uuidKey = QStringLiteral("uuid");

const QString segmentedType = QStringLiteral("segmented");
const QString keyframeType = QStringLiteral("keyframe");

Dictionary renderingModelDictionary(const model::RenderingModel* renderingModel)
{
    if (const auto* segmented = dynamic_cast<const rm::SegmentedRenderingModel*>(renderingModel)) {
        return segmented->dictionaryRepresentation();
    }
    if (const auto* keyframes = dynamic_cast<const rm::KeyframeRenderingModel*>(renderingModel)) {
        return keyframes->dictionaryRepresentation();
    }
    throw std::logic_error("UNIMPLEMENTED RENDERING MODEL");
}

std::shared_ptr<const model::RenderingModel> readRenderingModel(const Dictionary& dictionary)
{
    using E = ComposedElementDictionaryError;
    using X = ComposedElementDictionaryException;
    const Dictionary* form = forms::dictionary(dictionary, renderingModelKey);
    if (form == nullptr) {
        throw X(E::nilRenderingModel);
    }
    const std::optional<QString> type = forms::string(*form, renderingModelTypeKey);
    if (type == segmentedType) {
        return std::make_shared<const rm::SegmentedRenderingModel>(rm::SegmentedRenderingModel::fromDictionary(*form));
    }
    if (type == keyframeType) {
        return std::make_shared<const rm::KeyframeRenderingModel>(rm::KeyframeRenderingModel::fromDictionary(*form));
    }
    throw X(E::nilRenderingModelType);
}

} // namespace

Dictionary dictionary(const model::ComposableElementWrapper& element)
{
    return element.visit([](const auto& payload) { return dictionary(payload); });
}

Dictionary dictionary(const model::ComposedElement& layer)
{
    forms::Builder builder;
    builder.float32(audioLevelKey, layer.audioLevel)
        .dictionary(elementKey, dictionary(layer.element))
        .uuid(uuidKey, layer.id)
        .boolean(isMaskedKey, layer.maskLoadable != nullptr)
        .boolean(isPersonSegmentationEnabledKey, layer.isPersonSegmentationEnabled)
        .integer(layerIndexKey, layer.layerIndex)
        .integer(startTickKey, layer.startTick)
        .integer(trimTickKey, layer.trimTick)
        .dictionary(renderingModelKey, renderingModelDictionary(layer.renderingModel.get()));
    if (layer.cropInsets) {
        builder.edgeInsets(cropInsetsKey, *layer.cropInsets);
    }
    if (layer.chromaFilter) {
        builder.dictionary(chromaFilterKey, chroma_filter_form::dictionary(*layer.chromaFilter));
    }
    if (layer.toolDocument) {
        builder.dictionary(toolDocumentKey, dictionary(*layer.toolDocument));
    }
    return builder.build();
}

std::optional<model::ComposableElementWrapper> layer_reading::readElement(
    const Dictionary& dictionary, IdMap& idMap, ReadSession& session)
{
    const std::optional<QString> type = forms::string(dictionary, typeKey);
    if (!type) {
        return std::nullopt;
    }
    if (*type == QLatin1String("cameraElement")) {
        return cameraElementFromDictionary(dictionary, idMap);
    }
    if (*type == QLatin1String("composition")) {
        return readComposition(dictionary, idMap, session);
    }
    if (*type == QLatin1String("drawingSequence")) {
        return drawingSequenceFromDictionary(dictionary, idMap);
    }
    if (*type == QLatin1String("imageElement")) {
        return imageElementFromDictionary(dictionary, idMap);
    }
    if (*type == QLatin1String("videoElement")) {
        return videoElementFromDictionary(dictionary, idMap);
    }
    if (*type == QLatin1String("textElement")) {
        return textElementFromDictionary(dictionary, idMap);
    }
    if (*type == QLatin1String("pdfElement")) {
        return pdfElementFromDictionary(dictionary, idMap);
    }
    return std::nullopt;
}

model::ComposedElement layer_reading::readLayer(const Dictionary& dictionary, IdMap& idMap, ReadSession& session)
{
    using E = ComposedElementDictionaryError;
    using X = ComposedElementDictionaryException;
    const std::int64_t startTick = requireValue<X>(forms::integer(dictionary, startTickKey), E::nilStartTick);
    const std::int64_t layerIndex = requireValue<X>(forms::integer(dictionary, layerIndexKey), E::nilLayerIndex);
    const std::int64_t trimTick = requireValue<X>(forms::integer(dictionary, trimTickKey), E::nilTrimTick);
    const float audioLevel = requireValue<X>(forms::float32(dictionary, audioLevelKey), E::nilAudioLevel);
    const bool isMasked = requireValue<X>(forms::boolean(dictionary, isMaskedKey), E::nilIsMasked);
    const QString oldText = requireValue<X>(forms::string(dictionary, uuidKey), E::nilUUID);
    const QUuid old = requireValue<X>(forms::parseUuid(oldText), E::nilUUID);

    const std::optional<platform::geometry::EdgeInsets> cropInsets = forms::edgeInsets(dictionary, cropInsetsKey);
    std::optional<common::ChromaFilter> chromaFilter;
    if (const Dictionary* form = forms::dictionary(dictionary, chromaFilterKey)) {
        chromaFilter = chroma_filter_form::read(*form);
    }
    const bool isPersonSegmentationEnabled = forms::boolean(dictionary, isPersonSegmentationEnabledKey).value_or(false);
    std::optional<model::ToolDocument> toolDocument;
    if (const Dictionary* form = forms::dictionary(dictionary, toolDocumentKey)) {
        toolDocument = toolDocumentFromDictionary(*form);
    }
    std::shared_ptr<const model::RenderingModel> renderingModel = readRenderingModel(dictionary);

    const Dictionary* elementForm = forms::dictionary(dictionary, elementKey);
    if (elementForm == nullptr) {
        throw X(E::nilElement);
    }
    std::optional<model::ComposableElementWrapper> element = readElement(*elementForm, idMap, session);
    if (!element) {
        throw X(E::nilElementType);
    }
    const QUuid fresh = freshIdentifier(idMap, old);
    // The mask is the fresh layer's own copy, so edits and deletions of either layer leave the other's alone.
    std::shared_ptr<model::MaskLoadable> maskLoadable = isMasked ? session.maskFor(oldText, fresh) : nullptr;

    const codable::ElementKindDispatch& dispatch = session.services().dispatch;
    std::shared_ptr<model::Worker> worker = session.services().makesWorkers ? dispatch.makeWorker(*element) : nullptr;
    if (worker) {
        dispatch.setPersonSegmentationEnabled(*worker, isPersonSegmentationEnabled);
    }
    return model::ComposedElement(audioLevel, std::move(chromaFilter), cropInsets, std::move(*element), fresh,
        isPersonSegmentationEnabled, layerIndex, std::move(maskLoadable), nullptr, std::move(renderingModel), startTick,
        std::move(toolDocument), trimTick, std::move(worker));
}

model::ComposedElement composedElementFromDictionary(
    const Dictionary& dictionary, IdMap& idMap, const LayerReadingServices& services)
{
    ReadSession session(services);
    model::ComposedElement layer = layer_reading::readLayer(dictionary, idMap, session);
    session.commit();
    return layer;
}

} // namespace dictionary_representable
