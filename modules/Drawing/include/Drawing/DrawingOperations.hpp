#pragma once

#include <Graphics/DrawingElement.hpp>
#include <Graphics/PathNodeEdits.hpp>

#include <Model/Color.hpp>
#include <Model/Drawing.hpp>
#include <Model/DrawingElementWrapper.hpp>
#include <Model/Node.hpp>
#include <Model/Shape.hpp>

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

// Queries and edits of one drawing (frame). Every edit leaves the receiver alone and returns a new drawing that
// has passed the commit step: its thumbnail marked stale, its bounds recomputed, its elements set and a new
// version issued. A drawing whose elements are not loaded has nothing to edit: every edit of it is absent, so
// that no edit stands in for elements that rest unread in the store. Main thread only.
namespace drawing {

// Positions in a drawing's element list.
using IndexSet = std::set<std::int64_t>;

// The shapes painted above the addressed element: all shapes for no (or an empty) address; none when its first
// position is outside the list.
[[nodiscard]] std::vector<model::Shape> shapesAbove(
    const model::Drawing& drawing, const std::optional<graphics::Address>& address);
[[nodiscard]] std::optional<model::Node> node(const model::Drawing& drawing, const graphics::Address& address);
// The topmost shape whose fill covers the point, with its address. A failing search is logged ("EXCEPTION: ")
// and finds nothing.
[[nodiscard]] std::optional<graphics::HitShape> topmostShapeContaining(
    const model::Drawing& drawing, const QPointF& point);
// The union of the elements' segment boxes; the null rectangle when no element has a segment.
[[nodiscard]] QRectF bounds(const std::vector<model::DrawingElementWrapper>& elements);

// The commit step alone: the drawing with these elements, its thumbnail marked, bounds recomputed, new version.
[[nodiscard]] model::Drawing committingElements(
    const model::Drawing& drawing, std::vector<model::DrawingElementWrapper> elements);

[[nodiscard]] std::optional<model::Drawing> appendingElement(
    const model::Drawing& drawing, const model::DrawingElementWrapper& element);
[[nodiscard]] std::optional<model::Drawing> appendingElements(
    const model::Drawing& drawing, const std::vector<model::DrawingElementWrapper>& elements);
// Positions that do not exist are ignored; an empty set still commits.
[[nodiscard]] std::optional<model::Drawing> removingElements(const model::Drawing& drawing, const IndexSet& positions);
// The elements at `from` (in order) inserted one by one at the positions of `to` into the rest. Absent for equal
// or differently sized sets, an empty `from` or a position of `from` past the end.
[[nodiscard]] std::optional<model::Drawing> movingElements(
    const model::Drawing& drawing, const IndexSet& from, const IndexSet& to);
// Copies on top, with their positions; absent when no position names an element.
[[nodiscard]] std::optional<std::pair<model::Drawing, IndexSet>> duplicatingElements(
    const model::Drawing& drawing, const IndexSet& positions);
// Mirrored about the centre of their joint box; absent when none of them has a segment.
[[nodiscard]] std::optional<model::Drawing> flippingElements(
    const model::Drawing& drawing, const IndexSet& positions, bool horizontally);
// One group in place of the lowest selected element, with its position.
[[nodiscard]] std::optional<std::pair<model::Drawing, std::int64_t>> groupingElements(
    const model::Drawing& drawing, const IndexSet& positions);
// Selected groups replaced by their elements; the positions of everything selected afterwards. Absent when
// nothing was ungrouped.
[[nodiscard]] std::optional<std::pair<model::Drawing, IndexSet>> ungroupingElements(
    const model::Drawing& drawing, const IndexSet& positions);
[[nodiscard]] std::optional<model::Drawing> settingColor(
    const model::Drawing& drawing, const model::Color& color, const IndexSet& positions);
// Every element with the eraser's area taken away. When a subtraction fails the drawing comes back unchanged,
// neither marked nor versioned.
[[nodiscard]] std::optional<model::Drawing> subtractingShape(const model::Drawing& drawing, const model::Shape& eraser);

} // namespace drawing
