#include "Drawing/ShapeModifyTool.hpp"

#include "Drawing/AltModeReader.hpp"
#include "Drawing/CanvasTransforms.hpp"
#include "Drawing/DrawingElements.hpp"
#include "Drawing/HandleGeometry.hpp"
#include "Drawing/HitTesting.hpp"
#include "Drawing/NodeDrags.hpp"
#include "Drawing/NodeEditing.hpp"
#include "Drawing/TransformTool.hpp"

#include <Common/CollectionArrayEditing.hpp>

#include <algorithm>

namespace drawing {

namespace {

using platform::ui::GestureState;

// View points.
constexpr double nodeRadius = 20;
constexpr double handleRadius = 20;
constexpr double segmentRadius = 16;
// A drag takes hold of a segment only between these parameters.
constexpr double segmentDragMinimumT = 0.01;
constexpr double segmentDragMaximumT = 0.99;

double canvasRadius(double viewPoints, const Document& document)
{
    return viewPoints / canvasScale(document);
}

// The tool never stores an empty node list.
std::optional<std::vector<NodeAddress>> nonEmpty(std::vector<NodeAddress> addresses)
{
    return addresses.empty() ? std::nullopt : std::optional(std::move(addresses));
}

bool contains(const std::vector<NodeAddress>& addresses, const NodeAddress& address)
{
    return std::find(addresses.begin(), addresses.end(), address) != addresses.end();
}

std::optional<DrawingState> longPressed(const Document& document, const QPointF& point)
{
    if (const auto hit = nearestNode(document, point, canvasRadius(nodeRadius, document))) {
        auto addresses = document.selectedNodeAddresses.value_or(std::vector<NodeAddress> {});
        if (const auto found = std::find(addresses.begin(), addresses.end(), hit->address); found != addresses.end()) {
            addresses.erase(found);
        } else {
            addresses.push_back(hit->address);
        }
        return publishingGesture(settingSelectedNodeAddresses(document, nonEmpty(std::move(addresses))), {},
            DrawingAction::nodeSelectionModified);
    }
    const auto element = topmostElementContaining(document, point);
    if (!element) {
        return std::nullopt;
    }
    auto selection = document.selectedElementIndexSet.value_or(IndexSet {});
    std::optional<std::vector<NodeAddress>> kept = document.selectedNodeAddresses;
    if (selection.erase(element->index)) {
        if (kept) {
            std::erase_if(*kept,
                [&](const NodeAddress& address) { return !address.empty() && address.front() == element->index; });
        }
    } else {
        selection.insert(element->index);
    }
    auto next = settingSelectedElementIndexSet(document, selection.empty() ? std::nullopt : std::optional(selection));
    next = settingFillColorFromSelection(next);
    next = settingSelectedNodeAddresses(next, kept ? nonEmpty(std::move(*kept)) : std::nullopt);
    return publishingGesture(std::move(next), {}, DrawingAction::elementSelectionModified);
}

std::optional<DrawingState> insertingNode(const Document& document, const graphics::NearestSegmentResult& segment)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || segment.address.empty()) {
        return std::nullopt;
    }
    const auto& elements = elementsOf(*drawing);
    const int e = segment.address.front();
    if (e < 0 || e >= static_cast<int>(elements.size())) {
        return std::nullopt;
    }
    const auto position = static_cast<std::size_t>(e);
    const auto inserted
        = graphics::drawingElement(elements[position])
              ->insertingNode(graphics::Address(segment.address.begin() + 1, segment.address.end()), segment.t);
    if (!inserted) {
        return std::nullopt;
    }
    NodeAddress address { e };
    address.insert(address.end(), inserted->address.begin(), inserted->address.end());
    auto next = settingSelectedDrawingElements(
        document, common::replacingElement(elements, position, inserted->element->elementWrapper()));
    next = settingSelectedNodeAddresses(next, std::vector<NodeAddress> { address });
    return publishingGesture(std::move(next), {}, DrawingAction::selectedElementsModified);
}

std::optional<DrawingState> tapped(const Document& document, const QPointF& point)
{
    if (const auto hit = nearestNode(document, point, canvasRadius(nodeRadius, document))) {
        return publishingGesture(settingSelectedNodeAddresses(document, std::vector<NodeAddress> { hit->address }), {},
            DrawingAction::nodeSelectionModified);
    }
    if (const auto segment = nearestSegment(document, point, canvasRadius(segmentRadius, document))) {
        return insertingNode(document, *segment);
    }
    std::optional<IndexSet> selection;
    if (const auto element = topmostElementContaining(document, point)) {
        selection = IndexSet { element->index };
    }
    if (selection == document.selectedElementIndexSet && !document.selectedNodeAddresses) {
        return std::nullopt;
    }
    return publishingGesture(settingFillColorFromSelection(settingSelectedElementIndexSet(document, selection)), {},
        DrawingAction::elementSelectionModified);
}

DrawingState draggingNodes(const Document& document, const NodeAddress& address, const QPointF& viewPoint)
{
    auto addresses = document.selectedNodeAddresses.value_or(std::vector<NodeAddress> {});
    if (!contains(addresses, address)) {
        addresses = { address };
    }
    // The new node selection belongs to the drag's start: a cancel keeps it.
    const auto selected = settingSelectedNodeAddresses(document, std::move(addresses));
    return publishingScratch(DragNodesToolState(viewPoint, selected));
}

std::optional<DrawingState> draggingHandle(const Document& document, const NodeHandleHit& handle,
    const common::CanvasTransformProvider& provider, const QPointF& viewPoint)
{
    auto state = DragHandleToolState::make(handle.node, handle.handle, handle.address, document, provider, viewPoint);
    if (!state) {
        return std::nullopt;
    }
    return publishingScratch(std::move(*state));
}

DrawingState drawingBox(Document document, const common::CanvasTransformProvider& provider, const QPointF& viewPoint)
{
    document.selectedNodeAddresses = std::nullopt;
    if (document.selectedElementIndexSet && !document.selectedElementIndexSet->empty()) {
        const auto selection = *document.selectedElementIndexSet;
        return publishingScratch(NodeSelectionBoxToolState(document, selection, viewPoint, provider));
    }
    return publishingScratch(ShapeSelectionBoxToolState(document, viewPoint, provider));
}

std::optional<DrawingState> strokeBegan(const Document& document, const QPointF& point, const QPointF& viewPoint,
    const common::CanvasTransformProvider& provider)
{
    const auto node = nearestNode(document, point, canvasRadius(nodeRadius, document));
    const auto handle = nearestSelectedNodeHandle(document, point, canvasRadius(handleRadius, document));
    if (node && handle) {
        const bool nodeSelected
            = document.selectedNodeAddresses && contains(*document.selectedNodeAddresses, node->address);
        if (!nodeSelected || handle->distance < node->distance) {
            return draggingHandle(document, *handle, provider, viewPoint);
        }
        return draggingNodes(document, node->address, viewPoint);
    }
    if (node) {
        return draggingNodes(document, node->address, viewPoint);
    }
    if (handle) {
        return draggingHandle(document, *handle, provider, viewPoint);
    }
    if (const auto segment = nearestSegment(document, point, canvasRadius(segmentRadius, document))) {
        if (!(segment->t > segmentDragMinimumT && segment->t < segmentDragMaximumT)) {
            return std::nullopt;
        }
        return publishingScratch(DragSegmentToolState(document, provider, *segment->segment, segment->address,
            viewPoint, segment->t, segment->point.toQPointF()));
    }
    return drawingBox(document, provider, viewPoint);
}

} // namespace

DragNodesToolState DragNodesToolState::updating(const QPointF& viewPoint) const
{
    const double k = 1 / canvasScale(document);
    const QPointF offset = k * (viewPoint - _prevViewPoint);
    auto next = *this;
    next.document = translatingSelectedNodes(document, offset.x(), offset.y());
    next._prevViewPoint = viewPoint;
    return next;
}

NodeSelectionBoxToolState::NodeSelectionBoxToolState(const Document& document, const IndexSet& selection,
    const QPointF& viewPoint, const common::CanvasTransformProvider& provider)
    : _selectedElementIndexSet(selection)
    , _startSelectedNodeAddresses(document.selectedNodeAddresses.value_or(std::vector<NodeAddress> {}))
    , _viewToCanvasTransform(provider.viewToCanvasTransform())
    , _startCanvasPoint(_viewToCanvasTransform.map(viewPoint))
    , startViewPoint(viewPoint)
    , document(document)
    , originalDocument(document)
    , currentViewPoint(viewPoint)
{
}

NodeSelectionBoxToolState NodeSelectionBoxToolState::updating(const QPointF& viewPoint) const
{
    const QPointF c = _viewToCanvasTransform.map(viewPoint);
    const graphics::BoundingBox box { std::min(c.x(), _startCanvasPoint.x()), std::min(c.y(), _startCanvasPoint.y()),
        std::max(c.x(), _startCanvasPoint.x()), std::max(c.y(), _startCanvasPoint.y()) };
    auto addresses = _startSelectedNodeAddresses;
    if (const auto* drawing = selectedDrawing(document)) {
        const auto elements = drawingElements(*drawing);
        for (const auto index : _selectedElementIndexSet) {
            if (index < 0 || index >= static_cast<std::int64_t>(elements.size())) {
                continue;
            }
            for (const auto& [node, address] :
                elements[static_cast<std::size_t>(index)]->nodes({ static_cast<int>(index) })) {
                const NodeAddress full(address.begin(), address.end());
                if (box.contains(graphics::toPoint(node.point)) && !contains(_startSelectedNodeAddresses, full)) {
                    addresses.push_back(full);
                }
            }
        }
    }
    auto next = *this;
    next.document = settingSelectedNodeAddresses(document, nonEmpty(std::move(addresses)));
    next.currentViewPoint = viewPoint;
    return next;
}

DrawingReducer modifyLongPressReducer(const QPointF& canvasPoint)
{
    return [canvasPoint](const DrawingModel& model) { return longPressed(model.document, canvasPoint); };
}

DrawingReducer modifyTapReducer(const QPointF& canvasPoint)
{
    return [canvasPoint](const DrawingModel& model) { return tapped(model.document, canvasPoint); };
}

DrawingReducer modifyStrokeBeganReducer(
    const QPointF& canvasPoint, const QPointF& viewPoint, const common::CanvasTransformProvider& provider)
{
    return [canvasPoint, viewPoint, transforms = CanvasTransforms(provider)](
               const DrawingModel& model) { return strokeBegan(model.document, canvasPoint, viewPoint, transforms); };
}

DrawingReducer modifyStrokeChangedReducer(const QPointF& viewPoint, const common::StrokeGestureRecognizer& recognizer)
{
    return [viewPoint, altMode = AltModeReader(recognizer)](const DrawingModel& model) -> std::optional<DrawingState> {
        if (const auto* handle = scratchAs<DragHandleToolState>(model)) {
            return publishingScratch(handle->updating(altMode(), viewPoint));
        }
        if (const auto* nodes = scratchAs<DragNodesToolState>(model)) {
            return publishingScratch(nodes->updating(viewPoint));
        }
        if (const auto* segment = scratchAs<DragSegmentToolState>(model)) {
            return publishingScratch(segment->updating(viewPoint));
        }
        if (const auto* box = scratchAs<NodeSelectionBoxToolState>(model)) {
            return publishingScratch(box->updating(viewPoint));
        }
        if (const auto* box = scratchAs<ShapeSelectionBoxToolState>(model)) {
            return publishingScratch(box->moved(viewPoint));
        }
        return std::nullopt;
    };
}

LongPressHandler ShapeModifyTool::handleLongPressGesture() const
{
    return [](const platform::ui::LongPressGestureRecognizer& recognizer,
               const common::CanvasTransformProvider& provider) {
        if (recognizer.state() != GestureState::began) {
            return noChangeReducer();
        }
        return modifyLongPressReducer(provider.viewToCanvasTransform().map(recognizer.location(recognizer.view())));
    };
}

TapHandler ShapeModifyTool::handleSingleTapGesture() const
{
    return [](const platform::ui::TapGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider) {
        if (recognizer.state() != GestureState::ended) {
            return noChangeReducer();
        }
        return modifyTapReducer(provider.viewToCanvasTransform().map(recognizer.location(recognizer.view())));
    };
}

StrokeHandler ShapeModifyTool::handleStrokeGesture() const
{
    return [](const common::StrokeGestureRecognizer& recognizer, const common::CanvasTransformProvider& provider) {
        switch (recognizer.state()) {
        case GestureState::began: {
            const QPointF start = recognizer.startPoint();
            return modifyStrokeBeganReducer(provider.viewToCanvasTransform().map(start), start, provider);
        }
        case GestureState::changed:
            return modifyStrokeChangedReducer(recognizer.primaryTouchLocation(recognizer.view()), recognizer);
        case GestureState::ended:
            return endGestureReducer();
        case GestureState::cancelled:
            return cancelGestureReducer();
        default:
            return noChangeReducer();
        }
    };
}

} // namespace drawing
