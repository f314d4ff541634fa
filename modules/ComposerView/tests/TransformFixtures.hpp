#pragma once

#include "ComposerFixtures.hpp"

#include <ComposerView/ComposerTransformTool.hpp>

#include <Model/ImageElement.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <RenderingModel/SegmentedRenderingModelNode.hpp>

#include <QTransform>

#include <memory>
#include <vector>

namespace composer_view_test {

// Canvas to view: a scale and a horizontal mirror about the view's middle (800 by 600).
class FakeProvider final : public common::CanvasTransformProvider {
public:
    explicit FakeProvider(double scale = 1, bool mirrored = false)
    {
        canvasToView_ = QTransform::fromScale(mirrored ? -scale : scale, scale) * QTransform::fromTranslate(400, 300);
        viewToCanvas_ = canvasToView_.inverted();
        renderer_ = canvasToView_ * QTransform::fromScale(2.0 / 800, 2.0 / 600) * QTransform::fromTranslate(-1, -1)
            * QTransform::fromScale(1, -1);
    }
    QTransform viewToCanvasTransform() const override { return viewToCanvas_; }
    QTransform canvasToViewTransform() const override { return canvasToView_; }
    QTransform canvasToViewToRendererTransform() const override { return renderer_; }

private:
    QTransform canvasToView_;
    QTransform viewToCanvas_;
    QTransform renderer_;
};

struct NodeSpec {
    std::int64_t tick;
    QPointF location;
    double rotation = 0;
    QPointF scale { 1, 1 };
};

inline std::shared_ptr<const rendering_model::SegmentedRenderingModel> motion(
    std::vector<NodeSpec> nodes, QPointF anchor = {}, bool mirrored = false)
{
    std::vector<rendering_model::SegmentedNodePointer> pointers;
    for (const NodeSpec& node : nodes) {
        pointers.push_back(
            rendering_model::SegmentedRenderingModelNode::make(node.tick, node.location, node.rotation, node.scale, 1));
    }
    return std::make_shared<rendering_model::SegmentedRenderingModel>(anchor, mirrored, std::move(pointers));
}

// A 200 by 100 picture centred on its own origin.
inline model::ComposedElement imageLayer(std::shared_ptr<const model::RenderingModel> renderingModel,
    std::int64_t startTick = 0, std::optional<platform::geometry::EdgeInsets> crop = std::nullopt)
{
    return model::ComposedElement(1, std::nullopt, crop,
        model::ImageElement(QUuid::createUuid(), QRectF(-100, -50, 200, 100)), QUuid::createUuid(), false, 0, nullptr,
        nullptr, std::move(renderingModel), startTick, std::nullopt, 0, nullptr);
}

inline composer_view_model::ComposerState stateWith(const model::ComposedElement& layer, std::int64_t playhead = 0)
{
    auto document = emptyDocument({ layer }, layer);
    document.playheadTick = playhead;
    return { document, composer_view_model::ComposerStateMutation::editorReady, {}, {} };
}

// Feeds touch events through the tool's actions as the view model would.
class Gesture {
public:
    Gesture(composer_view_model::ComposerState state, composer_view::TransformToolSettings settings,
        std::shared_ptr<const common::CanvasTransformProvider> provider = std::make_shared<FakeProvider>())
        : state(std::move(state))
        , settings(settings)
        , provider(std::move(provider))
    {
    }

    Gesture& down(std::vector<QPointF> points, double at = 0) { return send(std::move(points), true, at); }
    Gesture& move(std::vector<QPointF> points, double at = 0) { return send(std::move(points), false, at); }
    Gesture& up(double at = 0) { return send({}, true, at); }
    Gesture& tap(std::vector<QPointF> points, double at = 0)
    {
        composer_view::CanvasTouch touch { std::move(points), at, true, composer_view::TouchEventGesture::tap, {},
            provider };
        apply(touch);
        return *this;
    }

    [[nodiscard]] const composer_view::ToolState* tool() const
    {
        return std::any_cast<composer_view::ToolState>(&state.scratchState);
    }
    [[nodiscard]] std::shared_ptr<const rendering_model::SegmentedRenderingModel> model() const
    {
        return composer_view::segmentedModel(*state.document.selectedComposedElement);
    }

    composer_view_model::ComposerState state;
    composer_view::TransformToolSettings settings;
    std::shared_ptr<const common::CanvasTransformProvider> provider;
    std::vector<composer_view_model::ComposerState> published;

private:
    Gesture& send(std::vector<QPointF> points, bool changed, double at)
    {
        apply(composer_view::CanvasTouch { std::move(points), at, changed, std::nullopt, {}, provider });
        return *this;
    }
    void apply(const composer_view::CanvasTouch& touch)
    {
        if (auto next = composer_view::ComposerTransformTool::transformToolMutator(state, touch, settings)) {
            state = *next;
            published.push_back(*next);
        }
    }
};

inline const composer_view::TransformToolSettings plainCanvas { model::ComposerCapability::basic,
    model::PathingPermission::none };
inline const composer_view::TransformToolSettings advancedCanvas { model::ComposerCapability::pathing,
    model::PathingPermission::all };

} // namespace composer_view_test
