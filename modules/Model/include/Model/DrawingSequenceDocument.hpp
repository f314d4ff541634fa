#pragma once

#include <Model/Color.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ExportFormat.hpp>
#include <Model/PersistentStoreId.hpp>
#include <Model/ToolType.hpp>

#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace model {

// The document the drawing editor opens: one drawing sequence with what the editor remembers between openings
// (tool settings, onion-skin ghosts, current frame and selection, export formats, lock, title, tags, view). Its
// equality decides whether an edit leaves a new undo state. Held as an ElementDocument through makeElementDocument.
class DrawingSequenceDocument {
public:
    // A path node addressed from the element index down to the node.
    using NodeAddress = std::vector<std::int64_t>;

    DrawingSequenceDocument(DrawingSequence drawingSequence, float brushSize, float eraserSize, Color fillColor,
        float flowerInnerCurvePercent, float flowerInnerRadiusPercent, std::int64_t flowerNumberOfPoints,
        float flowerOuterCurvePercent, std::int64_t ghostAfter, std::int64_t ghostBefore,
        std::optional<ImageFormat> imageFormat, std::optional<double> imageQuality, bool isPressureEnabled, bool locked,
        float polygonInnerRadiusPercent, std::int64_t polygonNumberOfPoints, std::int64_t selectedDrawingIndex,
        std::optional<std::set<std::int64_t>> selectedElementIndexSet,
        std::optional<std::vector<NodeAddress>> selectedNodeAddresses, DrawingToolType selectedTool,
        std::optional<QString> tags, std::optional<QString> title, std::optional<VideoFileFormat> videoFileFormat,
        QPointF viewCenter, double viewScale);

    [[nodiscard]] const std::shared_ptr<PersistentStoreId>& persistentStoreId() const { return persistentStoreId_; }

    DrawingSequence drawingSequence;
    float brushSize;
    float eraserSize;
    Color fillColor;
    float flowerInnerCurvePercent;
    float flowerInnerRadiusPercent;
    std::int64_t flowerNumberOfPoints;
    float flowerOuterCurvePercent;
    // Onion-skin frames shown after and before the current one; view state that equality ignores.
    std::int64_t ghostAfter;
    std::int64_t ghostBefore;
    std::optional<ImageFormat> imageFormat;
    std::optional<double> imageQuality;
    bool isPressureEnabled;
    bool locked;
    float polygonInnerRadiusPercent;
    std::int64_t polygonNumberOfPoints;
    // Index of the current frame in drawingSequence.drawings.
    std::int64_t selectedDrawingIndex;
    std::optional<std::set<std::int64_t>> selectedElementIndexSet;
    std::optional<std::vector<NodeAddress>> selectedNodeAddresses;
    DrawingToolType selectedTool;
    std::optional<QString> tags;
    std::optional<QString> title;
    std::optional<VideoFileFormat> videoFileFormat;
    QPointF viewCenter;
    double viewScale;

    // The closest the drawing canvas zooms in, view points per canvas unit: further in, a brush's outline and the
    // frame's layers would grow with the square of the zoom while showing nothing new. The pinch stops there, and
    // readers refuse a stored scale beyond it, or one not above 0.
    static constexpr double largestViewScale = 20;
    [[nodiscard]] static constexpr bool isViewScaleWithinBounds(double scale)
    {
        return scale > 0 && scale <= largestViewScale;
    }

    // A copy with the view centre and scale replaced, sharing the store identifier; this document is unchanged.
    [[nodiscard]] DrawingSequenceDocument setViewCenterScale(const QPointF& center, double scale) const;

    // The settings, selection and view first and the drawing sequence last; the store identifier and the ghost
    // counts take no part. No hashing.
    friend bool operator==(const DrawingSequenceDocument& a, const DrawingSequenceDocument& b);

private:
    std::shared_ptr<PersistentStoreId> persistentStoreId_;
};

} // namespace model
