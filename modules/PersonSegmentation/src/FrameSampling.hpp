#pragma once

#include "PersonSegmentation/FrameView.hpp"

#include <cstddef>

namespace person_segmentation {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Throws PersonSegmentationException(invalidFrame) unless the view describes readable pixels.
void validate(const FrameView& frame);

// Where a picture of the given size lands when it is fitted into a square of `side`, aspect kept, centred.
PixelRect letterboxRect(int width, int height, int side);

// Fits the frame into a square of `side` (see letterboxRect) and writes it as planar RGB in [0, 1]: each square
// pixel is the mean of the frame pixels under it; the bands around the picture are 0. `planar` holds
// 3 × side × side floats. The frame must be valid.
void letterbox(const FrameView& frame, int side, float* planar);

// Resamples the `source` rectangle of a square map of probabilities (`side` floats a row) onto a one-byte mask
// of width × height, rows `bytesPerRow` apart, bilinearly, 0 → 0 and 1 → 255.
void resampleToMask(const float* square, int side, PixelRect source, std::byte* mask, int width, int height,
    int bytesPerRow);

} // namespace person_segmentation
