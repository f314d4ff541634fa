#pragma once

#include <AssetInfo/AssetInfo.hpp>
#include <ComposerViewModel/ComposerViewModel.hpp>

#include <Model/CameraElement.hpp>
#include <Model/DrawingSequence.hpp>
#include <Model/TextElement.hpp>
#include <Model/ComposableElementType.hpp>
#include <Model/ImageElement.hpp>
#include <Model/PDFElement.hpp>
#include <Model/VideoElement.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace fennic_model {
class FennicCanvasClip;
}

namespace composer_view {

// What adding a picked asset needs of the store, the workers and the settings.
struct AddAssetServices {
    std::function<model::CameraElement(const QString& storeIdentifier)> cameraElement;
    std::function<model::ImageElement(const asset_info::AssetInfo&, const QString&)> insertImageElement;
    std::function<model::PDFElement(const asset_info::AssetInfo&, const QString&)> insertPDFElement;
    std::function<model::VideoElement(const asset_info::AssetInfo&, const QString&)> insertVideoElement;
    std::function<void(const model::TextElement&, const QString&)> insertTextElement;
    std::function<void(const model::Composition&, const QString&)> insertComposition;
    std::function<void(const model::DrawingSequence&, const QString&)> insertDrawingSequence;
    // The element a prop holds: read from its bytes, or from its file, which is then deleted; throws when either
    // fails.
    std::function<model::ComposableElementWrapper(const asset_info::PropData&)> readProp;
    // A drawing-product clip as a drawing sequence or a nested composition; throws when it cannot be converted.
    std::function<model::ComposableElementWrapper(const fennic_model::FennicCanvasClip&)> convertCanvasClip;
    // Writes the document; throws when that fails.
    std::function<void(const model::CompositionDocument&)> saveDocument;
    // After a failed add: takes back the element it stored (by its id, in that store), and nothing else; the layers
    // an open editor's undo can bring back stay.
    std::function<void(const QUuid& elementId, const QString& storeIdentifier)> removeAddedElement;
    // Tells the user why an add failed; unset, the failure is only logged.
    std::function<void(const std::exception_ptr& failure)> reportFailure;
    std::function<std::shared_ptr<model::Worker>(const model::ComposableElementWrapper&)> makeWorker;
    // The application's duration for new layers of a kind, in whole seconds; none when unset.
    std::function<std::optional<std::int64_t>(model::ComposableElementType)> defaultDuration;
    std::function<bool()> isChromaEnabledByDefault;
    std::function<model::Orientation()> orientation;

    // The members left absent filled with the application's.
    [[nodiscard]] AddAssetServices resolved() const;
};

// The picked camera, video, picture or PDF as a new layer at the playhead that fills the canvas, stored and
// saved with the project; none during a gesture, for other kinds, or when anything fails (then nothing it stored
// stays, and the failure is reported).
[[nodiscard]] std::optional<composer_view_model::ComposerState> addMediaLayer(
    const composer_view_model::ComposerState& state, const asset_info::AssetInfo& asset,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services);

// A picked prop (a nested composition or a drawing) as a new layer at the playhead, fitted into the canvas (a
// drawing never enlarged), at least 5 s long, stored and saved; none when the prop is missing or unreadable.
[[nodiscard]] std::optional<composer_view_model::ComposerState> addPropLayer(
    const composer_view_model::ComposerState& state, const asset_info::AssetInfo& asset,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services);

// A drawing-product clip as a new layer at the playhead, stored and saved: a composition fitted by its canvas, any
// other clip by its bounds and never enlarged; at least 5 s long (the product counts 30 ticks a second). None when
// the clip is missing, cannot be converted, or is neither a composition nor a drawing.
[[nodiscard]] std::optional<composer_view_model::ComposerState> addCanvasClipLayer(
    const composer_view_model::ComposerState& state, const asset_info::AssetInfo& asset,
    const QString& storeIdentifier, bool isSimpleUIStyle, const AddAssetServices& services);

// A written text as a new layer at the playhead at its own size, stored and saved with the project.
[[nodiscard]] std::optional<composer_view_model::ComposerState> addTextLayer(
    const composer_view_model::ComposerState& state, const model::TextElement& text, const QString& storeIdentifier,
    bool isSimpleUIStyle, const AddAssetServices& services);

// A new drawing sequence (stored already) as a layer at the playhead; the project is saved by the drawing's own
// round trip.
[[nodiscard]] std::optional<composer_view_model::ComposerState> addDrawingSequenceLayer(
    const composer_view_model::ComposerState& state, const model::DrawingSequence& sequence, bool isSimpleUIStyle,
    const AddAssetServices& services);

// The text editor's result for the layer it edited: a new layer with the text, stored under a new identifier, in
// the old layer's row, start and motion (key, crop, mask, trim and sound level start afresh); none removes the
// layer (the simple style keeps the other rows' indexes, the other one closes the gap).
[[nodiscard]] std::optional<composer_view_model::ComposerState> replacingEditedText(
    const composer_view_model::ComposerState& state, const std::optional<model::TextElement>& text,
    const model::ComposedElement& edited, const QString& storeIdentifier, bool isSimpleUIStyle,
    const AddAssetServices& services);

// The new layer placed and selected: into the selected row in the simple style, above what it overlaps otherwise;
// keyed by default above the bottom row in the simple style when the settings say so.
[[nodiscard]] model::CompositionDocument placingNewLayer(const model::CompositionDocument& document,
    model::ComposedElement layer, bool isSimpleUIStyle, bool isKeyable, bool isChromaEnabledByDefault);

// A new layer's motion: still at the canvas centre for `duration` ticks at scale `scale`.
[[nodiscard]] std::shared_ptr<const model::RenderingModel> stillMotion(
    std::int64_t duration, double scale, QPointF anchor = {});

} // namespace composer_view
