#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

namespace codable {

namespace {

const QString aspectRatioKey = QStringLiteral("aspectRatio");
const QString canvasFrameKey = QStringLiteral("canvasFrame");
const QString cameraDeviceKey = QStringLiteral("cameraDevice");
const QString cameraPositionKey = QStringLiteral("cameraPosition");
const QString captureTypeKey = QStringLiteral("captureType");
const QString compositionKey = QStringLiteral("composition");
const QString filenameKey = QStringLiteral("filename");
const QString gifFrameRateKey = QStringLiteral("gifFrameRate");
const QString imageFormatKey = QStringLiteral("imageFormat");
const QString imageQualityKey = QStringLiteral("imageQuality");
const QString isLockedKey = QStringLiteral("isLocked");
const QString isTutorialKey = QStringLiteral("isTutorial");
const QString maxLayerCountKey = QStringLiteral("maxLayerCount");
const QString orientationKey = QStringLiteral("orientation");
const QString outputResolutionKey = QStringLiteral("outputResolution");
const QString playheadTickKey = QStringLiteral("playheadTick");
const QString selectedComposedElementIndexKey = QStringLiteral("selectedComposedElementIndex");
const QString selectedLayerIndexKey = QStringLiteral("selectedLayerIndex");
const QString tagsKey = QStringLiteral("tags");
const QString titleKey = QStringLiteral("title");
const QString videoCameraResolutionKey = QStringLiteral("videoCameraResolution");
const QString videoFileFormatKey = QStringLiteral("videoFileFormat");
const QString viewCenterKey = QStringLiteral("viewCenter");
const QString viewScaleKey = QStringLiteral("viewScale");

// The position of the first layer equal to the selected one; none without a selection or an equal layer.
std::optional<qint64> selectedPosition(const model::CompositionDocument& document)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    const std::vector<model::ComposedElement>& layers = document.composition.composedElements;
    for (std::size_t position = 0; position < layers.size(); ++position) {
        if (layers[position] == *document.selectedComposedElement) {
            return static_cast<qint64>(position);
        }
    }
    return std::nullopt;
}

} // namespace

template <>
QJsonObject JsonCoding<model::CompositionDocument>::write(
    const model::CompositionDocument& document, const EncodingContext& context)
{
    QJsonObject json {
        { cameraDeviceKey, model::toJson(document.cameraDevice) },
        { cameraPositionKey, model::toJson(document.cameraPosition) },
        { captureTypeKey, model::toJson(document.captureType) },
        { gifFrameRateKey, model::toJson(document.gifFrameRate) },
        { isLockedKey, document.isLocked },
        { isTutorialKey, document.isTutorial },
        { maxLayerCountKey, static_cast<qint64>(document.maxLayerCount) },
        { orientationKey, model::toJson(document.orientation) },
        { outputResolutionKey, model::toJson(document.outputResolution) },
        { playheadTickKey, static_cast<qint64>(document.playheadTick) },
        { selectedLayerIndexKey, static_cast<qint64>(document.selectedLayerIndex) },
        { viewCenterKey, value_forms::pointJson(document.viewCenter) },
        { viewScaleKey, document.viewScale },
    };
    insertIfPresent(json, aspectRatioKey, document.aspectRatio);
    insertIfPresent(json, filenameKey, document.filename);
    insertIfPresent(json, imageFormatKey, document.imageFormat);
    insertIfPresent(json, imageQualityKey, document.imageQuality);
    insertIfPresent(json, tagsKey, document.tags);
    insertIfPresent(json, titleKey, document.title);
    insertIfPresent(json, videoCameraResolutionKey, document.videoCameraResolution);
    insertIfPresent(json, videoFileFormatKey, document.videoFileFormat);
    if (const std::optional<qint64> position = selectedPosition(document)) {
        json.insert(selectedComposedElementIndexKey, *position);
    }
    json.insert(compositionKey, JsonCoding<model::Composition>::write(document.composition, context));
    return json;
}

template <> model::CompositionDocument JsonCoding<model::CompositionDocument>::read(const JsonObjectReader& reader)
{
    // Table order, but the composition after the view scale and the selected position last.
    const auto aspectRatio = reader.optionalValue(aspectRatioKey, model::aspectRatioFromJson);
    const auto cameraDevice = reader.value(cameraDeviceKey, model::cameraDeviceFromJson);
    const auto cameraPosition = reader.value(cameraPositionKey, model::cameraPositionFromJson);
    const auto captureType = reader.value(captureTypeKey, model::captureTypeFromJson);
    std::optional<QString> filename = reader.optionalString(filenameKey);
    const auto gifFrameRate = reader.value(gifFrameRateKey, model::gifFrameRateFromJson);
    const auto imageFormat = reader.optionalValue(imageFormatKey, model::imageFormatFromJson);
    const std::optional<double> imageQuality = reader.optionalNumber(imageQualityKey);
    const bool isLocked = reader.boolean(isLockedKey);
    const bool isTutorial = reader.boolean(isTutorialKey);
    const std::int64_t maxLayerCount = reader.integer(maxLayerCountKey);
    const auto orientation = reader.value(orientationKey, model::orientationFromJson);
    const auto outputResolution = reader.value(outputResolutionKey, model::outputResolutionFromJson);
    const std::int64_t playheadTick = reader.integer(playheadTickKey);
    const std::int64_t selectedLayerIndex = reader.integer(selectedLayerIndexKey);
    std::optional<QString> tags = reader.optionalString(tagsKey);
    std::optional<QString> title = reader.optionalString(titleKey);
    const auto videoCameraResolution
        = reader.optionalValue(videoCameraResolutionKey, model::videoCameraResolutionFromJson);
    const auto videoFileFormat = reader.optionalValue(videoFileFormatKey, model::videoFileFormatFromJson);
    const QPointF viewCenter = reader.value(viewCenterKey, value_forms::pointFromJson);
    const double viewScale = reader.number(viewScaleKey);
    if (!model::CompositionDocument::isViewScaleWithinBounds(viewScale)) {
        reader.context().fail(JsonCodingError::dataCorrupted, viewScaleKey);
    }
    model::Composition composition = reader.object(compositionKey, readAs<model::Composition>());
    // The project's own canvas; a nested composition's may be empty (drawing-product groups have none).
    if (!model::Composition::isCanvasFrameWithinBounds(composition.canvasFrame)) {
        auto guard = reader.context().enter(compositionKey);
        reader.context().fail(JsonCodingError::dataCorrupted, canvasFrameKey);
    }

    // The position counts in the layers as the composition ordered them on reading.
    std::optional<model::ComposedElement> selected;
    if (const auto position = reader.optionalValue(selectedComposedElementIndexKey, value_forms::integerFromJson)) {
        const auto& layers = composition.composedElements;
        if (*position < 0 || *position >= static_cast<std::int64_t>(layers.size())) {
            auto guard = reader.context().enter(selectedComposedElementIndexKey);
            reader.context().fail(CodableError::selectedComposedElementIndexInvalid);
        }
        selected = layers[static_cast<std::size_t>(*position)];
    }
    return model::CompositionDocument(std::move(composition), aspectRatio, cameraDevice, cameraPosition, captureType,
        std::move(filename), gifFrameRate, imageFormat, imageQuality, isLocked, isTutorial, maxLayerCount, orientation,
        outputResolution, playheadTick, std::move(selected), selectedLayerIndex, std::move(tags), std::move(title),
        videoCameraResolution, videoFileFormat, viewCenter, viewScale);
}

} // namespace codable
