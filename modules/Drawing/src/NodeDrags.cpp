#include "Drawing/NodeDrags.hpp"

#include "Drawing/HandleGeometry.hpp"

#include <Graphics/DrawingElement.hpp>
#include <Graphics/PathNodeEdits.hpp>

#include <Common/CollectionArrayEditing.hpp>

#include <cmath>

namespace drawing {

namespace {

// View points: within the detent the handle snaps, within the preparation radius the generator gets ready.
constexpr double detentRadius = 6;
constexpr double preparationRadius = 16;

const std::optional<model::FloatPoint>& handleOf(const model::Node& node, graphics::NodeHandleType type)
{
    return type == graphics::NodeHandleType::outHandle ? node.outHandle : node.inHandle;
}

const std::optional<model::FloatPoint>& otherHandleOf(const model::Node& node, graphics::NodeHandleType type)
{
    return type == graphics::NodeHandleType::outHandle ? node.inHandle : node.outHandle;
}

std::optional<graphics::Point> point(const std::optional<model::FloatPoint>& stored)
{
    return stored ? std::optional(graphics::toPoint(*stored)) : std::nullopt;
}

std::optional<model::Node> nodeIn(const Document& document, const NodeAddress& address)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing) {
        return std::nullopt;
    }
    return node(*drawing, graphics::Address(address.begin(), address.end()));
}

} // namespace

std::optional<DragHandleToolState> DragHandleToolState::make(const model::Node& node,
    graphics::NodeHandleType handleType, const NodeAddress& nodeAddress, const Document& document,
    const common::CanvasTransformProvider& provider, const QPointF& viewPoint)
{
    const auto& handle = handleOf(node, handleType);
    if (!handle) {
        return std::nullopt;
    }
    DragHandleToolState state(document);
    state._feedbackGenerator = std::make_shared<ImpactFeedbackGenerator>(ImpactFeedbackGenerator::Style::light);
    state._nodeAddress = nodeAddress;
    state._handleType = handleType;
    state._startIsLocked = graphics::isSmooth(node);
    state._viewToCanvasTransform = provider.viewToCanvasTransform();
    state._touchOffset = provider.canvasToViewTransform().map(QPointF(handle->x, handle->y)) - viewPoint;
    state._prevViewPoint = viewPoint;
    if (const auto current = nodeIn(document, nodeAddress)) {
        state._oppositeHandle = point(otherHandleOf(*current, handleType));
    }
    return state;
}

DragHandleToolState DragHandleToolState::updating(bool isAltMode, const QPointF& viewPoint) const
{
    auto target = graphics::Point::fromQPointF(_viewToCanvasTransform.map(viewPoint + _touchOffset));
    auto next = *this;
    next._isAtDetent = false;
    if (!_startIsLocked && !isAltMode) {
        const auto current = nodeIn(document, _nodeAddress);
        const auto other = current ? point(otherHandleOf(*current, _handleType)) : std::nullopt;
        if (other) {
            const auto centre = graphics::toPoint(current->point);
            const auto inLine = graphics::smoothedOppositeHandle(target, *other, centre).value_or(target);
            const double distance = graphics::Point::distance(target, inLine) * canvasScale(document);
            if (distance <= detentRadius) {
                next._isAtDetent = true;
                if (!_isAtDetent) {
                    _feedbackGenerator->impactOccurred();
                }
                target = inLine;
            } else if (distance <= preparationRadius) {
                _feedbackGenerator->prepare();
            }
        }
    }
    const auto opposite = isAltMode || !_startIsLocked ? _oppositeHandle : std::nullopt;
    next.document = movingNodeHandle(document, _nodeAddress, _handleType, opposite, target);
    return next;
}

DragSegmentToolState::DragSegmentToolState(const Document& document, const common::CanvasTransformProvider& provider,
    const graphics::Segment& segment, graphics::Address segmentAddress, const QPointF& viewPoint, double t,
    const QPointF& nearestPoint)
    : _segmentAddress(std::move(segmentAddress))
    , _viewToCanvasTransform(provider.viewToCanvasTransform())
    , _touchOffset(provider.canvasToViewTransform().map(nearestPoint) - viewPoint)
    , _pt0(segment.p0())
    , _pt1(segment.p1())
    , _pt2(segment.p2())
    , _pt3(segment.p3())
    , _t1(t)
    , _t2(t * t)
    , _t3(t * t * t)
    , _s1(1 - t)
    , _s2((1 - t) * (1 - t))
    , _s3((1 - t) * (1 - t) * (1 - t))
    , _w(t <= 0.5 ? 0.5 * std::pow(2 * t, 3) : 1 - 0.5 * std::pow(2 * (1 - t), 3))
    , _v(1 - _w)
    , document(document)
    , originalDocument(document)
{
}

DragSegmentToolState DragSegmentToolState::updating(const QPointF& viewPoint) const
{
    const auto p = graphics::Point::fromQPointF(_viewToCanvasTransform.map(viewPoint + _touchOffset));
    // The control point that alone would carry the curve point at t to p, for either inner control point.
    const auto a = (1 / (3 * _s2 * _t1)) * (p - _s3 * _pt0 - 3 * _s1 * _t2 * _pt2 - _t3 * _pt3);
    const auto b = (1 / (3 * _s1 * _t2)) * (p - _s3 * _pt0 - 3 * _s2 * _t1 * _pt1 - _t3 * _pt3);
    const auto segment = graphics::Segment::make(_pt0, _v * a + _w * _pt1, _v * _pt2 + _w * b, _pt3);
    const auto* drawing = selectedDrawing(document);
    if (_segmentAddress.empty() || !drawing) {
        return *this;
    }
    const auto& elements = elementsOf(*drawing);
    const int e = _segmentAddress.front();
    if (e < 0 || e >= static_cast<int>(elements.size())) {
        return *this;
    }
    const auto position = static_cast<std::size_t>(e);
    const auto reshaped
        = graphics::drawingElement(elements[position])
              ->replacingSegment(graphics::Address(_segmentAddress.begin() + 1, _segmentAddress.end()), *segment);
    if (!reshaped) {
        return *this;
    }
    auto next = *this;
    next.document = settingSelectedDrawingElements(
        document, common::replacingElement(elements, position, reshaped->elementWrapper()));
    return next;
}

} // namespace drawing
