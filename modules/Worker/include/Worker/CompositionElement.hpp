#pragma once

#include <Worker/ElementGeometry.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Model/Composition.hpp>

#include <QRectF>

namespace worker {

// A composition answering as an element: of a nested-composition layer, and the root of a project.

// The union of its bounds at every whole tick from 0 to its duration, both included; none when nothing ever
// shows. Costs one evaluation of every layer per tick: callers that need it often take it once.
[[nodiscard]] SweptRect compositionBounds(const model::Composition& composition);

// The union of the transformed bounds of the layers present at a composition tick; a nested composition answers
// at its layer's content tick.
[[nodiscard]] SweptRect compositionBounds(const model::Composition& composition, double tick);

// A copy with a new id whose layers are duplicated on the same map (new layer ids, new ids for texts, drawing
// sequences and nested compositions, fresh workers); the composition's own entry goes into the map first. Canvas
// frame, prop guid, layer order and duration are kept; the store identifier is new.
[[nodiscard]] model::Composition duplicating(
    const model::Composition& composition, model::IdMap& idMap, const codable::ElementKindDispatch& dispatch);

// A new composition without layers on the given canvas (the application's canvas rectangle for a new project).
[[nodiscard]] model::Composition emptyComposition(const QRectF& canvasFrame);

} // namespace worker
