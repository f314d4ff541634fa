#pragma once

#include <QImage>
#include <QUrl>

#include <memory>

namespace platform::gpu {
class PixelBuffer;
}

namespace person_segmentation {

class SegmentationModel;

// Reads a local image file upright (orientation tags applied) as RGBA; throws
// PersonSegmentationException(unreadableImage) when the URL is not a local file or the file cannot be decoded.
QImage readImage(const QUrl& url);

// The accurate person mask of an image: one byte a pixel, the image's size, 255 on people.
std::shared_ptr<platform::gpu::PixelBuffer> segmentImage(const QImage& image, SegmentationModel& model);

} // namespace person_segmentation
