#pragma once

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/ExportFormat.hpp>

#include <memory>
#include <optional>
#include <utility>

namespace worker {
class DrawingSequenceWorker;
}

namespace composer_view {

// A still's format and quality as the image preview hands them over; none clears both.
using ImageSettingsChoice = std::optional<std::pair<model::ImageFormat, double>>;

// The document takes the still's format and quality; nothing when both are what it has.
[[nodiscard]] composer_view_model::ComposerStateAction imageSettingsAction(const ImageSettingsChoice& settings);

// A page turn recorded on the PDF layers at the playhead; nothing when no layer turns.
[[nodiscard]] composer_view_model::ComposerStateAction pdfPageAdvanceAction(bool forward);

// The row becomes the selected one.
[[nodiscard]] composer_view_model::ComposerStateAction selectingLayerAction(std::int64_t layerIndex);

// The layer as the element tools screen edits it: a still motion of the same length in the element's own place,
// and a tool document (the default one when the layer has none).
[[nodiscard]] model::ComposedElement layerForElementTools(const model::ComposedElement& layer);

// The tools' result back in the project: the original motion, its anchor re-centred on the cropped picture only
// when it sat at the centre of the picture as it was cropped before, so a custom anchor keeps the layer in place.
[[nodiscard]] model::ComposedElement layerFromElementTools(
    const model::ComposedElement& original, const model::ComposedElement& edited);

// The anchor rule above for any replacement of a layer: `replacement` with its anchor moved to its own cropped
// centre when `original`'s anchor sat at the original's cropped centre. Motions that are not segmented stay.
[[nodiscard]] model::ComposedElement keepingAnchorPlacement(
    const model::ComposedElement& original, const model::ComposedElement& replacement);

// The element tools' result: the layer replaces the selected one when it is still the selected one. No result, or
// one for another layer, gives no state: a tool opened and closed without a change leaves no undo step.
[[nodiscard]] composer_view_model::ComposerStateAction elementToolsResultAction(
    std::optional<model::ComposedElement> layer);

// A saved drawing sequence in place of the selected layer's: a new layer of the same row, start and motion (the
// anchor following the drawing's centre when it sat there); key, crop, mask, trim and sound level start afresh.
// Nothing without a selected layer with a segmented motion.
[[nodiscard]] composer_view_model::ComposerStateAction replacingDrawingSequenceAction(
    model::DrawingSequence sequence, std::shared_ptr<worker::DrawingSequenceWorker> worker);

} // namespace composer_view
