#pragma once

#include "PersonSegmentation/FrameView.hpp"

#include <QRect>

#include <algorithm>
#include <cstddef>

namespace person_segmentation {

// Throws PersonSegmentationException(invalidFrame) unless the view describes readable pixels.
void validate(const FrameView& frame);

// Where a picture of the given size lands when it is fitted into a square of `side`, aspect kept, centred.
QRect letterboxRect(int width, int height, int side);

// Fits the frame into a square of `side` (see letterboxRect) and writes it as planar RGB in [0, 1]: each square
// pixel is the mean of the frame pixels under it; the bands around the picture are 0. `planar` holds
// 3 × side × side floats. The frame must be valid.
void letterbox(const FrameView& frame, int side, float* planar);

// Resamples the `source` rectangle of a square map of probabilities (`side` floats a row) onto a width × height
// grid, bilinearly, and hands each value (clamped to [0, 1]) with its x and y to `store`.
template <typename Store>
void resampleProbabilities(const float* square, int side, QRect source, int width, int height, Store&& store)
{
    const float scaleX = static_cast<float>(source.width()) / static_cast<float>(width);
    const float scaleY = static_cast<float>(source.height()) / static_cast<float>(height);
    const int lastX = source.x() + source.width() - 1;
    const int lastY = source.y() + source.height() - 1;
    for (int y = 0; y < height; ++y) {
        const float sourceY
            = std::clamp(static_cast<float>(source.y()) + (static_cast<float>(y) + 0.5F) * scaleY - 0.5F,
                static_cast<float>(source.y()), static_cast<float>(lastY));
        const int y0 = static_cast<int>(sourceY);
        const int y1 = std::min(y0 + 1, lastY);
        const float fy = sourceY - static_cast<float>(y0);
        const float* row0 = square + static_cast<std::ptrdiff_t>(y0) * side;
        const float* row1 = square + static_cast<std::ptrdiff_t>(y1) * side;
        for (int x = 0; x < width; ++x) {
            const float sourceX
                = std::clamp(static_cast<float>(source.x()) + (static_cast<float>(x) + 0.5F) * scaleX - 0.5F,
                    static_cast<float>(source.x()), static_cast<float>(lastX));
            const int x0 = static_cast<int>(sourceX);
            const int x1 = std::min(x0 + 1, lastX);
            const float fx = sourceX - static_cast<float>(x0);
            const float top = row0[x0] + (row0[x1] - row0[x0]) * fx;
            const float bottom = row1[x0] + (row1[x1] - row1[x0]) * fx;
            store(x, y, std::clamp(top + (bottom - top) * fy, 0.0F, 1.0F));
        }
    }
}

// Resamples as resampleProbabilities does onto a one-byte mask, rows `bytesPerRow` apart: 0 → 0, 1 → 255.
void resampleToMask(
    const float* square, int side, QRect source, std::byte* mask, int width, int height, int bytesPerRow);

} // namespace person_segmentation
