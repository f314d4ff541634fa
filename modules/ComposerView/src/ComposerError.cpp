#include <ComposerView/ComposerError.hpp>

namespace composer_view {

std::string describe(ComposerError error)
{
    using E = ComposerError;
    switch (error) {
    case E::assetNotFound:
        return "assetNotFound";
    case E::createCGImageFromCVPixelBufferFailed:
        return "createCGImageFromCVPixelBufferFailed";
    case E::defaultProjectThumbnailNotFound:
        return "defaultProjectThumbnailNotFound";
    case E::nilAssetLocator:
        return "nilAssetLocator";
    case E::nilCameraMovieWriterManager:
        return "nilCameraMovieWriterManager";
    case E::nilDrawingManager:
        return "nilDrawingManager";
    case E::nilDrawingTimelineViewController:
        return "nilDrawingTimelineViewController";
    case E::nilImage:
        return "nilImage";
    case E::nilRenderer:
        return "nilRenderer";
    case E::nilSelectedComposedElement:
        return "nilSelectedComposedElement";
    case E::nilSelf:
        return "nilSelf";
    case E::nilTextEditorToolViewController:
        return "nilTextEditorToolViewController";
    case E::nilToolManager:
        return "nilToolManager";
    case E::nilTransitionAnimator:
        return "nilTransitionAnimator";
    case E::nilVideoURL:
        return "nilVideoURL";
    case E::nilViewModel:
        return "nilViewModel";
    case E::operationCanceled:
        return "operationCanceled";
    case E::offscreenRendererPrepareFailed:
        return "offscreenRendererPrepareFailed";
    case E::offscreenRendererRenderFailed:
        return "offscreenRendererRenderFailed";
    case E::unknownError:
        return "unknownError";
    }
    return "ComposerError";
}

} // namespace composer_view
