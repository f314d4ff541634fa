#pragma once

#include <Worker/LayerSplit.hpp>

#include <Model/CompositionDocument.hpp>

#include <QRectF>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace worker {

// Edits of a project document: each returns a new document (none when the edit does not apply) and keeps the
// selection and playhead consistent with the composition. Pure: any thread, no store access.

// A document and the layer it placed.
struct PlacedInDocument {
    model::CompositionDocument document;
    model::ComposedElement layer;
};

// Position of the selection among the layers (by equality of every field); none without one.
[[nodiscard]] std::optional<std::size_t> selectedComposedElementIndex(const model::CompositionDocument& document);

// The layers present at a composition tick (local tick within 0…duration, both ends), in stored order.
[[nodiscard]] std::vector<model::ComposedElement> composedElementsAt(
    const model::Composition& composition, std::int64_t tick);

// Placed above the layers it overlaps, selected, and its row the selected row.
[[nodiscard]] PlacedInDocument addingComposedElement(
    const model::CompositionDocument& document, model::ComposedElement layer);
// Into the selected row at its start, cutting its neighbours there; selected, the row kept.
[[nodiscard]] PlacedInDocument insertingComposedElement(
    const model::CompositionDocument& document, model::ComposedElement layer);

// The edited layer in the selection's place (by the selection's id, so a layer with a new id replaces it too),
// selected, its row the selected row; none without a selection.
[[nodiscard]] std::optional<model::CompositionDocument> replacingSelectedComposedElement(
    const model::CompositionDocument& document, const model::ComposedElement& edited);
// Removes the selection, closes the gap in the rows and selects the layer at (or nearest to) the playhead.
[[nodiscard]] std::optional<model::CompositionDocument> deletingSelectedComposedElement(
    const model::CompositionDocument& document);
// Removes the selection and selects nothing; rows and the selected row stay.
[[nodiscard]] std::optional<model::CompositionDocument> removingSelectedComposedElement(
    const model::CompositionDocument& document);
// Cuts the selection at the playhead (1…duration−1 ticks into it); both pieces replace it and the second is
// selected, the row kept. Texts and drawing sequences get the second piece's element through `store`.
[[nodiscard]] std::optional<model::CompositionDocument> splittingSelectedComposedElement(
    const model::CompositionDocument& document, const codable::ElementKindDispatch& dispatch, SplitElementStore& store);
// Resets the selection's motion on the project's canvas (see resettingRenderingModel); the row kept.
[[nodiscard]] std::optional<model::CompositionDocument> resettingSelectedRenderingModel(
    const model::CompositionDocument& document);
// Ends the selection at the playhead; only with the playhead 1…duration−1 ticks into it.
[[nodiscard]] std::optional<model::CompositionDocument> trimmingSelectedComposedElement(
    const model::CompositionDocument& document);
[[nodiscard]] std::optional<model::CompositionDocument> settingSelectedAudioLevel(
    const model::CompositionDocument& document, float audioLevel);
// The selection's motion nodes moved to `nodeTicks`, its start and trim set, and the playhead moved.
[[nodiscard]] std::optional<model::CompositionDocument> settingSelectedTiming(
    const model::CompositionDocument& document, std::int64_t playheadTick, std::int64_t startTick,
    std::int64_t trimTick, const std::vector<std::int64_t>& nodeTicks);
// In its row, pushing and cutting the others; the playhead stays.
[[nodiscard]] std::optional<model::CompositionDocument> settingSelectedStartTick(
    const model::CompositionDocument& document, std::int64_t startTick,
    const std::vector<model::ComposedElement>& othersOnLayer);
// To another row; the playhead goes to the new start.
[[nodiscard]] std::optional<model::CompositionDocument> settingSelectedStartTickAndLayerIndex(
    const model::CompositionDocument& document, std::int64_t startTick, std::int64_t layerIndex, bool asNewLayer);
// A page turn recorded on the PDF layers at the playhead (see PdfPageEdits); the selection follows its position,
// the selected row stays. None when no layer turned.
[[nodiscard]] std::optional<model::CompositionDocument> settingPDFPageTicks(
    const model::CompositionDocument& document, bool forward);
// Rows renumbered without gaps; an unchanged copy when they have none.
[[nodiscard]] model::CompositionDocument compactingLayerIndexes(const model::CompositionDocument& document);
[[nodiscard]] model::CompositionDocument settingCanvasFrame(
    const model::CompositionDocument& document, const QRectF& canvasFrame);
[[nodiscard]] model::CompositionDocument settingComposedElements(const model::CompositionDocument& document,
    std::int64_t maxLayerCount, std::vector<model::ComposedElement> layers, std::int64_t selectedLayerIndex);
[[nodiscard]] model::CompositionDocument selectingComposedElement(
    const model::CompositionDocument& document, const QUuid& id);
[[nodiscard]] model::CompositionDocument selectingLayerIndex(
    const model::CompositionDocument& document, std::int64_t layerIndex);

// Whether the project's output keeps transparency: HEVC with alpha movies, PNG and HEIC images. Formats the
// project leaves unset are the application's defaults, given here.
[[nodiscard]] bool hasTransparentOutput(const model::CompositionDocument& document,
    model::VideoFileFormat defaultVideoFileFormat, model::ImageFormat defaultImageFormat);

// A copy with one setting replaced, for the project's single settings (title, tags, formats, playhead, ...).
template <typename Field, typename Value>
[[nodiscard]] model::CompositionDocument setting(
    const model::CompositionDocument& document, Field model::CompositionDocument::*field, Value&& value)
{
    model::CompositionDocument copy = document;
    copy.*field = std::forward<Value>(value);
    return copy;
}

} // namespace worker
