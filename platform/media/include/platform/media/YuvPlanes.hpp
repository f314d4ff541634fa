#pragma once

#include <QSize>

#include <array>
#include <cstddef>

namespace platform::media {

// The matrix a picture's YUV samples were made with.
enum class YuvMatrix { bt601, bt709, smpte240m, fcc, bt2020 };

// A picture in 8-bit 4:2:0 YUV, borrowed: the Y plane at `size`, U and V at half its width and height (rounded
// up), or at its full size when `fullChroma` (4:4:4), rows `bytesPerRow` apart, row 0 at the top.
struct YuvPlanes {
    QSize size;
    std::array<const std::byte*, 3> data {};
    std::array<int, 3> bytesPerRow {};
    YuvMatrix matrix = YuvMatrix::bt709;
    bool fullRange = false;
    bool fullChroma = false;
};

} // namespace platform::media
