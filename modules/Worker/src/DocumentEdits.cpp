#include <Worker/DocumentEdits.hpp>

#include <Worker/CompositionPlacement.hpp>
#include <Worker/LayerTimeEdits.hpp>
#include <Worker/LayerValueEdits.hpp>
#include <Worker/PdfPageEdits.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <algorithm>

namespace worker {

namespace {

using model::ComposedElement;
using model::Composition;
using model::CompositionDocument;

std::optional<std::size_t> positionOfId(const Composition& composition, const QUuid& id)
{
    const auto& layers = composition.composedElements;
    const auto found
        = std::find_if(layers.begin(), layers.end(), [&](const ComposedElement& layer) { return layer.id == id; });
    if (found == layers.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - layers.begin());
}

std::optional<ComposedElement> layerAt(const Composition& composition, std::optional<std::size_t> position)
{
    if (!position || *position >= composition.composedElements.size()) {
        return std::nullopt;
    }
    return composition.composedElements[*position];
}

// The edited copy of the selection put back in place of every layer with its id, and selected.
CompositionDocument replacingSelection(const CompositionDocument& document, const ComposedElement& edited)
{
    CompositionDocument copy = document;
    copy.composition = replacingComposedElement(document.composition, edited);
    copy.selectedComposedElement = edited;
    return copy;
}

// The selection's local tick at the playhead when the playhead lies strictly inside it, its first tick excluded.
std::optional<std::int64_t> playheadInsideSelection(const CompositionDocument& document)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    const std::int64_t local = document.playheadTick - document.selectedComposedElement->startTick;
    if (local < 1 || local >= document.selectedComposedElement->duration()) {
        return std::nullopt;
    }
    return local;
}

std::optional<ComposedElement> firstInRowAt(const Composition& composition, std::int64_t tick, std::int64_t row)
{
    for (const ComposedElement& layer : composedElementsAt(composition, tick)) {
        if (layer.layerIndex == row) {
            return layer;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> selectedComposedElementIndex(const CompositionDocument& document)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    const auto& layers = document.composition.composedElements;
    const auto found = std::find(layers.begin(), layers.end(), *document.selectedComposedElement);
    if (found == layers.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - layers.begin());
}

std::vector<ComposedElement> composedElementsAt(const Composition& composition, std::int64_t tick)
{
    std::vector<ComposedElement> present;
    for (const ComposedElement& layer : composition.composedElements) {
        const std::int64_t local = tick - layer.startTick;
        if (local >= 0 && local <= layer.duration()) {
            present.push_back(layer);
        }
    }
    return present;
}

PlacedInDocument addingComposedElement(const CompositionDocument& document, ComposedElement layer)
{
    PlacedLayer placed = worker::addingComposedElement(document.composition, std::move(layer));
    CompositionDocument copy = document;
    copy.composition = std::move(placed.composition);
    copy.selectedComposedElement = placed.layer;
    copy.selectedLayerIndex = placed.layer.layerIndex;
    return { std::move(copy), std::move(placed.layer) };
}

PlacedInDocument insertingComposedElement(const CompositionDocument& document, ComposedElement layer)
{
    PlacedLayer placed
        = worker::insertingComposedElement(document.composition, std::move(layer), document.selectedLayerIndex);
    CompositionDocument copy = document;
    copy.composition = std::move(placed.composition);
    copy.selectedComposedElement = placed.layer;
    return { std::move(copy), std::move(placed.layer) };
}

std::optional<CompositionDocument> replacingSelectedComposedElement(
    const CompositionDocument& document, const ComposedElement& edited)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    // An edit may come back as a layer of its own (a rewritten text, a finished drawing): it takes the place of the
    // selection, whatever its id.
    CompositionDocument copy = document;
    copy.composition = replacingComposedElement(document.composition, document.selectedComposedElement->id, { edited });
    copy.selectedComposedElement = edited;
    copy.selectedLayerIndex = edited.layerIndex;
    return copy;
}

std::optional<CompositionDocument> deletingSelectedComposedElement(const CompositionDocument& document)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    auto removed = removingComposedElement(document.composition, document.selectedComposedElement->id);
    if (!removed) {
        return std::nullopt;
    }
    auto compacted = worker::compactingLayerIndexes(*removed);
    CompositionDocument copy = document;
    copy.composition = compacted ? std::move(*compacted) : std::move(*removed);
    const auto nearest = composedElementsNearestTo(copy.composition, document.playheadTick);
    copy.selectedComposedElement = nearest.empty() ? std::nullopt : std::optional<ComposedElement>(nearest.front());
    copy.selectedLayerIndex = nearest.empty() ? 0 : nearest.front().layerIndex;
    return copy;
}

std::optional<CompositionDocument> removingSelectedComposedElement(const CompositionDocument& document)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    auto removed = removingComposedElement(document.composition, document.selectedComposedElement->id);
    if (!removed) {
        return std::nullopt;
    }
    CompositionDocument copy = document;
    copy.composition = std::move(*removed);
    copy.selectedComposedElement = std::nullopt;
    return copy;
}

std::optional<CompositionDocument> splittingSelectedComposedElement(
    const CompositionDocument& document, const codable::ElementKindDispatch& dispatch, SplitElementStore& store)
{
    const auto local = playheadInsideSelection(document);
    if (!local) {
        return std::nullopt;
    }
    auto pieces = splitting(*document.selectedComposedElement, *local, dispatch, store);
    if (!pieces) {
        return std::nullopt;
    }
    CompositionDocument copy = document;
    copy.composition = replacingComposedElement(
        document.composition, document.selectedComposedElement->id, { pieces->first, pieces->second });
    copy.selectedComposedElement = std::move(pieces->second);
    return copy;
}

std::optional<CompositionDocument> resettingSelectedRenderingModel(const CompositionDocument& document)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    const auto reset = resettingRenderingModel(*document.selectedComposedElement, document.composition.canvasFrame);
    if (!reset) {
        return std::nullopt;
    }
    return replacingSelection(document, *reset);
}

std::optional<CompositionDocument> trimmingSelectedComposedElement(const CompositionDocument& document)
{
    const auto local = playheadInsideSelection(document);
    if (!local) {
        return std::nullopt;
    }
    const auto trimmed = trimming(*document.selectedComposedElement, *local);
    if (!trimmed) {
        return std::nullopt;
    }
    return replacingSelection(document, *trimmed);
}

std::optional<CompositionDocument> settingSelectedAudioLevel(const CompositionDocument& document, float audioLevel)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    return replacingSelection(document, settingAudioLevel(*document.selectedComposedElement, audioLevel));
}

std::optional<CompositionDocument> settingSelectedTiming(const CompositionDocument& document, std::int64_t playheadTick,
    std::int64_t startTick, std::int64_t trimTick, const std::vector<std::int64_t>& nodeTicks)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    const auto* segmented = dynamic_cast<const rendering_model::SegmentedRenderingModel*>(
        document.selectedComposedElement->renderingModel.get());
    if (segmented == nullptr) {
        return std::nullopt;
    }
    auto retimed = segmented->withNodeTicks(nodeTicks);
    if (!retimed) {
        return std::nullopt;
    }
    const ComposedElement edited = settingStartTickAndTrimTick(
        settingRenderingModel(*document.selectedComposedElement,
            std::make_shared<const rendering_model::SegmentedRenderingModel>(std::move(*retimed))),
        startTick, trimTick);
    CompositionDocument copy = replacingSelection(document, edited);
    copy.playheadTick = playheadTick;
    return copy;
}

std::optional<CompositionDocument> settingSelectedStartTick(
    const CompositionDocument& document, std::int64_t startTick, const std::vector<ComposedElement>& othersOnLayer)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    auto moved = moving(document.composition, *document.selectedComposedElement, startTick, othersOnLayer);
    if (!moved) {
        return std::nullopt;
    }
    CompositionDocument copy = document;
    copy.composition = std::move(moved->composition);
    copy.selectedLayerIndex = moved->layer.layerIndex;
    copy.selectedComposedElement = std::move(moved->layer);
    return copy;
}

std::optional<CompositionDocument> settingSelectedStartTickAndLayerIndex(
    const CompositionDocument& document, std::int64_t startTick, std::int64_t layerIndex, bool asNewLayer)
{
    if (!document.selectedComposedElement) {
        return std::nullopt;
    }
    auto moved = moving(document.composition, *document.selectedComposedElement, startTick, layerIndex, asNewLayer);
    if (!moved) {
        return std::nullopt;
    }
    CompositionDocument copy = document;
    copy.composition = std::move(moved->composition);
    copy.playheadTick = startTick;
    copy.selectedLayerIndex = moved->layer.layerIndex;
    copy.selectedComposedElement = std::move(moved->layer);
    return copy;
}

std::optional<CompositionDocument> settingPDFPageTicks(const CompositionDocument& document, bool forward)
{
    auto turned = worker::settingPDFPageTicks(document.composition, document.playheadTick, forward);
    if (!turned) {
        return std::nullopt;
    }
    const auto position = selectedComposedElementIndex(document);
    CompositionDocument copy = document;
    copy.composition = std::move(*turned);
    copy.selectedComposedElement = layerAt(copy.composition, position);
    return copy;
}

CompositionDocument compactingLayerIndexes(const CompositionDocument& document)
{
    auto compacted = worker::compactingLayerIndexes(document.composition);
    if (!compacted) {
        return document;
    }
    const auto position = document.selectedComposedElement
        ? positionOfId(document.composition, document.selectedComposedElement->id)
        : std::nullopt;
    CompositionDocument copy = document;
    copy.composition = std::move(*compacted);
    copy.selectedComposedElement = layerAt(copy.composition, position);
    if (copy.selectedComposedElement) {
        copy.selectedLayerIndex = copy.selectedComposedElement->layerIndex;
    }
    return copy;
}

CompositionDocument settingCanvasFrame(const CompositionDocument& document, const QRectF& canvasFrame)
{
    const auto position = document.selectedComposedElement
        ? positionOfId(document.composition, document.selectedComposedElement->id)
        : std::nullopt;
    CompositionDocument copy = document;
    copy.composition = worker::settingCanvasFrame(document.composition, canvasFrame);
    copy.selectedComposedElement = layerAt(copy.composition, position);
    return copy;
}

CompositionDocument settingComposedElements(const CompositionDocument& document, std::int64_t maxLayerCount,
    std::vector<ComposedElement> layers, std::int64_t selectedLayerIndex)
{
    CompositionDocument copy = document;
    copy.composition = worker::settingComposedElements(document.composition, std::move(layers));
    copy.maxLayerCount = maxLayerCount;
    copy.selectedLayerIndex = selectedLayerIndex;
    copy.selectedComposedElement = firstInRowAt(copy.composition, document.playheadTick, selectedLayerIndex);
    return copy;
}

CompositionDocument selectingComposedElement(const CompositionDocument& document, const QUuid& id)
{
    const auto selected = layerAt(document.composition, positionOfId(document.composition, id));
    if (!selected) {
        return document;
    }
    CompositionDocument copy = document;
    copy.selectedComposedElement = selected;
    copy.selectedLayerIndex = selected->layerIndex;
    return copy;
}

CompositionDocument selectingLayerIndex(const CompositionDocument& document, std::int64_t layerIndex)
{
    auto atPlayhead = firstInRowAt(document.composition, document.playheadTick, layerIndex);
    const auto& current = document.selectedComposedElement;
    const bool sameLayer
        = atPlayhead.has_value() == current.has_value() && (!atPlayhead || atPlayhead->id == current->id);
    if (layerIndex == document.selectedLayerIndex && sameLayer) {
        return document;
    }
    CompositionDocument copy = document;
    copy.selectedComposedElement = std::move(atPlayhead);
    copy.selectedLayerIndex = layerIndex;
    return copy;
}

bool hasTransparentOutput(const CompositionDocument& document, model::VideoFileFormat defaultVideoFileFormat,
    model::ImageFormat defaultImageFormat)
{
    switch (document.captureType) {
    case model::CaptureType::video:
        return document.videoFileFormat.value_or(defaultVideoFileFormat) == model::VideoFileFormat::hevcWithAlpha;
    case model::CaptureType::image:
        return document.imageFormat.value_or(defaultImageFormat) != model::ImageFormat::jpeg;
    case model::CaptureType::gif:
        return false;
    }
    return false;
}

} // namespace worker
