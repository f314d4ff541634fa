#pragma once

#include <platform/gpu/PixelBuffer.hpp>

#include <QColor>

#include <cstdint>
#include <optional>

namespace composer_tools {

// The squared colour distance below which a pixel matches: tolerance² × 3 × 255², rounded.
std::int64_t maskFillThreshold(float tolerance);

// Selects into `mask` (255 on 0) the 4-connected area of opaque pixels of `image` whose colour lies within the
// tolerance of the seed pixel's, and returns the seed's colour. The seed is clamped into the buffers; a
// transparent seed moves to the nearest opaque pixel within 20 pixels, and without one nothing is selected and
// none returned. `image` is 32-bit BGRA, `mask` one byte a pixel, both of the same size (else invalid_argument).
std::optional<QColor> maskfill(
    const platform::gpu::PixelBuffer& image, platform::gpu::PixelBuffer& mask, double x, double y, float tolerance);

} // namespace composer_tools
