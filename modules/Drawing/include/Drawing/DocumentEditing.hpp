#pragma once

#include "Drawing/DrawingOperations.hpp"

#include <Graphics/NodeOperations.hpp>
#include <Graphics/Point.hpp>

#include <Model/DrawingSequenceDocument.hpp>

#include <cstdint>
#include <optional>
#include <vector>

// Edits of the frames of a drawing-sequence document, of its selected frame's elements and of the selection.
// Each leaves its input alone and gives a new document, the input unchanged or nothing, as noted. Main thread only.
namespace drawing {

using Document = model::DrawingSequenceDocument;
using NodeAddress = Document::NodeAddress;
using Elements = std::vector<model::DrawingElementWrapper>;

// The drawing at the selected index, or null when the index names none.
[[nodiscard]] const model::Drawing* selectedDrawing(const Document& document);
// The selected elements in index order, positions past the end skipped; nothing without drawing or selection.
[[nodiscard]] std::optional<Elements> selectedElements(const Document& document);
// True when the selected drawing's elements are not loaded: the editor loads the frame it selects, so they
// could not be read. Such a frame refuses every edit until it loads; an edit on it would replace what is stored.
[[nodiscard]] bool isSelectedDrawingUnloaded(const Document& document);
// The elements of a drawing; an unloaded list counts as empty.
[[nodiscard]] const Elements& elementsOf(const model::Drawing& drawing);
// The document with `drawing` in place of the selected drawing, which must exist.
[[nodiscard]] Document replacingSelectedDrawing(const Document& document, model::Drawing drawing);

// Nothing for fewer than two drawings or an index outside them.
[[nodiscard]] std::optional<model::DrawingSequence> removingDrawing(
    const model::DrawingSequence& sequence, std::int64_t index);
// The selected index follows its drawing; deleting the selected one clears element and node selection.
[[nodiscard]] std::optional<Document> deletingDrawing(const Document& document, std::int64_t index);
// Inserted and selected; the index may equal the count (append).
[[nodiscard]] std::optional<Document> insertingDrawing(
    const Document& document, const model::Drawing& drawing, std::int64_t index);
// Unchanged for an index outside the drawings or the selected one.
[[nodiscard]] Document selectingDrawing(const Document& document, std::int64_t index);

// Element edits; without a selected drawing, or with one whose elements are not loaded, the first three leave the
// input unchanged.
[[nodiscard]] Document addingElementToSelectedDrawing(
    const Document& document, const model::DrawingElementWrapper& element);
// Pasting: the pasted elements end up selected.
[[nodiscard]] Document addingElementsToSelectedDrawing(const Document& document, const Elements& elements);
[[nodiscard]] Document settingSelectedDrawingElements(const Document& document, Elements elements);
[[nodiscard]] std::optional<Document> deletingSelectedElements(const Document& document);
[[nodiscard]] std::optional<Document> duplicatingSelectedElements(const Document& document);
[[nodiscard]] std::optional<Document> groupingSelectedElements(const Document& document);
[[nodiscard]] std::optional<Document> flippingSelectedElements(const Document& document, bool horizontally);

// Selection and painting order; each gives nothing when it would change nothing.
[[nodiscard]] std::optional<Document> selectingAllElements(const Document& document);
[[nodiscard]] std::optional<Document> deselectingElements(const Document& document);
[[nodiscard]] std::optional<Document> bringingSelectedElementsToFront(const Document& document);
[[nodiscard]] std::optional<Document> bringingSelectedElementsForward(const Document& document);
[[nodiscard]] std::optional<Document> sendingSelectedElementsBackward(const Document& document);
[[nodiscard]] std::optional<Document> sendingSelectedElementsToBack(const Document& document);
[[nodiscard]] std::optional<Document> movingSelectedElements(
    const Document& document, const IndexSet& from, const IndexSet& to);

// The fill colour taken from the last shape of the topmost selected element.
[[nodiscard]] Document settingFillColorFromSelection(const Document& document);
// Whether the address names a node of a selected top-level element (down through groups).
[[nodiscard]] bool isSelectableNodeAddress(
    const NodeAddress& address, const Elements& elements, const std::optional<IndexSet>& selection);
// Nothing clears the node selection; a list with an address that is not selectable is refused (input unchanged).
[[nodiscard]] Document settingSelectedNodeAddresses(
    const Document& document, const std::optional<std::vector<NodeAddress>>& addresses);
// Moves a handle of a selected node; without `oppositeHandle` the element derives the opposite handle.
[[nodiscard]] Document movingNodeHandle(const Document& document, const NodeAddress& address,
    graphics::NodeHandleType handleType, const std::optional<graphics::Point>& oppositeHandle,
    const graphics::Point& to);

} // namespace drawing
