#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace common {

// The largest picture read from a file the user picks: 16384 points a side and 256 MiB of decoded pixels.
inline constexpr int maximumPictureSide = 16384;
inline constexpr int maximumPictureMegabytes = 256;

// The picture in the file, turned upright by its orientation tag; none when the file is no picture Qt reads or
// it is larger than the bounds above (checked from its header, before anything is decoded).
[[nodiscard]] std::optional<QImage> readBoundedImage(const QString& path);

} // namespace common
