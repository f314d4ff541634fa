#pragma once

#include <Drawing/DrawingElements.hpp>

#include <Model/DrawingSequenceDocument.hpp>

#include <platform/errors/CodedException.hpp>

#include <QByteArray>

#include <string>

namespace drawing {

enum class DrawingThumbnailRendererError { nilContext, nilData, nilImage };

[[nodiscard]] std::string describe(DrawingThumbnailRendererError error);

using DrawingThumbnailRendererException = platform::errors::CodedException<DrawingThumbnailRendererError>;

// The gallery picture of a drawing sequence: its first three frames side by side in rounded cells of the colour
// "galleryCellDrawingBackground", 414 by 126 points at the given scale, as PNG. Frames without elements in
// memory are read from the source.
[[nodiscard]] QByteArray renderDrawingSequenceThumbnail(
    const model::DrawingSequenceDocument& document, double nativeScale, const DrawingGraphicsSource& source);
// At the primary screen's scale, over the shared store.
[[nodiscard]] QByteArray renderDrawingSequenceThumbnail(const model::DrawingSequenceDocument& document);

} // namespace drawing
