#include "Drawing/HitTesting.hpp"

#include <Graphics/DrawingElement.hpp>

#include <Model/DrawingElementWrapper.hpp>

#include <algorithm>
#include <cmath>
#include <exception>

namespace drawing {

namespace {

// Strictly nearer than the best so far and within the radius; NaN never passes.
bool accepts(double distance, double radius, const std::optional<double>& best)
{
    return distance <= radius && (!best || distance < *best);
}

double distance(const model::FloatPoint& a, const QPointF& b)
{
    return std::hypot(static_cast<double>(a.x) - b.x(), static_cast<double>(a.y) - b.y());
}

NodeAddress nodeAddress(const graphics::Address& address)
{
    return NodeAddress(address.begin(), address.end());
}

// Visits the selected elements, in index order, whose node box grown by the radius holds the point.
template <typename Visit>
void forEachCandidate(const Document& document, const QPointF& point, double radius, Visit visit)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing || !document.selectedElementIndexSet) {
        return;
    }
    const auto& elements = elementsOf(*drawing);
    for (const auto index : *document.selectedElementIndexSet) {
        if (index < 0 || index >= static_cast<std::int64_t>(elements.size())) {
            continue;
        }
        const auto element = graphics::drawingElement(elements[static_cast<std::size_t>(index)]);
        const auto box = element->controlBoundingBox();
        if (box.minX - point.x() <= radius && point.x() - box.maxX <= radius && box.minY - point.y() <= radius
            && point.y() - box.maxY <= radius) {
            visit(*element, static_cast<int>(index));
        }
    }
}

} // namespace

std::optional<ElementHit> topmostElementContaining(const Document& document, const QPointF& point)
{
    const auto* drawing = selectedDrawing(document);
    if (!drawing) {
        return std::nullopt;
    }
    const auto& elements = elementsOf(*drawing);
    try {
        for (auto i = static_cast<std::int64_t>(elements.size()) - 1; i >= 0; --i) {
            const auto& element = elements[static_cast<std::size_t>(i)];
            if (graphics::drawingElement(element)->contains(point.x(), point.y())) {
                return ElementHit { element, i };
            }
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<NodeHit> nearestNode(const Document& document, const QPointF& point, double radius)
{
    std::optional<NodeHit> best;
    forEachCandidate(document, point, radius, [&](const graphics::DrawingElement& element, int index) {
        for (const auto& [node, address] : element.nodes({ index })) {
            const auto d = distance(node.point, point);
            if (accepts(d, radius, best ? std::optional(best->distance) : std::nullopt)) {
                best = NodeHit { node, nodeAddress(address), d };
            }
        }
    });
    return best;
}

std::optional<NodeHandleHit> nearestSelectedNodeHandle(const Document& document, const QPointF& point, double radius)
{
    if (!document.selectedNodeAddresses) {
        return std::nullopt;
    }
    const auto& selected = *document.selectedNodeAddresses;
    std::optional<NodeHandleHit> best;
    forEachCandidate(document, point, radius, [&](const graphics::DrawingElement& element, int index) {
        for (const auto& [node, address] : element.nodes({ index })) {
            const auto full = nodeAddress(address);
            if (std::find(selected.begin(), selected.end(), full) == selected.end()) {
                continue;
            }
            const std::pair<const std::optional<model::FloatPoint>&, graphics::NodeHandleType> handles[] = {
                { node.inHandle, graphics::NodeHandleType::inHandle },
                { node.outHandle, graphics::NodeHandleType::outHandle },
            };
            for (const auto& [handle, type] : handles) {
                if (!handle) {
                    continue;
                }
                const auto d = distance(*handle, point);
                if (accepts(d, radius, best ? std::optional(best->distance) : std::nullopt)) {
                    best = NodeHandleHit { node, type, full, d };
                }
            }
        }
    });
    return best;
}

std::optional<graphics::NearestSegmentResult> nearestSegment(
    const Document& document, const QPointF& point, double radius)
{
    std::optional<graphics::NearestSegmentResult> best;
    forEachCandidate(document, point, radius, [&](const graphics::DrawingElement& element, int index) {
        auto found = element.nearestSegment(point.x(), point.y(), radius);
        if (found && accepts(found->distance, radius, best ? std::optional(best->distance) : std::nullopt)) {
            found->address.insert(found->address.begin(), index);
            best = std::move(found);
        }
    });
    return best;
}

} // namespace drawing
