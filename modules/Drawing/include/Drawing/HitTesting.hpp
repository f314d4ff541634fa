#pragma once

#include "Drawing/DocumentEditing.hpp"

#include <Graphics/NearestSegmentResult.hpp>

#include <QPointF>

#include <optional>

// What a touch on the canvas hits in the selected drawing. Points and radii are in canvas units. The nearest
// queries look only at selected elements whose node box, grown by the radius, holds the point; they accept a
// distance up to the radius, keep the first of equal distances and never a distance that is not a number.
namespace drawing {

struct ElementHit {
    model::DrawingElementWrapper element;
    std::int64_t index;
};

struct NodeHit {
    model::Node node;
    NodeAddress address;
    double distance;
};

struct NodeHandleHit {
    model::Node node;
    graphics::NodeHandleType handle;
    NodeAddress address;
    double distance;
};

// The topmost element whose fill holds the point, selected or not; nothing when a containment test fails.
[[nodiscard]] std::optional<ElementHit> topmostElementContaining(const Document& document, const QPointF& point);
// Any node of a candidate element, selected or not.
[[nodiscard]] std::optional<NodeHit> nearestNode(const Document& document, const QPointF& point, double radius);
// A handle of a selected node; the in-handle is tested before the out-handle.
[[nodiscard]] std::optional<NodeHandleHit> nearestSelectedNodeHandle(
    const Document& document, const QPointF& point, double radius);
// The winner's address is the full segment address, from the element index on.
[[nodiscard]] std::optional<graphics::NearestSegmentResult> nearestSegment(
    const Document& document, const QPointF& point, double radius);

} // namespace drawing
