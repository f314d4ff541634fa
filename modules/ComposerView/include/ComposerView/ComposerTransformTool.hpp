#pragma once

#include <ComposerView/CanvasTouch.hpp>
#include <ComposerView/ToolState.hpp>

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/ComposerCapabilities.hpp>

namespace composer_view {

// The application settings the tool reads when a gesture starts.
struct TransformToolSettings {
    model::ComposerCapability composerCapability = model::ComposerCapability::basic;
    model::PathingPermission pathingPermission = model::PathingPermission::animationAndText;

    [[nodiscard]] static TransformToolSettings current();
    [[nodiscard]] bool isAdvancedCanvas() const
    {
        return composerCapability == model::ComposerCapability::pathing
            || composerCapability == model::ComposerCapability::keyframe;
    }
};

// The canvas's gesture tool for the selected layer: moves, rotates and scales it, moves its anchor, resizes a text
// box and traces motion paths, one touch event at a time, all by editing the layer's segmented motion. Pure
// functions of a tool state and an event; main thread (they build renderers and touch text workers).
struct ComposerTransformTool {
    static constexpr double boxHandleOffset = 10;
    static constexpr double hitRadius = 20;
    static constexpr double ringInnerRadius = 72;
    static constexpr double ringOuterRadius = 120;
    static constexpr double resolveDistanceSquared = 36;
    static constexpr double rotationResolveAngle = 3.14159265358979323846 / 30;
    static constexpr double scaleResolveFactor = 1.075;
    static constexpr double anchorHoldTime = 0.5;
    static constexpr double ghostOpacity = 0.4;
    static constexpr double locationDetent = 30;
    static constexpr double rotationDetent = 0.06981317007977318;
    static constexpr double scaleDetent = 0.05;
    // The smallest scale factor per axis a gesture can give: a layer is never scaled to nothing.
    static constexpr double minimumScaleFactor = 0.01;

    using Action = composer_view_model::ComposerStateAction;
    using State = composer_view_model::ComposerState;

    [[nodiscard]] static Action transformToolAction(CanvasTouch touch);
    [[nodiscard]] static Action transformToolAction(CanvasTouch touch, TransformToolSettings settings);
    [[nodiscard]] static std::optional<State> transformToolMutator(
        const State& state, const CanvasTouch& touch, const TransformToolSettings& settings);

    [[nodiscard]] static std::optional<ToolState> makeToolState(
        const State& state, const TransformToolSettings& settings);

    [[nodiscard]] static ToolState handleTouchSetChanged(ToolState tool, const std::vector<QPointF>& locations,
        const common::CanvasTransformProvider& provider, std::optional<TouchEventGesture> gesture, double timestamp);
    [[nodiscard]] static ToolState handleTouchesMoved(ToolState tool, const std::vector<QPointF>& locations,
        const common::CanvasTransformProvider& provider, double timestamp);

    [[nodiscard]] static ToolState rebaseForPinch(
        ToolState tool, std::int64_t keptOperation, const common::CanvasTransformProvider& provider, QPointF centroid);
    [[nodiscard]] static ToolState applyNodeTransform(ToolState tool, ScaleConstraint constraint,
        const common::CanvasTransformProvider& provider, QPointF pivotCanvasPoint, QPointF pivotSourcePoint,
        double scaleFactor, double rotation);
    [[nodiscard]] static ToolState endGesture(ToolState tool, const common::CanvasTransformProvider& provider);
    [[nodiscard]] static ToolState beginPathTracing(
        ToolState tool, const common::CanvasTransformProvider& provider, QPointF canvasPoint);
    // The preview of each moved event while tracing: the inserted node under the finger along the stroke.
    [[nodiscard]] static ToolState continuePathTracing(ToolState tool, QPointF canvasPoint);

    [[nodiscard]] static std::optional<CompositionBox> compositionBoxWithProvider(
        const model::ComposedElement& layer, const common::CanvasTransformProvider& provider, double tick);
    [[nodiscard]] static std::optional<CompositionBox> compositionBoxWithTransforms(const model::ComposedElement& layer,
        const QTransform& canvasToView, const QTransform& viewToCanvas, double tick);
    [[nodiscard]] static QPointF innerHandlePoint(HandleType handle, QPointF point, QPointF center, double rotation);
    [[nodiscard]] static QPointF outerCornerPoint(QPointF corner, QPointF next, QPointF previous);

    // The renderer that draws the path preview: the two ghosts, then the layer.
    [[nodiscard]] static std::shared_ptr<metal_globals::MetalRenderer> pathPreviewRenderer(
        std::shared_ptr<metal_globals::MetalRenderer> start, std::shared_ptr<metal_globals::MetalRenderer> end,
        std::shared_ptr<metal_globals::MetalRenderer> layer);
};

// The selected layer's segmented motion, if it has one.
[[nodiscard]] std::shared_ptr<const rendering_model::SegmentedRenderingModel> segmentedModel(
    const model::ComposedElement& layer);

} // namespace composer_view
