#include <Model/DrawingSequenceDocument.hpp>

#include <Model/TextValues.hpp>

namespace model {

DrawingSequenceDocument::DrawingSequenceDocument(DrawingSequence drawingSequence, float brushSize, float eraserSize,
    Color fillColor, float flowerInnerCurvePercent, float flowerInnerRadiusPercent, std::int64_t flowerNumberOfPoints,
    float flowerOuterCurvePercent, std::int64_t ghostAfter, std::int64_t ghostBefore,
    std::optional<ImageFormat> imageFormat, std::optional<double> imageQuality, bool isPressureEnabled, bool locked,
    float polygonInnerRadiusPercent, std::int64_t polygonNumberOfPoints, std::int64_t selectedDrawingIndex,
    std::optional<std::set<std::int64_t>> selectedElementIndexSet,
    std::optional<std::vector<NodeAddress>> selectedNodeAddresses, DrawingToolType selectedTool,
    std::optional<QString> tags, std::optional<QString> title, std::optional<VideoFileFormat> videoFileFormat,
    QPointF viewCenter, double viewScale)
    : drawingSequence(std::move(drawingSequence))
    , brushSize(brushSize)
    , eraserSize(eraserSize)
    , fillColor(std::move(fillColor))
    , flowerInnerCurvePercent(flowerInnerCurvePercent)
    , flowerInnerRadiusPercent(flowerInnerRadiusPercent)
    , flowerNumberOfPoints(flowerNumberOfPoints)
    , flowerOuterCurvePercent(flowerOuterCurvePercent)
    , ghostAfter(ghostAfter)
    , ghostBefore(ghostBefore)
    , imageFormat(imageFormat)
    , imageQuality(imageQuality)
    , isPressureEnabled(isPressureEnabled)
    , locked(locked)
    , polygonInnerRadiusPercent(polygonInnerRadiusPercent)
    , polygonNumberOfPoints(polygonNumberOfPoints)
    , selectedDrawingIndex(selectedDrawingIndex)
    , selectedElementIndexSet(std::move(selectedElementIndexSet))
    , selectedNodeAddresses(std::move(selectedNodeAddresses))
    , selectedTool(selectedTool)
    , tags(std::move(tags))
    , title(std::move(title))
    , videoFileFormat(videoFileFormat)
    , viewCenter(viewCenter)
    , viewScale(viewScale)
    , persistentStoreId_(PersistentStoreId::make())
{
}

DrawingSequenceDocument DrawingSequenceDocument::setViewCenterScale(const QPointF& center, double scale) const
{
    DrawingSequenceDocument copy = *this;
    copy.viewCenter = center;
    copy.viewScale = scale;
    return copy;
}

bool operator==(const DrawingSequenceDocument& a, const DrawingSequenceDocument& b)
{
    return a.brushSize == b.brushSize && a.eraserSize == b.eraserSize && a.fillColor == b.fillColor
        && a.flowerInnerCurvePercent == b.flowerInnerCurvePercent
        && a.flowerInnerRadiusPercent == b.flowerInnerRadiusPercent && a.flowerNumberOfPoints == b.flowerNumberOfPoints
        && a.flowerOuterCurvePercent == b.flowerOuterCurvePercent && a.imageFormat == b.imageFormat
        && a.imageQuality == b.imageQuality && a.isPressureEnabled == b.isPressureEnabled && a.locked == b.locked
        && a.polygonInnerRadiusPercent == b.polygonInnerRadiusPercent
        && a.polygonNumberOfPoints == b.polygonNumberOfPoints && a.selectedDrawingIndex == b.selectedDrawingIndex
        && a.selectedElementIndexSet == b.selectedElementIndexSet && a.selectedNodeAddresses == b.selectedNodeAddresses
        && a.selectedTool == b.selectedTool && textEqual(a.tags, b.tags) && textEqual(a.title, b.title)
        && a.videoFileFormat == b.videoFileFormat && a.viewCenter.x() == b.viewCenter.x()
        && a.viewCenter.y() == b.viewCenter.y() && a.viewScale == b.viewScale && a.drawingSequence == b.drawingSequence;
}

} // namespace model
