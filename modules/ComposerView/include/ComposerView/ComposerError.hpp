#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace composer_view {

// Why a step of one of the editor's promise chains cannot go on; it rejects the rest of the chain.
enum class ComposerError {
    assetNotFound,
    createCGImageFromCVPixelBufferFailed,
    defaultProjectThumbnailNotFound,
    nilAssetLocator,
    nilCameraMovieWriterManager,
    nilDrawingManager,
    nilDrawingTimelineViewController,
    nilImage,
    nilRenderer,
    nilSelectedComposedElement,
    nilSelf,
    nilTextEditorToolViewController,
    nilToolManager,
    nilTransitionAnimator,
    nilVideoURL,
    nilViewModel,
    operationCanceled,
    offscreenRendererPrepareFailed,
    offscreenRendererRenderFailed,
    unknownError,
};

// The case name, which is what the chains print.
[[nodiscard]] std::string describe(ComposerError error);

using ComposerException = platform::errors::CodedException<ComposerError>;

} // namespace composer_view
