#include <ComposerView/ComposerTransformTool.hpp>

#include <Common/GeometryTransform.hpp>
#include <Graphics/StrokeFitting.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/LayerTimeEdits.hpp>

#include <cmath>
#include <numbers>

namespace composer_view {

using composer_view_model::ComposerStateMutation;
using rendering_model::SegmentedRenderingModel;

namespace {

// The layer with a new motion, put back into the tool's document; false when the document refuses it.
bool replaceSelectedModel(ToolState& tool, const SegmentedRenderingModel& model)
{
    const auto& layer = tool.compositionDocument.selectedComposedElement;
    if (!layer) {
        return false;
    }
    auto edited = worker::settingRenderingModel(*layer, std::make_shared<const SegmentedRenderingModel>(model));
    auto document = worker::replacingSelectedComposedElement(tool.compositionDocument, edited);
    if (!document) {
        return false;
    }
    tool.compositionDocument = std::move(*document);
    return true;
}

double clampedFactor(double factor)
{
    const double minimum = ComposerTransformTool::minimumScaleFactor;
    if (std::abs(factor) >= minimum) {
        return factor;
    }
    return factor < 0 ? -minimum : minimum;
}

std::shared_ptr<metal_globals::MetalRenderer> ghost(
    const model::ComposedElement& layer, const QTransform& canvasToRenderer, double tick)
{
    worker::FrameRequest request;
    request.parentTransform = canvasToRenderer;
    request.opacity = static_cast<float>(ComposerTransformTool::ghostOpacity);
    return worker::makeLayerRenderer(layer, request, tick);
}

} // namespace

ToolState ComposerTransformTool::applyNodeTransform(ToolState tool, ScaleConstraint constraint,
    const common::CanvasTransformProvider& provider, QPointF pivotCanvasPoint, QPointF pivotSourcePoint,
    double scaleFactor, double rotation)
{
    if (!std::isfinite(scaleFactor) || !std::isfinite(rotation)) {
        return tool;
    }
    const auto& layer = tool.compositionDocument.selectedComposedElement;
    const auto model = layer ? segmentedModel(*layer) : nullptr;
    if (!model) {
        return tool;
    }
    double sx = tool.startScale.x() * (constraint == ScaleConstraint::vertical ? 1 : clampedFactor(scaleFactor));
    double sy = tool.startScale.y() * (constraint == ScaleConstraint::horizontal ? 1 : clampedFactor(scaleFactor));
    double v = tool.isMirrored ? tool.startRotation - rotation : tool.startRotation + rotation;

    const auto locationFor = [&](double angle, double scaleX, double scaleY) {
        QPointF m = pivotSourcePoint;
        if (tool.sourceMirrored) {
            m.setX(-m.x());
        }
        const double dx = scaleX * (m.x() - tool.sourceAnchor.x());
        const double dy = scaleY * (m.y() - tool.sourceAnchor.y());
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return pivotCanvasPoint - QPointF(c * dx - s * dy, s * dx + c * dy);
    };
    QPointF location = locationFor(v, sx, sy);

    if (tool.useDetents) {
        const QPointF k = common::scale(provider.viewToCanvasTransform());
        const bool snapX = std::abs(location.x()) <= locationDetent * k.x();
        const bool snapY = std::abs(location.y()) <= locationDetent * k.y();
        const double halfPi = std::numbers::pi / 2;
        const double q = std::round(v / halfPi) * halfPi;
        if (std::abs(q - v) <= rotationDetent) {
            v = q;
        }
        const double turns = v / std::numbers::pi;
        const bool upright = std::abs(turns - std::round(turns)) * std::numbers::pi <= 1e-6;
        if (upright && (snapX || snapY)) {
            const double widthDifference = std::abs(sx / tool.scaleDetents.x() - 1);
            const double heightDifference = std::abs(sy / tool.scaleDetents.y() - 1);
            const bool widthFits = std::isfinite(widthDifference) && widthDifference <= scaleDetent;
            const bool heightFits = std::isfinite(heightDifference) && heightDifference <= scaleDetent;
            bool useWidth = false;
            bool useHeight = false;
            if (snapX && snapY) {
                if (widthFits && heightFits) {
                    useWidth = widthDifference < heightDifference;
                    useHeight = !useWidth;
                } else {
                    useWidth = widthFits;
                    useHeight = heightFits;
                }
            } else if (snapX) {
                useWidth = widthFits;
            } else {
                useHeight = heightFits;
            }
            if (useWidth) {
                const double ratio = tool.scaleDetents.x() / sx;
                sx = tool.scaleDetents.x();
                sy *= ratio;
            } else if (useHeight) {
                const double ratio = tool.scaleDetents.y() / sy;
                sy = tool.scaleDetents.y();
                sx *= ratio;
            }
        }
        location = locationFor(v, sx, sy);
        if (snapX) {
            location.setX(0);
        }
        if (snapY) {
            location.setY(0);
        }
    }

    if (const auto edited = model->settingNode(tool.trackRelativeTick, location, v, QPointF(sx, sy))) {
        replaceSelectedModel(tool, *edited);
    }
    return tool;
}

ToolState ComposerTransformTool::beginPathTracing(
    ToolState tool, const common::CanvasTransformProvider& provider, QPointF canvasPoint)
{
    const auto& layer = tool.compositionDocument.selectedComposedElement;
    const auto model = layer ? segmentedModel(*layer) : nullptr;
    if (!model) {
        return tool;
    }
    const std::int64_t t = tool.compositionDocument.playheadTick - layer->startTick;
    const auto segment = model->segmentInfo(static_cast<double>(t));
    if (!segment || segment->nodeIndex + 1 >= model->nodes().size()) {
        return tool;
    }
    const auto k = static_cast<std::int64_t>(segment->nodeIndex);
    const auto& start = segment->node;
    const auto& next = model->nodes()[segment->nodeIndex + 1];

    ToolState traced = tool;
    traced.canvasToRendererTransform = provider.canvasToViewToRendererTransform();
    traced.pathStartRenderer = ghost(*layer, traced.canvasToRendererTransform, static_cast<double>(start->tick()));
    if (!segment->isSimpleEndSegment) {
        traced.pathEndRenderer = ghost(*layer, traced.canvasToRendererTransform, static_cast<double>(next->tick()));
    }
    const auto straight = model->settingNodePath(std::nullopt, k);
    if (!straight) {
        return tool;
    }
    SegmentedRenderingModel preview = *straight;
    if (const auto inserted = straight->insertingNode(start->tick())) {
        std::optional<SegmentedRenderingModel> step = inserted->model;
        if (traced.trackCanvasPath) {
            step = step->settingNodePath(traced.trackCanvasPath, k);
        }
        if (step) {
            step = step->movingNode(k + 1, canvasPoint);
        }
        if (step) {
            step = step->settingNodeOpacity(0, k + 2);
        }
        if (!step) {
            return tool;
        }
        preview = *step;
    }
    const std::int64_t layerStart = layer->startTick;
    if (!replaceSelectedModel(traced, preview)) {
        return tool;
    }
    traced.compositionDocument.playheadTick = layerStart + next->tick();
    traced.trackPathNodeIdx = k;
    traced.trackPathRelativeTick = static_cast<double>(start->tick());
    traced.trackPathIsSimpleEndSegment = segment->isSimpleEndSegment;
    traced.trackPathEndLocation = provider.canvasToViewTransform().map(next->location());
    traced.operation = Operation { Operation::path };
    traced.lastMutation = ComposerStateMutation::renderingModel;
    traced.isOperationResolved = true;
    return traced;
}

ToolState ComposerTransformTool::continuePathTracing(ToolState tool, QPointF canvasPoint)
{
    const auto& layer = tool.compositionDocument.selectedComposedElement;
    const auto model = layer ? segmentedModel(*layer) : nullptr;
    if (!tool.trackCanvasPath || !model) {
        return tool;
    }
    auto moved = model->movingNode(tool.trackPathNodeIdx + 1, canvasPoint);
    if (moved) {
        moved = moved->settingNodePath(tool.trackCanvasPath, tool.trackPathNodeIdx);
    }
    if (moved) {
        replaceSelectedModel(tool, *moved);
    }
    return tool;
}

namespace {

// The traced stroke as the start node's path; false when it cannot be built.
bool commitTrace(ToolState& tool, const common::CanvasTransformProvider& provider)
{
    if (!tool.compositionDocument.selectedComposedElement || !tool.startRenderingModel || !tool.trackViewPath) {
        return false;
    }
    platform::geometry::Path stroke = *tool.trackViewPath;
    if (!tool.trackPathIsSimpleEndSegment) {
        stroke.lineTo(tool.trackPathEndLocation);
    }
    platform::geometry::Path fitted;
    fitted.addPath(graphics::fittedPath(stroke), provider.viewToCanvasTransform());
    auto model = tool.startRenderingModel->settingNodePath(fitted, tool.trackPathNodeIdx);
    if (model && tool.trackPathIsSimpleEndSegment) {
        const auto end = fitted.currentPoint();
        model = end ? model->movingNode(tool.trackPathNodeIdx + 1, *end) : std::nullopt;
    }
    return model && replaceSelectedModel(tool, *model);
}

} // namespace

ToolState ComposerTransformTool::endGesture(ToolState tool, const common::CanvasTransformProvider& provider)
{
    if (tool.isOperationResolved) {
        tool.lastMutation = ComposerStateMutation::renderingModelEnded;
    }
    if (tool.operation.is(Operation::path) && !commitTrace(tool, provider)) {
        // Nothing sound to commit: the gesture leaves no trace, and the preview's edits go with it.
        if (tool.startRenderingModel) {
            replaceSelectedModel(tool, *tool.startRenderingModel);
        }
        tool.lastMutation = ComposerStateMutation::provisional;
    }
    if (tool.compositionDocument.playheadTick != tool.startPlayheadTick) {
        tool.compositionDocument.playheadTick = tool.startPlayheadTick;
    }
    tool.operation = Operation {};
    tool.isOperationFinished = true;
    return tool;
}

} // namespace composer_view
