#pragma once

#include <Model/ComposableElementWrapper.hpp>

#include <QRectF>
#include <QTransform>

#include <optional>

namespace worker {

// A rectangle that may be empty in the sense of a union's neutral element: none covers nothing, and uniting with
// it gives the other operand. A rectangle of zero size at a real place is not empty: it adds its point.
using SweptRect = std::optional<QRectF>;

[[nodiscard]] SweptRect uniting(const SweptRect& a, const SweptRect& b);

// An element's frame in canvas units: the stored bounds of images, PDFs and videos, a text's layout rectangle
// grown by its margin, the union of a drawing sequence's drawings, the camera's picture centred on the origin, a
// nested composition's bounds swept over its duration. None for a sequence without drawings or a composition
// that never shows anything.
[[nodiscard]] SweptRect elementBounds(const model::ComposableElementWrapper& element);

// The frame at a tick of the element's own timeline: a drawing sequence shows one drawing, a composition the
// union of its layers at that tick; every other kind answers its bounds.
[[nodiscard]] SweptRect elementBounds(const model::ComposableElementWrapper& element, double tick);

// The content's own orientation: a video's display transform, the identity for every other kind.
[[nodiscard]] QTransform elementTransform(const model::ComposableElementWrapper& element);

// Whether a split piece continues the element's timeline where the first piece stopped (videos only).
[[nodiscard]] bool isTrimmable(const model::ComposableElementWrapper& element);

} // namespace worker
