#include <ComposerView/EditorStateActions.hpp>

#include <ComposerView/ComposerTransformTool.hpp>

#include <Common/GeometryRects.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>
#include <Worker/DocumentEdits.hpp>
#include <Worker/DrawingSequenceWorker.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/LayerTimeEdits.hpp>
#include <Worker/ToolDocumentEdits.hpp>

#include <QUuid>

namespace composer_view {

namespace {

using composer_view_model::ComposerState;
using composer_view_model::ComposerStateAction;
using composer_view_model::ComposerStateMutation;

ComposerState stateWith(model::CompositionDocument document, ComposerStateMutation mutation)
{
    return ComposerState { std::move(document), mutation, {}, {} };
}

bool isNear(QPointF a, QPointF b)
{
    const QPointF offset = a - b;
    return offset.x() * offset.x() + offset.y() * offset.y() < 1e-6;
}

// The centre of the part of the element the layer shows.
QPointF croppedCentre(const model::ComposedElement& layer)
{
    return common::applyingNormalizedCropUnflipped(
        worker::elementBounds(layer.element).value_or(QRectF()), layer.cropInsets)
        .center();
}

} // namespace

ComposerStateAction imageSettingsAction(const ImageSettingsChoice& settings)
{
    return { [settings](const ComposerState& state) -> std::optional<ComposerState> {
        const std::optional<model::ImageFormat> format
            = settings ? std::optional(settings->first) : std::nullopt;
        const std::optional<double> quality = settings ? std::optional(settings->second) : std::nullopt;
        const model::CompositionDocument& document = state.document;
        if (document.imageFormat == format && document.imageQuality == quality) {
            return std::nullopt;
        }
        model::CompositionDocument changed = document;
        changed.imageFormat = format;
        changed.imageQuality = quality;
        return stateWith(std::move(changed), ComposerStateMutation::projectSettingsModified);
    } };
}

ComposerStateAction pdfPageAdvanceAction(bool forward)
{
    return { [forward](const ComposerState& state) -> std::optional<ComposerState> {
        auto document = worker::settingPDFPageTicks(state.document, forward);
        if (!document) {
            return std::nullopt;
        }
        return stateWith(std::move(*document), ComposerStateMutation::composedElementPropertyModified);
    } };
}

ComposerStateAction selectingLayerAction(std::int64_t layerIndex)
{
    return { [layerIndex](const ComposerState& state) {
        return std::optional(stateWith(
            worker::selectingLayerIndex(state.document, layerIndex), ComposerStateMutation::composedElementSelected));
    } };
}

model::ComposedElement layerForElementTools(const model::ComposedElement& layer)
{
    model::ComposedElement prepared = layer;
    const std::int64_t duration = layer.renderingModel ? layer.renderingModel->duration() : 0;
    prepared.renderingModel = std::make_shared<const rendering_model::SegmentedRenderingModel>(
        duration, worker::elementTransform(layer.element), QPointF(0, 0));
    if (!prepared.toolDocument) {
        prepared.toolDocument = worker::defaultToolDocument();
    }
    return prepared;
}

model::ComposedElement keepingAnchorPlacement(
    const model::ComposedElement& original, const model::ComposedElement& replacement)
{
    const auto segmented = segmentedModel(original);
    if (!segmented || !isNear(segmented->anchor(), croppedCentre(original))) {
        return replacement;
    }
    return worker::centeringAnchor(replacement);
}

model::ComposedElement layerFromElementTools(
    const model::ComposedElement& original, const model::ComposedElement& edited)
{
    return keepingAnchorPlacement(original, worker::settingRenderingModel(edited, original.renderingModel));
}

ComposerStateAction elementToolsResultAction(std::optional<model::ComposedElement> layer)
{
    return { [layer = std::move(layer)](const ComposerState& state) -> std::optional<ComposerState> {
        const auto& selected = state.document.selectedComposedElement;
        if (!layer || !selected || selected->id != layer->id) {
            return std::nullopt;
        }
        auto replaced = worker::replacingSelectedComposedElement(state.document, *layer);
        if (!replaced) {
            return std::nullopt;
        }
        return stateWith(std::move(*replaced), ComposerStateMutation::elementEdited);
    } };
}

ComposerStateAction replacingDrawingSequenceAction(
    model::DrawingSequence sequence, std::shared_ptr<worker::DrawingSequenceWorker> worker)
{
    return { [sequence = std::move(sequence), worker = std::move(worker)](
                 const ComposerState& state) -> std::optional<ComposerState> {
        const auto& selected = state.document.selectedComposedElement;
        if (!selected) {
            return std::nullopt;
        }
        const auto motion = segmentedModel(*selected);
        if (!motion) {
            return std::nullopt;
        }
        const model::ComposableElementWrapper element(sequence);
        const QPointF oldCentre = worker::elementBounds(selected->element).value_or(QRectF()).center();
        std::shared_ptr<const model::RenderingModel> renderingModel = motion;
        if (isNear(motion->anchor(), oldCentre)) {
            renderingModel = std::make_shared<const rendering_model::SegmentedRenderingModel>(
                motion->withAnchor(worker::elementBounds(element).value_or(QRectF()).center()));
        }
        const model::ComposedElement layer(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false,
            selected->layerIndex, nullptr, nullptr, renderingModel, selected->startTick, std::nullopt, 0, worker);
        auto document = worker::replacingSelectedComposedElement(state.document, layer);
        if (!document) {
            return std::nullopt;
        }
        return std::optional(stateWith(std::move(*document), ComposerStateMutation::elementEdited));
    } };
}

} // namespace composer_view
