#pragma once

#include <QUrl>

#include <exception>
#include <functional>
#include <memory>

namespace platform::gpu {
class PixelBuffer;
}

namespace person_segmentation {

// Called exactly once, on any thread, with either a one-component mask of the image's size (white on what was
// asked for) or the error that stopped it. Callers hop to the main queue themselves.
using ImageMaskCompletion
    = std::function<void(std::shared_ptr<platform::gpu::PixelBuffer> mask, std::exception_ptr error)>;

// The accurate person mask of a local image file, made on a background queue. Completes at once with
// PersonSegmentationImageMaskException(unsupported) when person segmentation is not available here; otherwise
// with the mask, with PersonSegmentationImageMaskException(nilPixelBuffer) when no mask came out, or with a
// PersonSegmentationException (for example unreadableImage).
void personSegmentationImageMask(const QUrl& url, ImageMaskCompletion completion);

// The subject mask of a local image file. No subject segmentation ships with this system, so it completes at
// once with ForegroundInstanceImageMaskException(unsupported).
void foregroundInstanceImageMask(const QUrl& url, ImageMaskCompletion completion);

} // namespace person_segmentation
