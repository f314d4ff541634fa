#include <ComposerView/ComposerTransformTool.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Common/GeometryRects.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/LayerGeometry.hpp>
#include <Worker/TextElementWorker.hpp>

#include <QLineF>

#include <bit>
#include <cmath>

namespace composer_view {

int Operation::memberCount() const
{
    return std::popcount(static_cast<std::uint64_t>(rawValue));
}

TransformToolSettings TransformToolSettings::current()
{
    const auto& settings = app_settings::AppSettings::shared();
    return { settings.composerCapability(), settings.pathingPermission() };
}

std::shared_ptr<const rendering_model::SegmentedRenderingModel> segmentedModel(const model::ComposedElement& layer)
{
    return std::dynamic_pointer_cast<const rendering_model::SegmentedRenderingModel>(layer.renderingModel);
}

namespace {

QPointF unit(QPointF d)
{
    const double length = std::hypot(d.x(), d.y());
    return length == 0 ? d : d / length;
}

QPointF midpoint(QPointF a, QPointF b)
{
    return (a + b) / 2;
}

double length(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

} // namespace

QPointF ComposerTransformTool::outerCornerPoint(QPointF corner, QPointF next, QPointF previous)
{
    return corner + boxHandleOffset * (unit(corner - next) + unit(corner - previous));
}

QPointF ComposerTransformTool::innerHandlePoint(HandleType handle, QPointF point, QPointF center, double rotation)
{
    const double d = boxHandleOffset;
    QPointF offset;
    switch (handle) {
    case HandleType::topLeft:
        offset = { d, d };
        break;
    case HandleType::topRight:
        offset = { -d, d };
        break;
    case HandleType::bottomRight:
        offset = { -d, -d };
        break;
    case HandleType::bottomLeft:
        offset = { d, -d };
        break;
    case HandleType::topMiddle:
        offset = { 0, d };
        break;
    case HandleType::rightMiddle:
        offset = { -d, 0 };
        break;
    case HandleType::bottomMiddle:
        offset = { 0, -d };
        break;
    case HandleType::leftMiddle:
        offset = { d, 0 };
        break;
    }
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    const QPointF relative = point - center;
    // Into the layer's frame (turned back by the rotation), inwards, and out again.
    const QPointF local(
        c * relative.x() + s * relative.y() + offset.x(), -s * relative.x() + c * relative.y() + offset.y());
    return center + QPointF(c * local.x() - s * local.y(), s * local.x() + c * local.y());
}

std::optional<CompositionBox> ComposerTransformTool::compositionBoxWithProvider(
    const model::ComposedElement& layer, const common::CanvasTransformProvider& provider, double tick)
{
    return compositionBoxWithTransforms(
        layer, provider.canvasToViewTransform(), provider.viewToCanvasTransform(), tick);
}

std::optional<CompositionBox> ComposerTransformTool::compositionBoxWithTransforms(
    const model::ComposedElement& layer, const QTransform& canvasToView, const QTransform& viewToCanvas, double tick)
{
    const auto transformed = worker::transformedBox(layer, tick);
    if (!transformed) {
        return std::nullopt;
    }
    CompositionBox box;
    box.innerCanvasCorners = transformed->corners;
    for (std::size_t i = 0; i < 4; ++i) {
        box.innerViewCorners[i] = canvasToView.map(box.innerCanvasCorners[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        box.outerViewCorners[i] = outerCornerPoint(
            box.innerViewCorners[i], box.innerViewCorners[(i + 1) % 4], box.innerViewCorners[(i + 3) % 4]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        box.outerViewMidpoints[i] = midpoint(box.outerViewCorners[i], box.outerViewCorners[(i + 1) % 4]);
        box.outerCanvasCorners[i] = viewToCanvas.map(box.outerViewCorners[i]);
    }
    box.canvasCenter = midpoint(box.innerCanvasCorners[0], box.innerCanvasCorners[2]);
    box.canvasAnchor = transformed->anchor;
    box.viewCenter = midpoint(box.innerViewCorners[0], box.innerViewCorners[2]);
    box.viewAnchor = canvasToView.map(box.canvasAnchor);
    box.rotation = transformed->rotation;
    const double top = length(box.innerCanvasCorners[0], box.innerCanvasCorners[1]);
    box.aspectRatio = top == 0 ? 1 : length(box.innerCanvasCorners[1], box.innerCanvasCorners[2]) / top;
    return box;
}

std::optional<ToolState> ComposerTransformTool::makeToolState(const State& state, const TransformToolSettings& settings)
{
    const auto& selected = state.document.selectedComposedElement;
    if (!selected) {
        return std::nullopt;
    }
    ToolState tool(state.document);
    tool.isAdvancedCanvas = settings.isAdvancedCanvas();
    tool.isPathingPermitted = model::allowsPathing(settings.pathingPermission, selected->element);
    if (const model::TextElement* text = selected->element.textElement()) {
        tool.isTextElement = true;
        tool.isFilledTextElement = text->fillColor.has_value();
        tool.textElementWorker = std::dynamic_pointer_cast<worker::TextElementWorker>(selected->worker);
    }
    const QRectF bounds = common::applyingNormalizedCrop(
        worker::elementBounds(selected->element).value_or(QRectF()), selected->cropInsets);
    const QRectF frame = state.document.composition.canvasFrame;
    tool.scaleDetents = QPointF(frame.width() / bounds.width(), frame.height() / bounds.height());
    return tool;
}

std::shared_ptr<metal_globals::MetalRenderer> ComposerTransformTool::pathPreviewRenderer(
    std::shared_ptr<metal_globals::MetalRenderer> start, std::shared_ptr<metal_globals::MetalRenderer> end,
    std::shared_ptr<metal_globals::MetalRenderer> layer)
{
    const std::array<std::shared_ptr<metal_globals::MetalRenderer>, 3> parts { std::move(start), std::move(end),
        std::move(layer) };
    return std::make_shared<metal_globals::MetalRenderer>(
        [parts](platform::gpu::RenderCommandEncoder& encoder) {
            for (const auto& part : parts) {
                if (part && part->renderBlock()) {
                    part->renderBlock()(encoder);
                }
            }
        },
        [parts](platform::gpu::CommandBuffer& commands) {
            for (const auto& part : parts) {
                if (part && part->computeBlock()) {
                    part->computeBlock()(commands);
                }
            }
        });
}

} // namespace composer_view
