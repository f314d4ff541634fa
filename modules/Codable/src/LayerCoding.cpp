#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <Model/FloatJson.hpp>

#include <limits>

namespace codable {

namespace rm = rendering_model;

namespace {

const QString audioLevelKey = QStringLiteral("audioLevel");
const QString chromaFilterKey = QStringLiteral("chromaFilter");
const QString cropInsetsKey = QStringLiteral("cropInsets");
const QString elementKey = QStringLiteral("element");
const QString idKey = QStringLiteral("id");
const QString isMaskedKey = QStringLiteral("isMasked");
const QString isPersonSegmentationEnabledKey = QStringLiteral("isPersonSegmentationEnabled");
const QString keyframeRenderingModelKey = QStringLiteral("keyframeRenderingModel");
const QString layerIndexKey = QStringLiteral("layerIndex");
const QString segmentedRenderingModelKey = QStringLiteral("segmentedRenderingModel");
const QString startTickKey = QStringLiteral("startTick");
const QString toolDocumentKey = QStringLiteral("toolDocument");
const QString trimTickKey = QStringLiteral("trimTick");

// The segmented model wins when both are there; the keyframe model is then not read.
std::shared_ptr<const model::RenderingModel> readRenderingModel(const JsonObjectReader& reader)
{
    if (std::optional<rm::SegmentedRenderingModel> segmented
        = reader.optionalObject(segmentedRenderingModelKey, readAs<rm::SegmentedRenderingModel>())) {
        return std::make_shared<const rm::SegmentedRenderingModel>(std::move(*segmented));
    }
    if (std::optional<rm::KeyframeRenderingModel> keyframes
        = reader.optionalObject(keyframeRenderingModelKey, readAs<rm::KeyframeRenderingModel>())) {
        return std::make_shared<const rm::KeyframeRenderingModel>(std::move(*keyframes));
    }
    reader.context().fail(CodableError::renderingModelNotFound);
}

} // namespace

template <>
QJsonObject JsonCoding<model::ComposedElement>::write(
    const model::ComposedElement& layer, const EncodingContext& context)
{
    QJsonObject json {
        { audioLevelKey, model::float_json::jsonNumber(layer.audioLevel) },
        { elementKey, JsonCoding<model::ComposableElementWrapper>::write(layer.element, context) },
        { idKey, value_forms::uuidJson(layer.id) },
        { layerIndexKey, static_cast<qint64>(layer.layerIndex) },
        { startTickKey, static_cast<qint64>(layer.startTick) },
        { trimTickKey, static_cast<qint64>(layer.trimTick) },
        { isPersonSegmentationEnabledKey, layer.isPersonSegmentationEnabled },
        // Only whether there is a mask: the mask itself travels beside the JSON, if at all.
        { isMaskedKey, layer.maskLoadable != nullptr },
    };
    if (layer.chromaFilter) {
        json.insert(chromaFilterKey, JsonCoding<common::ChromaFilter>::write(*layer.chromaFilter, context));
    }
    if (layer.cropInsets) {
        json.insert(cropInsetsKey, value_forms::edgeInsetsJson(*layer.cropInsets));
    }
    if (layer.toolDocument) {
        json.insert(toolDocumentKey, layer.toolDocument->toJson());
    }
    if (const auto* segmented = dynamic_cast<const rm::SegmentedRenderingModel*>(layer.renderingModel.get())) {
        json.insert(segmentedRenderingModelKey, JsonCoding<rm::SegmentedRenderingModel>::write(*segmented, context));
    } else if (const auto* keyframes = dynamic_cast<const rm::KeyframeRenderingModel*>(layer.renderingModel.get())) {
        json.insert(keyframeRenderingModelKey, JsonCoding<rm::KeyframeRenderingModel>::write(*keyframes, context));
    } else {
        // A layer without a motion model of either kind would be written as a file that cannot be read back.
        throw JsonCodingException(JsonCodingError::invalidValue,
            "layer " + layer.id.toString(QUuid::WithoutBraces).toStdString() + " has no motion model");
    }
    return json;
}

template <> model::ComposedElement JsonCoding<model::ComposedElement>::read(const JsonObjectReader& reader)
{
    const float audioLevel = reader.floatNumber(audioLevelKey);
    std::optional<common::ChromaFilter> chromaFilter
        = reader.optionalObject(chromaFilterKey, readAs<common::ChromaFilter>());
    const std::optional<platform::geometry::EdgeInsets> cropInsets
        = reader.optionalValue(cropInsetsKey, value_forms::edgeInsetsFromJson);
    model::ComposableElementWrapper element = reader.object(elementKey, readAs<model::ComposableElementWrapper>());
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    const bool isPersonSegmentationEnabled = reader.optionalBoolean(isPersonSegmentationEnabledKey).value_or(false);
    const std::int64_t layerIndex = reader.integerWithin(layerIndexKey, 0, std::numeric_limits<int>::max());
    std::shared_ptr<const model::RenderingModel> renderingModel = readRenderingModel(reader);
    const std::int64_t startTick = reader.integer(startTickKey);
    std::optional<model::ToolDocument> toolDocument
        = reader.optionalModelObject(toolDocumentKey, model::ToolDocument::fromJson);
    const std::int64_t trimTick = reader.integer(trimTickKey);
    // "isMasked" is not read: a layer read from JSON has no mask.

    const ElementKindDispatch& dispatch = reader.context().dispatch();
    std::shared_ptr<model::Worker> worker = dispatch.makeWorker(element);
    if (worker) {
        dispatch.setPersonSegmentationEnabled(*worker, isPersonSegmentationEnabled);
    }
    return model::ComposedElement(audioLevel, std::move(chromaFilter), cropInsets, std::move(element), id,
        isPersonSegmentationEnabled, layerIndex, nullptr, nullptr, std::move(renderingModel), startTick,
        std::move(toolDocument), trimTick, std::move(worker));
}

} // namespace codable
