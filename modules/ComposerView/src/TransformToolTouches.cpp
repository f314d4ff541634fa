#include <ComposerView/ComposerTransformTool.hpp>

#include <Common/GeometryAngles.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>
#include <Worker/LayerTimeEdits.hpp>
#include <Worker/TextElementWorker.hpp>

#include <QFontMetricsF>

#include <cmath>
#include <numeric>

namespace composer_view {

using composer_view_model::ComposerStateMutation;

namespace {

double distance(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

double squaredLength(QPointF p)
{
    return p.x() * p.x() + p.y() * p.y();
}

QPointF meanOf(const std::vector<QPointF>& points)
{
    QPointF sum;
    for (const QPointF& p : points) {
        sum += p;
    }
    return points.empty() ? sum : sum / static_cast<double>(points.size());
}

// The column lengths of a transform: its x and y scale.
QPointF columnScale(const QTransform& t)
{
    return { std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()) };
}

void resolve(ToolState& tool, std::int64_t operation)
{
    tool.operation = Operation { operation };
    tool.lastMutation = ComposerStateMutation::renderingModel;
    tool.isOperationResolved = true;
}

// A held touch becomes an anchor drag once its hold time has passed (checked only when an event arrives).
void checkAnchorTimer(ToolState& tool, double timestamp)
{
    if (!tool.anchorRecognizedTime || timestamp < *tool.anchorRecognizedTime) {
        return;
    }
    tool.anchorRecognizedTime.reset();
    if (tool.operation.contains(Operation::anchor)) {
        resolve(tool, Operation::anchor);
    }
}

void rebaseTouchInfos(ToolState& tool, const std::vector<QPointF>& locations, QPointF centroid)
{
    std::vector<TouchInfo> infos;
    double total = 0;
    for (const QPointF& point : locations) {
        TouchInfo info;
        info.location = info.startLocation = point;
        info.startDistance = distance(point, centroid);
        info.startAngle = info.prevAngle = std::atan2(point.y() - centroid.y(), point.x() - centroid.x());
        total += info.startDistance;
        infos.push_back(info);
    }
    tool.touchInfos = std::move(infos);
    tool.totalDistance = total;
    tool.locationOffset = tool.location ? *tool.location - centroid : QPointF();
    tool.location = centroid + tool.locationOffset;
    tool.rotationOffset = tool.rotation.value_or(0);
    tool.rotation = tool.rotationOffset;
    tool.scaleMultiplier = tool.scale.value_or(1);
    tool.scale = tool.scaleMultiplier;
}

// The handles one finger or the pointer can take, in the order that settles ties: corners, then side midpoints.
// A plain canvas scales both axes only, as a pinch does; a text layer keeps its width and margin handles.
std::vector<HandleType> offeredHandles(const ToolState& tool)
{
    const bool box = tool.transformType == TransformType::box;
    const bool advancedBox = box && tool.isAdvancedCanvas;
    std::vector<HandleType> handles;
    for (std::int64_t raw = 0; raw < 8; ++raw) {
        const bool corner = raw < 4;
        bool offered = false;
        if (corner) {
            offered = box;
        } else if (tool.isTextElement) {
            offered = !advancedBox || raw % 2 == 1 || tool.isFilledTextElement;
        } else {
            offered = advancedBox;
        }
        if (offered) {
            handles.push_back(static_cast<HandleType>(raw));
        }
    }
    return handles;
}

QPointF handlePoint(const CompositionBox& box, HandleType handle)
{
    const auto raw = static_cast<std::size_t>(handle);
    return raw < 4 ? box.outerViewCorners[raw] : box.outerViewMidpoints[raw - 4];
}

// The first touch of a gesture: what the finger landed on decides the candidate operations. False when the layer
// cannot be edited here (the gesture then stays inert).
bool setUpFirstTouch(ToolState& tool, QPointF& centroid, const std::vector<QPointF>& locations,
    const common::CanvasTransformProvider& provider, double timestamp)
{
    using Tool = ComposerTransformTool;
    const model::CompositionDocument& document = tool.compositionDocument;
    tool.isFirstTouch = false;
    tool.isMirrored = worker::containsCameraElement(document.composition)
        && document.cameraPosition == model::CameraPosition::front;
    tool.startTimestamp = timestamp;
    tool.startViewPoint = centroid;
    tool.startCanvasPoint = provider.viewToCanvasTransform().map(centroid);
    tool.translation = QPointF();
    tool.startPlayheadTick = document.playheadTick;

    const auto& layer = document.selectedComposedElement;
    if (!layer) {
        return false;
    }
    const auto model = segmentedModel(*layer);
    if (!model) {
        return false;
    }
    const std::int64_t t = document.playheadTick - layer->startTick;
    const auto box = Tool::compositionBoxWithProvider(*layer, provider, static_cast<double>(t));
    if (!box) {
        return false;
    }
    const auto segment = model->segmentInfo(static_cast<double>(t));
    if (!segment) {
        return false;
    }
    const bool atNode = segment->percent == 0 || segment->percent == 1;
    const bool hasFrame = segment->percent == 0 || segment->percent == 1
        || !(tool.isAdvancedCanvas || tool.isPathingPermitted) || segment->isSimpleEndSegment;

    const QRectF bounds = worker::elementBounds(layer->element).value_or(QRectF());
    const QTransform transform = model->transform(static_cast<double>(t));
    const QTransform inverse = transform.inverted();
    const QTransform& canvasToView = provider.canvasToViewTransform();
    tool.startViewLocation = canvasToView.map(model->location(static_cast<double>(t)));
    tool.startRotation = model->rotation(static_cast<double>(t));
    tool.startScale = model->scale(static_cast<double>(t));
    tool.sourceMirrored = model->mirrored();
    tool.sourceAnchor = model->anchor();
    tool.trackRelativeTick = atNode && (tool.isAdvancedCanvas || tool.isPathingPermitted) ? t : 0;
    tool.startAnchorViewPoint = box->viewAnchor;
    tool.startRenderingModel = model;
    tool.startSourcePoint = inverse.map(tool.startCanvasPoint);
    tool.pivotCanvasPoint = box->canvasAnchor;
    tool.pivotSourcePoint = inverse.map(tool.pivotCanvasPoint);

    // A plain canvas shows the frame too: its corners and ring scale and turn the layer with one finger or the
    // mouse, as a pinch does with two.
    const QPointF anchorOffset = model->anchor() - bounds.center();
    if (!hasFrame) {
        tool.transformType = TransformType::none;
    } else {
        tool.transformType = squaredLength(anchorOffset) < 1e-6 ? TransformType::box : TransformType::ring;
    }

    if (locations.size() == 1) {
        if (tool.isAdvancedCanvas && distance(centroid, box->viewAnchor) <= Tool::hitRadius) {
            tool.anchorRecognizedTime = timestamp + Tool::anchorHoldTime;
            tool.operation.insert(Operation::anchor);
        }
        const QPointF nodeView = canvasToView.map(segment->node->location());
        if ((tool.isAdvancedCanvas || tool.isPathingPermitted) && distance(centroid, nodeView) <= Tool::hitRadius) {
            tool.trackViewPath = platform::geometry::Path();
            tool.trackViewPath->moveTo(nodeView);
            tool.trackCanvasPath = platform::geometry::Path();
            tool.trackCanvasPath->moveTo(segment->node->location());
            tool.operation.insert(Operation::path);
        }
        if (tool.operation.isEmpty()) {
            const std::vector<HandleType> offered = offeredHandles(tool);
            std::optional<HandleType> nearest;
            QPointF nearestPoint;
            for (const HandleType handle : offered) {
                const QPointF point = handlePoint(*box, handle);
                if (!nearest || distance(point, centroid) < distance(nearestPoint, centroid)) {
                    nearest = handle;
                    nearestPoint = point;
                }
            }
            if (nearest && distance(nearestPoint, centroid) <= Tool::hitRadius) {
                const HandleType handle = *nearest;
                const auto index = static_cast<std::size_t>(handle);
                tool.trackHandleType = handle;
                tool.trackHandleOffset = nearestPoint - centroid;
                tool.adjustedStartViewPoint
                    = Tool::innerHandlePoint(handle, nearestPoint, tool.startViewLocation, tool.startRotation);
                const bool isCorner = index < 4;
                if (tool.transformType == TransformType::box && isCorner) {
                    centroid = tool.startViewLocation;
                    tool.lockedCentroid = centroid;
                    tool.useDetents = true;
                    tool.operation.insert(Operation::rotate);
                    tool.operation.insert(Operation::scale);
                    tool.scaleConstraint = ScaleConstraint::none;
                } else if (tool.isTextElement) {
                    const model::TextElement& text = *layer->element.textElement();
                    const std::size_t side = index - 4;
                    tool.startTextElement = text;
                    tool.trackTextScale = columnScale(transform);
                    const QTransform& viewToCanvas = provider.viewToCanvasTransform();
                    const QPointF before = viewToCanvas.map(box->outerViewMidpoints[(side + 3) % 4]);
                    const QPointF after = viewToCanvas.map(box->outerViewMidpoints[(side + 1) % 4]);
                    tool.trackTextLine = graphics::Line::from(
                        graphics::Point::fromQPointF(before), graphics::Point::fromQPointF(after));
                    tool.startTextDist
                        = tool.trackTextLine->signedDistance(graphics::Point::fromQPointF(tool.startCanvasPoint));
                    if (side % 2 == 1) {
                        tool.trackTextFont = text.fontDescriptor;
                        tool.startTextWidth = text.layoutRect.width();
                        tool.operation.insert(Operation::textWidth);
                    } else {
                        tool.operation.insert(Operation::textMargin);
                    }
                } else if (tool.transformType == TransformType::box) {
                    centroid = tool.startViewLocation;
                    tool.lockedCentroid = centroid;
                    tool.useDetents = false;
                    tool.operation.insert(Operation::scale);
                    tool.scaleConstraint = index % 2 == 1 ? ScaleConstraint::horizontal : ScaleConstraint::vertical;
                }
            }
        }
        if (tool.transformType == TransformType::ring && tool.operation.isEmpty()) {
            const double fromLocation = distance(centroid, tool.startViewLocation);
            if (fromLocation >= Tool::ringInnerRadius && fromLocation <= Tool::ringOuterRadius) {
                centroid = tool.startViewLocation;
                tool.lockedCentroid = centroid;
                tool.useDetents = true;
                tool.operation.insert(Operation::rotate);
                tool.operation.insert(Operation::scale);
            }
        }
        if (hasFrame && tool.operation.isEmpty()) {
            tool.operation.insert(Operation::move);
        }
    } else if (atNode && !tool.isAdvancedCanvas) {
        tool.operation.insert(Operation::pinch);
    }

    if (tool.operation.memberCount() == 1) {
        if (tool.operation.is(Operation::path)) {
            const QPointF start = tool.startCanvasPoint;
            tool = Tool::beginPathTracing(std::move(tool), provider, start);
        } else {
            resolve(tool, tool.operation.rawValue);
        }
    }
    return true;
}

double suggestedTextHeight(const QString& text, const QFont& font, double width)
{
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, width, 1e9), Qt::TextWordWrap, text).height();
}

// Anchor, text width and text margin: edits of each moved event that do not go through the node.
void applyOwnOperation(ToolState& tool, QPointF canvasLocation)
{
    model::CompositionDocument& document = tool.compositionDocument;
    if (!document.selectedComposedElement) {
        return;
    }
    const model::ComposedElement& layer = *document.selectedComposedElement;
    if (tool.operation.is(Operation::anchor)) {
        const auto model = segmentedModel(layer);
        if (!model) {
            return;
        }
        const auto moved = std::make_shared<const rendering_model::SegmentedRenderingModel>(
            model->movingAnchor(canvasLocation, document.playheadTick - layer.startTick));
        if (auto replaced
            = worker::replacingSelectedComposedElement(document, worker::settingRenderingModel(layer, moved))) {
            document = std::move(*replaced);
        }
        return;
    }
    const bool width = tool.operation.is(Operation::textWidth);
    if (!width && !tool.operation.is(Operation::textMargin)) {
        return;
    }
    if (!tool.textElementWorker || !tool.startTextElement || !tool.trackTextLine || (width && !tool.trackTextFont)) {
        return;
    }
    const double d = tool.trackTextLine->signedDistance(graphics::Point::fromQPointF(canvasLocation));
    model::TextElement text = *tool.startTextElement;
    if (width) {
        const double w = std::max(0.0, (d / tool.trackTextScale.x() - tool.startTextElement->margin) * 2);
        const double h = suggestedTextHeight(text.text, *tool.trackTextFont, w);
        text.layoutRect = QRectF(-w / 2, -h / 2, w, h);
        tool.textElementWorker->setTextElement(text, *tool.trackTextFont);
    } else {
        text.margin = std::max(0.0, d / tool.trackTextScale.y() - tool.startTextElement->layoutRect.height() / 2);
        tool.textElementWorker->setTextElement(text, std::nullopt);
    }
    model::ComposedElement edited = layer;
    edited.element = model::ComposableElementWrapper(text);
    if (auto replaced = worker::replacingSelectedComposedElement(document, edited)) {
        document = std::move(*replaced);
    }
}

} // namespace

ComposerTransformTool::Action ComposerTransformTool::transformToolAction(CanvasTouch touch)
{
    return transformToolAction(std::move(touch), TransformToolSettings::current());
}

ComposerTransformTool::Action ComposerTransformTool::transformToolAction(
    CanvasTouch touch, TransformToolSettings settings)
{
    return Action { [touch = std::move(touch), settings](
                        const State& state) { return transformToolMutator(state, touch, settings); } };
}

std::optional<ComposerTransformTool::State> ComposerTransformTool::transformToolMutator(
    const State& state, const CanvasTouch& touch, const TransformToolSettings& settings)
{
    std::optional<ToolState> tool;
    if (const auto* carried = std::any_cast<ToolState>(&state.scratchState)) {
        tool = *carried;
    } else {
        tool = makeToolState(state, settings);
    }
    if (!tool) {
        return std::nullopt;
    }
    if (touch.transformProvider) {
        if (touch.touchSetChanged) {
            tool = handleTouchSetChanged(
                std::move(*tool), touch.locations, *touch.transformProvider, touch.gesture, touch.timestamp);
        } else {
            tool = handleTouchesMoved(std::move(*tool), touch.locations, *touch.transformProvider, touch.timestamp);
        }
    }
    State next { tool->compositionDocument, tool->lastMutation, {}, {} };
    if (!tool->isOperationFinished) {
        next.scratchState = *tool;
    }
    return next;
}

ToolState ComposerTransformTool::handleTouchSetChanged(ToolState tool, const std::vector<QPointF>& locations,
    const common::CanvasTransformProvider& provider, std::optional<TouchEventGesture> gesture, double timestamp)
{
    if (locations.empty()) {
        return endGesture(std::move(tool), provider);
    }
    QPointF centroid = tool.lockedCentroid.value_or(meanOf(locations));
    if (tool.isFirstTouch) {
        if (!setUpFirstTouch(tool, centroid, locations, provider, timestamp)) {
            return tool;
        }
    } else if (tool.isOperationResolved) {
        if (!gesture) {
            const bool turnsIntoPinch = tool.operation.is(Operation::move) || tool.operation.is(Operation::rotate)
                || tool.operation.is(Operation::scale);
            if (turnsIntoPinch) {
                tool = rebaseForPinch(std::move(tool), tool.operation.rawValue, provider, centroid);
                tool.operation = Operation { Operation::pinch };
            }
        } else if (*gesture == TouchEventGesture::tap) {
            tool.useDetents = !tool.useDetents;
        }
    } else {
        checkAnchorTimer(tool, timestamp);
    }
    rebaseTouchInfos(tool, locations, centroid);
    return tool;
}

ToolState ComposerTransformTool::handleTouchesMoved(ToolState tool, const std::vector<QPointF>& locations,
    const common::CanvasTransformProvider& provider, double timestamp)
{
    if (!tool.touchInfos) {
        return tool;
    }
    const QPointF centroid = tool.lockedCentroid.value_or(meanOf(locations));
    tool.location = centroid + tool.locationOffset;
    tool.translation = *tool.location - tool.startViewPoint;

    double weightedAngle = 0;
    double distanceSum = 0;
    std::vector<TouchInfo>& infos = *tool.touchInfos;
    const std::size_t pairs = std::min(infos.size(), locations.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        TouchInfo& info = infos[i];
        const QPointF offset = locations[i] - centroid;
        const double d = std::hypot(offset.x(), offset.y());
        double angle = info.prevAngle;
        if (d > 0) {
            angle
                = common::closestEquivalentAngle(info.prevAngle, std::atan2(offset.y(), offset.x()) - info.startAngle);
        }
        weightedAngle += d * angle;
        distanceSum += d;
        info.location = locations[i];
        info.prevAngle = angle;
    }
    tool.rotation = distanceSum > 0 ? weightedAngle / distanceSum + tool.rotationOffset : tool.rotationOffset;

    if (tool.transformType == TransformType::box && !tool.operation.contains(Operation::pinch)) {
        const QPointF p = innerHandlePoint(tool.trackHandleType, meanOf(locations) + tool.trackHandleOffset,
            tool.startViewLocation, tool.startRotation);
        const QPointF a = tool.adjustedStartViewPoint;
        const QPointF s = tool.startViewLocation;
        double ratio = 1;
        switch (tool.scaleConstraint) {
        case ScaleConstraint::horizontal:
            ratio = a.x() - s.x() == 0 ? 1 : (p.x() - s.x()) / (a.x() - s.x());
            break;
        case ScaleConstraint::vertical:
            ratio = a.y() - s.y() == 0 ? 1 : (p.y() - s.y()) / (a.y() - s.y());
            break;
        case ScaleConstraint::none: {
            const double startDistance = distance(s, a);
            ratio = startDistance == 0 ? 1 : distance(s, p) / startDistance;
            break;
        }
        }
        tool.scale = ratio * tool.scaleMultiplier;
    } else if (tool.transformType == TransformType::none) {
        tool.scale = tool.scaleMultiplier;
    } else {
        double spread = 0;
        for (std::size_t i = 0; i < pairs; ++i) {
            spread += distance(infos[i].location, centroid);
        }
        tool.scale = tool.totalDistance > 0 ? spread / tool.totalDistance * tool.scaleMultiplier : tool.scaleMultiplier;
    }

    checkAnchorTimer(tool, timestamp);

    const QPointF canvasLocation = provider.viewToCanvasTransform().map(*tool.location);
    if (tool.operation.contains(Operation::path) && tool.trackViewPath && tool.trackCanvasPath) {
        tool.trackViewPath->lineTo(*tool.location);
        tool.trackCanvasPath->lineTo(canvasLocation);
    }

    if (!tool.isOperationResolved) {
        const double m = squaredLength(*tool.translation);
        if (tool.operation.contains(Operation::anchor) && m > resolveDistanceSquared) {
            tool.operation.remove(Operation::anchor);
        }
        if (tool.operation.contains(Operation::path) && m > resolveDistanceSquared) {
            tool = beginPathTracing(std::move(tool), provider, canvasLocation);
            // Tracing began with this event's point; the first preview is already in place.
            return tool;
        }
        if (tool.operation.contains(Operation::move) && m > resolveDistanceSquared) {
            resolve(tool, Operation::move);
        } else if (tool.operation.contains(Operation::rotate) && std::abs(*tool.rotation) > rotationResolveAngle) {
            resolve(tool, Operation::rotate);
        } else if (tool.operation.contains(Operation::scale)
            && (*tool.scale > scaleResolveFactor || *tool.scale < 1 / scaleResolveFactor)) {
            resolve(tool, Operation::scale);
        } else if (tool.operation.contains(Operation::textWidth) && m > resolveDistanceSquared) {
            resolve(tool, Operation::textWidth);
        } else if (tool.operation.contains(Operation::textMargin) && m > resolveDistanceSquared) {
            resolve(tool, Operation::textMargin);
        }
    }
    if (!tool.isOperationResolved) {
        return tool;
    }

    const double r = tool.rotation.value_or(0);
    const double s = tool.scale.value_or(1);
    const QPointF startSource = tool.startSourcePoint;
    const QPointF pivotCanvas = tool.pivotCanvasPoint;
    const QPointF pivotSource = tool.pivotSourcePoint;
    const ScaleConstraint constraint = tool.scaleConstraint;
    switch (tool.operation.rawValue) {
    case Operation::move:
        return applyNodeTransform(std::move(tool), ScaleConstraint::none, provider, canvasLocation, startSource, 1, 0);
    case Operation::rotate:
        return applyNodeTransform(std::move(tool), ScaleConstraint::none, provider, pivotCanvas, pivotSource, 1, r);
    case Operation::scale:
        return applyNodeTransform(std::move(tool), constraint, provider, pivotCanvas, pivotSource, s, 0);
    case Operation::pinch:
        return applyNodeTransform(std::move(tool), ScaleConstraint::none, provider, canvasLocation, startSource, s, r);
    case Operation::path:
        return continuePathTracing(std::move(tool), canvasLocation);
    default:
        applyOwnOperation(tool, canvasLocation);
        return tool;
    }
}

ToolState ComposerTransformTool::rebaseForPinch(
    ToolState tool, std::int64_t keptOperation, const common::CanvasTransformProvider& provider, QPointF centroid)
{
    const auto& layer = tool.compositionDocument.selectedComposedElement;
    const auto model = layer ? segmentedModel(*layer) : nullptr;
    if (!model) {
        return tool;
    }
    const QTransform transform = model->transform(static_cast<double>(tool.trackRelativeTick));
    tool.startViewPoint = centroid;
    tool.startCanvasPoint = provider.viewToCanvasTransform().map(centroid);
    tool.startSourcePoint = transform.inverted().map(tool.startCanvasPoint);
    tool.location = centroid;
    tool.locationOffset = QPointF();
    tool.translation = QPointF();
    if (keptOperation != Operation::rotate) {
        tool.rotation = 0;
        tool.rotationOffset = 0;
    }
    if (keptOperation != Operation::scale) {
        tool.scale = 1;
        tool.scaleMultiplier = 1;
    }
    return tool;
}

} // namespace composer_view
