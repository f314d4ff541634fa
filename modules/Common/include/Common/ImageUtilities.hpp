#pragma once

#include <QImage>
#include <QSizeF>
#include <QTransform>

namespace common {

// How an image's pixel grid is turned to be upright, in the order of the stored orientation index.
enum class ImageOrientation {
    up,
    down,
    left,
    right,
    upMirrored,
    downMirrored,
    leftMirrored,
    rightMirrored,
};

// The orientation numbers of image files (EXIF / TIFF).
enum class ImagePropertyOrientation {
    up = 1,
    upMirrored = 2,
    down = 3,
    downMirrored = 4,
    leftMirrored = 5,
    right = 6,
    rightMirrored = 7,
    left = 8,
};

[[nodiscard]] ImagePropertyOrientation propertyOrientation(ImageOrientation orientation);
// The position 0 to 7 in the order of ImageOrientation.
[[nodiscard]] int orientationIndex(ImageOrientation orientation);
// The transform that turns the pixel grid upright.
[[nodiscard]] QTransform orientationTransform(ImageOrientation orientation);

// An image with the orientation its pixels are shown in. Its size in points is the pixel size divided by the
// device pixel ratio, with width and height swapped for the quarter-turn orientations.
struct OrientedImage {
    QImage pixels;
    ImageOrientation orientation = ImageOrientation::up;

    [[nodiscard]] QSizeF size() const;
};

// The form in which images are kept: upright, premultiplied 32-bit ARGB, the form `downscaled` draws.
[[nodiscard]] bool isInStoredPixelForm(const OrientedImage& image);

// Scales the image down so that it covers the box (the larger of the two ratios, never enlarging; with
// `keepSize` at its own size) and redraws it upright in the stored pixel form, at the main screen's scale
// when `useScreenScale` is set and at scale 1 otherwise. An image that already has the new size and is in the
// stored pixel form is returned as it is; so is an image that cannot be drawn.
[[nodiscard]] OrientedImage downscaled(
    const OrientedImage& image, double width, double height, bool keepSize, bool useScreenScale);
// The same with an explicit scale for `useScreenScale`.
[[nodiscard]] OrientedImage downscaled(
    const OrientedImage& image, double width, double height, bool keepSize, bool useScreenScale, double screenScale);

// The size of a pixel buffer (anything with width() and height()) as a floating-point size.
template <typename Buffer> [[nodiscard]] QSizeF pixelBufferSize(const Buffer& buffer)
{
    return QSizeF(static_cast<qreal>(buffer.width()), static_cast<qreal>(buffer.height()));
}

} // namespace common
