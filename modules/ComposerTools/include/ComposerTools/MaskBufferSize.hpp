#pragma once

#include <QSize>
#include <QSizeF>

#include <optional>

namespace composer_tools {

inline constexpr double maskBufferPixelBudget = 1048576;

// The pixel size of the mask tools' buffers for a layer of the given size: about a million pixels at most, the
// width scaled to a multiple of 64 but never above the layer's own, each side at least 1 and at most the GPU's
// largest texture side. None for a size that is empty or not finite.
std::optional<QSize> maskBufferSize(const QSizeF& elementSize, int maxTextureSide);

} // namespace composer_tools
