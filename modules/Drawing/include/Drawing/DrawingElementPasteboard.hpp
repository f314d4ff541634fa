#pragma once

#include "Drawing/DocumentEditing.hpp"

#include <optional>

// Cut, copy and paste of drawing elements through a pasteboard of their own, which outlives the editor and the
// document the elements came from. Main thread only.
namespace drawing {

inline constexpr const char* drawingSelectToolPasteboardName = "com.plumo.plumo3.DrawingSelectToolPasteboard";
inline constexpr const char* drawingElementsPasteboardType = "com.plumo.plumo3.DrawingElements";

// Replaces the pasteboard's content by the selected elements of the selected drawing, in index order. False, with
// the pasteboard unchanged, when there is nothing to copy (no selected drawing, no or an empty selection) or the
// elements cannot be archived.
bool copySelectedElementsToPasteboard(const Document& document);
// The elements on the pasteboard in their copied order; nothing when none were copied or the data is damaged,
// names other classes, or holds a point or handle that is not finite.
[[nodiscard]] std::optional<Elements> readDrawingElementsFromPasteboard();
// Whether every point and handle of the elements is a finite number; pasted elements must be.
[[nodiscard]] bool hasOnlyFinitePoints(const Elements& elements);
// Whether the pasteboard holds elements, without reading them.
[[nodiscard]] bool hasDrawingElementsOnPasteboard();

} // namespace drawing
