#pragma once

#include <cstddef>

namespace platform::gpu {
class PixelBuffer;
}

namespace person_segmentation {

// Byte orders of the frames that can be segmented, four bytes a pixel.
enum class FramePixelFormat {
    bgra32, // blue, green, red, alpha
    rgba32 // red, green, blue, alpha
};

// A frame in CPU memory as the media layer hands it over: rows `bytesPerRow` apart, row 0 at the top. The view
// does not own the bytes; they must stay valid while a call that takes the view runs.
struct FrameView {
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    FramePixelFormat pixelFormat = FramePixelFormat::bgra32;
    const std::byte* bytes = nullptr;

    // A view of a BGRA pixel buffer; throws PersonSegmentationException(unsupportedPixelFormat) for any other.
    [[nodiscard]] static FrameView of(const platform::gpu::PixelBuffer& buffer);
};

} // namespace person_segmentation
