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

// The longest side a still mask is made at; larger images get a mask of their shape at this size, since the
// network's own resolution is far below it and the renderer scales masks when it samples them.
inline constexpr int maximumStillMaskSide = 1536;

// The accurate person mask of an RGBA image: one byte a pixel, 255 on people, the image's size (or its shape
// within maximumStillMaskSide). The network looks at the whole picture and, for pictures far from square, at
// overlapping square tiles in more detail; the result is then aligned with the picture's edges.
std::shared_ptr<platform::gpu::PixelBuffer> segmentImage(const QImage& image, SegmentationModel& model);

} // namespace person_segmentation
