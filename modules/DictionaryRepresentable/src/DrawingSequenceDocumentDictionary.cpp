#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/DocumentDictionary.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>

#include "IdRecording.hpp"
#include "ValueForms.hpp"

namespace dictionary_representable {

namespace {

const QString brushSizeKey = QStringLiteral("brushSize");
const QString clearFillColorKey = QStringLiteral("clearFillColor");
const QString drawingSequenceKey = QStringLiteral("drawingSequence");
const QString eraserSizeKey = QStringLiteral("eraserSize");
const QString flowerInnerCurvePercentKey = QStringLiteral("flowerInnerCurvePercent");
const QString flowerInnerRadiusPercentKey = QStringLiteral("flowerInnerRadiusPercent");
const QString flowerNumberOfPointsKey = QStringLiteral("flowerNumberOfPoints");
const QString flowerOuterCurvePercentKey = QStringLiteral("flowerOuterCurvePercent");
const QString ghostAfterKey = QStringLiteral("ghostAfter");
const QString ghostBeforeKey = QStringLiteral("ghostBefore");
const QString gradientFillColorKey = QStringLiteral("gradientFillColor");
const QString imageFormatKey = QStringLiteral("imageFormat");
const QString imageQualityKey = QStringLiteral("imageQuality");
const QString isPressureEnabledKey = QStringLiteral("isPressureEnabled");
const QString lockedKey = QStringLiteral("locked");
const QString polygonInnerRadiusPercentKey = QStringLiteral("polygonInnerRadiusPercent");
const QString polygonNumberOfPointsKey = QStringLiteral("polygonNumberOfPoints");
const QString selectedDrawingIndexKey = QStringLiteral("selectedDrawingIndex");
const QString selectedToolKey = QStringLiteral("selectedTool");
const QString solidFillColorKey = QStringLiteral("solidFillColor");
const QString tagsKey = QStringLiteral("tags");
const QString titleKey = QStringLiteral("title");
const QString videoFormatKey = QStringLiteral("videoFormat");
const QString viewCenterKey = QStringLiteral("viewCenter");
const QString viewScaleKey = QStringLiteral("viewScale");

using E = DrawingSequenceDocumentDictionaryError;
using X = DrawingSequenceDocumentDictionaryException;

// The solid colour first, then a gradient its reader accepts, then "clearFillColor" = true.
model::Color readFillColor(const Dictionary& dictionary)
{
    if (const std::optional<QColor> solid = forms::color(dictionary, solidFillColorKey)) {
        return model::Color::solid(*solid);
    }
    if (const Dictionary* gradientForm = forms::dictionary(dictionary, gradientFillColorKey)) {
        if (std::optional<model::GradientColor> gradient = model::GradientColor::fromDictionary(*gradientForm)) {
            return model::Color::gradient(std::move(*gradient));
        }
    }
    if (forms::boolean(dictionary, clearFillColorKey) == true) {
        return model::Color::clear();
    }
    throw X(E::nilFillColor);
}

void writeFillColor(forms::Builder& builder, const model::Color& fillColor)
{
    switch (fillColor.kind()) {
    case model::Color::Case::solid:
        builder.color(solidFillColorKey, *fillColor.solidColor());
        break;
    case model::Color::Case::gradient:
        builder.dictionary(gradientFillColorKey, fillColor.gradientColor()->dictionaryRepresentation());
        break;
    case model::Color::Case::clear:
        builder.boolean(clearFillColorKey, true);
        break;
    }
}

} // namespace

Dictionary dictionary(const model::DrawingSequenceDocument& document)
{
    forms::Builder builder;
    builder.float32(brushSizeKey, document.brushSize)
        .dictionary(drawingSequenceKey, dictionary(document.drawingSequence))
        .float32(eraserSizeKey, document.eraserSize)
        .float32(flowerInnerCurvePercentKey, document.flowerInnerCurvePercent)
        .float32(flowerInnerRadiusPercentKey, document.flowerInnerRadiusPercent)
        .integer(flowerNumberOfPointsKey, document.flowerNumberOfPoints)
        .float32(flowerOuterCurvePercentKey, document.flowerOuterCurvePercent)
        .integer(ghostAfterKey, document.ghostAfter)
        .integer(ghostBeforeKey, document.ghostBefore)
        .boolean(isPressureEnabledKey, document.isPressureEnabled)
        .boolean(lockedKey, document.locked)
        .float32(polygonInnerRadiusPercentKey, document.polygonInnerRadiusPercent)
        .integer(polygonNumberOfPointsKey, document.polygonNumberOfPoints)
        .integer(selectedDrawingIndexKey, document.selectedDrawingIndex)
        .string(selectedToolKey, model::rawValue(document.selectedTool))
        .point(viewCenterKey, document.viewCenter)
        .float64(viewScaleKey, document.viewScale);
    writeFillColor(builder, document.fillColor);
    builder.optionalRawValue(imageFormatKey, document.imageFormat)
        .optionalFloat64(imageQualityKey, document.imageQuality)
        .optionalString(tagsKey, document.tags)
        .optionalString(titleKey, document.title)
        .optionalRawValue(videoFormatKey, document.videoFileFormat);
    return builder.build();
}

model::DrawingSequenceDocument drawingSequenceDocumentFromDictionary(const Dictionary& dictionary, IdMap& idMap)
{
    const Dictionary* sequenceForm = forms::dictionary(dictionary, drawingSequenceKey);
    if (sequenceForm == nullptr) {
        throw X(E::nilDrawingSequence);
    }
    model::DrawingSequence drawingSequence = drawingSequenceFromDictionary(*sequenceForm, idMap);
    model::Color fillColor = readFillColor(dictionary);

    const QPointF viewCenter = requireValue<X>(forms::point(dictionary, viewCenterKey), E::nilViewCenter);
    const double viewScale = requireValue<X>(
        withinBounds(forms::float64(dictionary, viewScaleKey), model::DrawingSequenceDocument::isViewScaleWithinBounds),
        E::nilViewScale);
    const float brushSize = requireValue<X>(forms::float32(dictionary, brushSizeKey), E::nilBrushSize);
    const float eraserSize = requireValue<X>(forms::float32(dictionary, eraserSizeKey), E::nilEraserSize);
    const float flowerInnerCurvePercent
        = requireValue<X>(forms::float32(dictionary, flowerInnerCurvePercentKey), E::nilFlowerInnerCurvePercent);
    const float flowerInnerRadiusPercent
        = requireValue<X>(forms::float32(dictionary, flowerInnerRadiusPercentKey), E::nilFlowerInnerRadiusPercent);
    const std::int64_t flowerNumberOfPoints
        = requireValue<X>(forms::integer(dictionary, flowerNumberOfPointsKey), E::nilFlowerNumberOfPoints);
    const float flowerOuterCurvePercent
        = requireValue<X>(forms::float32(dictionary, flowerOuterCurvePercentKey), E::nilFlowerOuterCurvePercent);
    const std::int64_t ghostAfter = requireValue<X>(forms::integer(dictionary, ghostAfterKey), E::nilGhostAfter);
    const std::int64_t ghostBefore = requireValue<X>(forms::integer(dictionary, ghostBeforeKey), E::nilGhostBefore);
    const bool isPressureEnabled
        = requireValue<X>(forms::boolean(dictionary, isPressureEnabledKey), E::nilPressureEnabled);
    const bool locked = requireValue<X>(forms::boolean(dictionary, lockedKey), E::nilLocked);
    const float polygonInnerRadiusPercent
        = requireValue<X>(forms::float32(dictionary, polygonInnerRadiusPercentKey), E::nilPolygonInnerRadiusPercent);
    const std::int64_t polygonNumberOfPoints
        = requireValue<X>(forms::integer(dictionary, polygonNumberOfPointsKey), E::nilPolygonNumberOfPoints);
    const std::int64_t selectedDrawingIndex = forms::integer(dictionary, selectedDrawingIndexKey).value_or(0);
    const QString toolCode = requireValue<X>(forms::string(dictionary, selectedToolKey), E::nilSelectedToolString);
    const model::DrawingToolType selectedTool
        = requireValue<X>(model::drawingToolTypeFromRawValue(toolCode), E::unknownSelectedTool);

    const std::optional<QString> imageFormatText = forms::string(dictionary, imageFormatKey);
    const std::optional<model::ImageFormat> imageFormat = model::imageFormatFromRawValue(imageFormatText);
    const std::optional<double> imageQuality = forms::float64(dictionary, imageQualityKey);
    std::optional<QString> tags = forms::string(dictionary, tagsKey);
    std::optional<QString> title = forms::string(dictionary, titleKey);
    const std::optional<model::VideoFileFormat> videoFileFormat
        = model::videoFileFormatFromRawValue(forms::string(dictionary, videoFormatKey));

    return model::DrawingSequenceDocument(std::move(drawingSequence), brushSize, eraserSize, std::move(fillColor),
        flowerInnerCurvePercent, flowerInnerRadiusPercent, flowerNumberOfPoints, flowerOuterCurvePercent, ghostAfter,
        ghostBefore, imageFormat, imageQuality, isPressureEnabled, locked, polygonInnerRadiusPercent,
        polygonNumberOfPoints, selectedDrawingIndex, std::nullopt, std::nullopt, selectedTool, std::move(tags),
        std::move(title), videoFileFormat, viewCenter, viewScale);
}

} // namespace dictionary_representable
