#pragma once

#include <cstdint>
#include <span>

namespace font_atlas {

// The nearest edge pixel of a pixel while distances are propagated.
struct Int16Point {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// Signed distances of a w x h grey bitmap by dead reckoning (an edge pass, then a forward and a backward raster
// pass carrying the nearest edge point): positive inside (bytes of 128 or more), negative outside. The outermost
// rows and columns keep the initial distance hypot(w, h). `distances` and `nearest` hold w x h entries.
void computeSignedDistanceField(std::span<const std::uint8_t> bitmap, int width, int height,
    std::span<float> distances, std::span<Int16Point> nearest);

// Each output value is the mean of a 2 x 2 block of the input (w x h, both even); distances keep their unit.
void halveField(std::span<const float> field, int width, int height, std::span<float> half);

// trunc((clamp(d, -margin, margin) / margin + 1) * 127.5): 0 far outside, 127 on the outline, 255 far inside.
std::uint8_t distanceByte(float distance, float margin);

} // namespace font_atlas
