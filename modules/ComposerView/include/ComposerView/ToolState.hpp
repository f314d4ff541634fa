#pragma once

#include <ComposerViewModel/ComposerStateMutation.hpp>

#include <Model/CompositionDocument.hpp>
#include <Model/TextElement.hpp>

#include <MetalGlobals/MetalRenderer.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <Graphics/Line.hpp>
#include <platform/geometry/Path.hpp>

#include <QFont>
#include <QPointF>
#include <QTransform>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace worker {
class TextElementWorker;
}

namespace composer_view {

// Which frame the transform tool offers for the selected layer: none inside a path segment, simple until the first
// touch sets it up, box (corners, and sides on an advanced canvas) for an anchor at the layer's middle, ring for an
// anchor elsewhere.
enum class TransformType : std::int64_t { none = 0, simple = 1, box = 2, ring = 3 };

enum class HandleType : std::int64_t {
    topLeft = 0,
    topRight = 1,
    bottomRight = 2,
    bottomLeft = 3,
    topMiddle = 4,
    rightMiddle = 5,
    bottomMiddle = 6,
    leftMiddle = 7,
};

[[nodiscard]] constexpr std::optional<HandleType> handleTypeFromRawValue(std::int64_t raw)
{
    if (raw < 0 || raw > 7) {
        return std::nullopt;
    }
    return static_cast<HandleType>(raw);
}

enum class ScaleConstraint { none, horizontal, vertical };

// The tool's operations as a set of bits: the candidates while unresolved, exactly one afterwards.
struct Operation {
    std::int64_t rawValue = 0;

    static constexpr std::int64_t move = 1;
    static constexpr std::int64_t rotate = 2;
    static constexpr std::int64_t scale = 4;
    static constexpr std::int64_t pinch = 8;
    static constexpr std::int64_t path = 16;
    static constexpr std::int64_t anchor = 32;
    static constexpr std::int64_t textWidth = 64;
    static constexpr std::int64_t textMargin = 128;

    [[nodiscard]] bool contains(std::int64_t member) const { return (rawValue & member) == member; }
    [[nodiscard]] bool isEmpty() const { return rawValue == 0; }
    [[nodiscard]] bool is(std::int64_t member) const { return rawValue == member; }
    void insert(std::int64_t member) { rawValue |= member; }
    void remove(std::int64_t member) { rawValue &= ~member; }
    [[nodiscard]] int memberCount() const;
    bool operator==(const Operation&) const = default;
};

// One finger of the gesture, re-based on every change of the set of fingers.
struct TouchInfo {
    QPointF location;
    QPointF startLocation;
    double startDistance = 0;
    double startAngle = 0;
    double prevAngle = 0;
};

// The selected layer's box at one tick, in canvas and view space. Corner i is the handle i, midpoint i the
// handle i + 4.
struct CompositionBox {
    std::array<QPointF, 4> innerCanvasCorners;
    std::array<QPointF, 4> outerCanvasCorners;
    QPointF canvasCenter;
    QPointF canvasAnchor;
    std::array<QPointF, 4> innerViewCorners;
    std::array<QPointF, 4> outerViewCorners;
    std::array<QPointF, 4> outerViewMidpoints;
    QPointF viewCenter;
    QPointF viewAnchor;
    QPointF rotation;
    double aspectRatio = 1;
};

// The transform tool's gesture, carried in the editor state's scratch state while fingers are down.
struct ToolState {
    explicit ToolState(model::CompositionDocument document)
        : compositionDocument(std::move(document))
    {
    }

    bool isAdvancedCanvas = false;
    bool isPathingPermitted = false;
    bool isTextElement = false;
    bool isFilledTextElement = false;
    std::shared_ptr<worker::TextElementWorker> textElementWorker;
    model::CompositionDocument compositionDocument;
    QPointF scaleDetents;
    composer_view_model::ComposerStateMutation lastMutation = composer_view_model::ComposerStateMutation::provisional;
    bool isFirstTouch = true;
    std::optional<std::vector<TouchInfo>> touchInfos;
    double totalDistance = 0;
    Operation operation;
    bool isOperationResolved = false;
    bool isOperationFinished = false;
    bool isMirrored = false;
    QPointF locationOffset;
    double rotationOffset = 0;
    double scaleMultiplier = 1;
    std::optional<QPointF> location;
    std::optional<QPointF> translation;
    std::optional<double> rotation;
    std::optional<double> scale;
    std::int64_t trackRelativeTick = 0;
    double startTimestamp = 0;
    QPointF startViewPoint;
    QPointF startCanvasPoint;
    QPointF startSourcePoint;
    QPointF startAnchorViewPoint;
    std::int64_t startPlayheadTick = 0;
    std::optional<QPointF> lockedCentroid;
    QPointF pivotCanvasPoint;
    QPointF pivotSourcePoint;
    std::optional<platform::geometry::Path> trackViewPath;
    std::optional<platform::geometry::Path> trackCanvasPath;
    QPointF trackPathEndLocation;
    std::int64_t trackPathNodeIdx = 0;
    bool trackPathIsSimpleEndSegment = false;
    double trackPathRelativeTick = 0;
    std::shared_ptr<metal_globals::MetalRenderer> pathStartRenderer;
    std::shared_ptr<metal_globals::MetalRenderer> pathEndRenderer;
    QTransform canvasToRendererTransform;
    std::optional<model::TextElement> startTextElement;
    double startTextDist = 0;
    double startTextWidth = 0;
    QPointF trackTextScale;
    std::optional<graphics::Line> trackTextLine;
    std::optional<QFont> trackTextFont;
    bool sourceMirrored = false;
    QPointF sourceAnchor;
    QPointF startViewLocation;
    QPointF startScale;
    double startRotation = 0;
    std::shared_ptr<const rendering_model::SegmentedRenderingModel> startRenderingModel;
    TransformType transformType = TransformType::simple;
    HandleType trackHandleType = HandleType::topLeft;
    QPointF trackHandleOffset;
    QPointF adjustedStartViewPoint;
    ScaleConstraint scaleConstraint = ScaleConstraint::none;
    bool useDetents = false;
    std::optional<double> anchorRecognizedTime;
};

} // namespace composer_view
