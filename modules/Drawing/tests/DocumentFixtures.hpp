#pragma once

#include "DrawingFixtures.hpp"

#include <Drawing/DrawingThumbnailCache.hpp>

#include <Model/DrawingSequenceDocument.hpp>

#include <set>

namespace drawing_test {

using Wrappers = std::vector<model::DrawingElementWrapper>;

inline model::DrawingSequenceDocument documentOf(std::vector<model::Drawing> drawings, std::int64_t selected = 0,
    std::optional<std::set<std::int64_t>> selection = std::nullopt)
{
    model::DrawingSequence sequence(QUuid::createUuid(), std::move(drawings), 12, std::nullopt, {});
    return model::DrawingSequenceDocument(std::move(sequence), 10, 20, model::Color::solid(Qt::blue), 0, 0, 0, 0, 0, 0,
        std::nullopt, std::nullopt, false, false, 0, 0, selected, std::move(selection), std::nullopt,
        model::DrawingToolType::brush, std::nullopt, std::nullopt, std::nullopt, QPointF(), 1);
}

// A one-drawing document holding the elements.
inline model::DrawingSequenceDocument documentWith(
    Wrappers elements, std::optional<std::set<std::int64_t>> selection = std::nullopt)
{
    return documentOf({ drawingOf(std::move(elements)) }, 0, std::move(selection));
}

inline const model::Drawing& drawingAt(const model::DrawingSequenceDocument& document, std::size_t index = 0)
{
    return document.drawingSequence.drawings.at(index);
}

inline bool thumbnailMarked(const model::Drawing& drawing)
{
    return drawing::DrawingThumbnailCache::shared().needsUpdate.contains(drawing.id);
}

} // namespace drawing_test
