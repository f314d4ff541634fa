#include "PersonSegmentation/FrameView.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"

#include <platform/gpu/PixelBuffer.hpp>

namespace person_segmentation {

FrameView FrameView::of(const platform::gpu::PixelBuffer& buffer)
{
    if (buffer.format() != platform::gpu::PixelBufferFormat::bgra32) {
        throw PersonSegmentationException(PersonSegmentationError::unsupportedPixelFormat);
    }
    return { buffer.width(), buffer.height(), buffer.bytesPerRow(), FramePixelFormat::bgra32, buffer.baseAddress() };
}

} // namespace person_segmentation
