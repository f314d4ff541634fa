#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <Model/FloatJson.hpp>

namespace codable {

using model::float_json::jsonNumber;

namespace {

const QString brushSizeKey = QStringLiteral("brushSize");
const QString drawingSequenceKey = QStringLiteral("drawingSequence");
const QString eraserSizeKey = QStringLiteral("eraserSize");
const QString fillColorKey = QStringLiteral("fillColor");
const QString flowerInnerCurvePercentKey = QStringLiteral("flowerInnerCurvePercent");
const QString flowerInnerRadiusPercentKey = QStringLiteral("flowerInnerRadiusPercent");
const QString flowerNumberOfPointsKey = QStringLiteral("flowerNumberOfPoints");
const QString flowerOuterCurvePercentKey = QStringLiteral("flowerOuterCurvePercent");
const QString ghostAfterKey = QStringLiteral("ghostAfter");
const QString ghostBeforeKey = QStringLiteral("ghostBefore");
const QString imageFormatKey = QStringLiteral("imageFormat");
const QString imageQualityKey = QStringLiteral("imageQuality");
const QString isPressureEnabledKey = QStringLiteral("isPressureEnabled");
const QString lockedKey = QStringLiteral("locked");
const QString polygonInnerRadiusPercentKey = QStringLiteral("polygonInnerRadiusPercent");
const QString polygonNumberOfPointsKey = QStringLiteral("polygonNumberOfPoints");
const QString selectedDrawingIndexKey = QStringLiteral("selectedDrawingIndex");
const QString selectedElementIndexSetKey = QStringLiteral("selectedElementIndexSet");
const QString selectedNodeAddressesKey = QStringLiteral("selectedNodeAddresses");
const QString selectedToolKey = QStringLiteral("selectedTool");
const QString tagsKey = QStringLiteral("tags");
const QString titleKey = QStringLiteral("title");
const QString videoFileFormatKey = QStringLiteral("videoFileFormat");
const QString viewCenterKey = QStringLiteral("viewCenter");
const QString viewScaleKey = QStringLiteral("viewScale");

QJsonArray nodeAddressesJson(const std::vector<model::DrawingSequenceDocument::NodeAddress>& addresses)
{
    QJsonArray array;
    for (const model::DrawingSequenceDocument::NodeAddress& address : addresses) {
        QJsonArray indexes;
        for (const std::int64_t index : address) {
            indexes.append(static_cast<qint64>(index));
        }
        array.append(indexes);
    }
    return array;
}

} // namespace

template <>
QJsonObject JsonCoding<model::DrawingSequenceDocument>::write(
    const model::DrawingSequenceDocument& document, const EncodingContext& context)
{
    QJsonObject json {
        { brushSizeKey, jsonNumber(document.brushSize) },
        { eraserSizeKey, jsonNumber(document.eraserSize) },
        { fillColorKey, JsonCoding<model::Color>::write(document.fillColor, context) },
        { flowerInnerCurvePercentKey, jsonNumber(document.flowerInnerCurvePercent) },
        { flowerInnerRadiusPercentKey, jsonNumber(document.flowerInnerRadiusPercent) },
        { flowerNumberOfPointsKey, static_cast<qint64>(document.flowerNumberOfPoints) },
        { flowerOuterCurvePercentKey, jsonNumber(document.flowerOuterCurvePercent) },
        { ghostAfterKey, static_cast<qint64>(document.ghostAfter) },
        { ghostBeforeKey, static_cast<qint64>(document.ghostBefore) },
        { isPressureEnabledKey, document.isPressureEnabled },
        { lockedKey, document.locked },
        { polygonInnerRadiusPercentKey, jsonNumber(document.polygonInnerRadiusPercent) },
        { polygonNumberOfPointsKey, static_cast<qint64>(document.polygonNumberOfPoints) },
        { selectedDrawingIndexKey, static_cast<qint64>(document.selectedDrawingIndex) },
        { selectedToolKey, model::toJson(document.selectedTool) },
        { viewCenterKey, value_forms::pointJson(document.viewCenter) },
        { viewScaleKey, document.viewScale },
    };
    insertIfPresent(json, imageFormatKey, document.imageFormat);
    insertIfPresent(json, imageQualityKey, document.imageQuality);
    if (document.selectedElementIndexSet) {
        json.insert(selectedElementIndexSetKey, value_forms::indexSetJson(*document.selectedElementIndexSet));
    }
    if (document.selectedNodeAddresses) {
        json.insert(selectedNodeAddressesKey, nodeAddressesJson(*document.selectedNodeAddresses));
    }
    insertIfPresent(json, tagsKey, document.tags);
    insertIfPresent(json, titleKey, document.title);
    insertIfPresent(json, videoFileFormatKey, document.videoFileFormat);
    json.insert(drawingSequenceKey, JsonCoding<model::DrawingSequence>::write(document.drawingSequence, context));
    return json;
}

template <>
model::DrawingSequenceDocument JsonCoding<model::DrawingSequenceDocument>::read(const JsonObjectReader& reader)
{
    // Table order with the drawing sequence last.
    const float brushSize = reader.floatNumber(brushSizeKey);
    const float eraserSize = reader.floatNumber(eraserSizeKey);
    model::Color fillColor = reader.object(fillColorKey, readAs<model::Color>());
    const float flowerInnerCurvePercent = reader.floatNumber(flowerInnerCurvePercentKey);
    const float flowerInnerRadiusPercent = reader.floatNumber(flowerInnerRadiusPercentKey);
    const std::int64_t flowerNumberOfPoints = reader.integer(flowerNumberOfPointsKey);
    const float flowerOuterCurvePercent = reader.floatNumber(flowerOuterCurvePercentKey);
    const std::int64_t ghostAfter = reader.integer(ghostAfterKey);
    const std::int64_t ghostBefore = reader.integer(ghostBeforeKey);
    const auto imageFormat = reader.optionalValue(imageFormatKey, model::imageFormatFromJson);
    const std::optional<double> imageQuality = reader.optionalNumber(imageQualityKey);
    const bool isPressureEnabled = reader.boolean(isPressureEnabledKey);
    const bool locked = reader.boolean(lockedKey);
    const float polygonInnerRadiusPercent = reader.floatNumber(polygonInnerRadiusPercentKey);
    const std::int64_t polygonNumberOfPoints = reader.integer(polygonNumberOfPointsKey);
    const std::int64_t selectedDrawingIndex = reader.integer(selectedDrawingIndexKey);
    const std::int64_t maxIndexSetCount = reader.context().limits().maxIndexSetCount;
    std::optional<std::set<std::int64_t>> selectedElementIndexSet = reader.optionalValue(selectedElementIndexSetKey,
        [&](const QJsonValue& json) { return value_forms::indexSetFromJson(json, maxIndexSetCount); });
    std::optional<std::vector<model::DrawingSequenceDocument::NodeAddress>> selectedNodeAddresses
        = reader.optionalArray(selectedNodeAddressesKey,
            [&](const QJsonValue& json) { return reader.readArray(json, value_forms::integerFromJson); });
    const auto selectedTool = reader.value(selectedToolKey, model::drawingToolTypeFromJson);
    std::optional<QString> tags = reader.optionalString(tagsKey);
    std::optional<QString> title = reader.optionalString(titleKey);
    const auto videoFileFormat = reader.optionalValue(videoFileFormatKey, model::videoFileFormatFromJson);
    const QPointF viewCenter = reader.value(viewCenterKey, value_forms::pointFromJson);
    const double viewScale = reader.number(viewScaleKey);
    if (!model::DrawingSequenceDocument::isViewScaleWithinBounds(viewScale)) {
        reader.context().fail(JsonCodingError::dataCorrupted, viewScaleKey);
    }
    model::DrawingSequence drawingSequence = reader.object(drawingSequenceKey, readAs<model::DrawingSequence>());
    return model::DrawingSequenceDocument(std::move(drawingSequence), brushSize, eraserSize, std::move(fillColor),
        flowerInnerCurvePercent, flowerInnerRadiusPercent, flowerNumberOfPoints, flowerOuterCurvePercent, ghostAfter,
        ghostBefore, imageFormat, imageQuality, isPressureEnabled, locked, polygonInnerRadiusPercent,
        polygonNumberOfPoints, selectedDrawingIndex, std::move(selectedElementIndexSet),
        std::move(selectedNodeAddresses), selectedTool, std::move(tags), std::move(title), videoFileFormat, viewCenter,
        viewScale);
}

} // namespace codable
