#pragma once

#include <span>

namespace person_segmentation {

// A plane of floats, row after row.
struct FloatPlane {
    std::span<float> values;
    int width = 0;
    int height = 0;
};

// The edge-preserving guided filter: smooths `input` within windows of (2 × radius + 1) squared pixels while
// taking its edges from `guide`, so a coarse mask follows the outlines of the picture. `epsilon` (in squared
// guide units) sets how strong an edge must be to be kept. Both planes have the same size; the result replaces
// `input`.
void guidedFilter(std::span<const float> guide, FloatPlane input, int radius, float epsilon);

} // namespace person_segmentation
