#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace worker {

// The project picture could not be made: nilCGImage when the composite has no bitmap, nilData when it cannot be
// encoded as PNG. createCGImageFailed carries its status code in the exception's detail; it and the last three
// cases are part of the enumeration but raised by nothing here.
enum class CompositionRenderThumbnailError {
    createCGImageFailed,
    nilCGImage,
    nilData,
    offscreenRenderFailed,
    prepareOffscreenRendererFailed,
    unavailable,
};
std::string describe(CompositionRenderThumbnailError error);
using CompositionRenderThumbnailException = platform::errors::CodedException<CompositionRenderThumbnailError>;

// A text thumbnail's temporary worker gave nothing to draw.
enum class TextElementThumbnailProviderError { nilRenderer };
std::string describe(TextElementThumbnailProviderError error);
using TextElementThumbnailProviderException = platform::errors::CodedException<TextElementThumbnailProviderError>;

// A video thumbnail was asked for at an index the clip does not have.
enum class VideoThumbnailError { indexOutOfRange };
std::string describe(VideoThumbnailError error);
using VideoThumbnailException = platform::errors::CodedException<VideoThumbnailError>;

} // namespace worker
