#pragma once

#include "Drawing/DocumentEditing.hpp"

#include <optional>

// Edits of the element selection, of the selected elements' colour and nodes, and ungrouping. Each leaves its
// input alone; "unchanged" and "nothing" as noted. Main thread only.
namespace drawing {

// Refused (input unchanged) when an index lies past the selected drawing's elements, or without a selected
// drawing when the set is not empty. Accepting clears the node selection.
[[nodiscard]] Document settingSelectedElementIndexSet(const Document& document, const std::optional<IndexSet>& set);
// The fill colour given to the selected elements; unchanged without a non-empty selection.
[[nodiscard]] Document applyingFillColorToSelectedElements(const Document& document);

// The node edits act on the selected nodes; without a selected drawing or selected nodes the translation gives
// the input unchanged and the others nothing.
[[nodiscard]] Document translatingSelectedNodes(const Document& document, double dx, double dy);
[[nodiscard]] std::optional<Document> smoothingSelectedNodes(const Document& document);
// Both handles of each selected node removed.
[[nodiscard]] std::optional<Document> corneringSelectedNodes(const Document& document);
// Elements left without paths disappear; the element selection follows the survivors' positions and the node
// selection is cleared.
[[nodiscard]] std::optional<Document> deletingSelectedNodes(const Document& document);

[[nodiscard]] std::optional<Document> ungroupingSelectedElements(const Document& document);

} // namespace drawing
