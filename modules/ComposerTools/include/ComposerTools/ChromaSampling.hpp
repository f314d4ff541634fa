#pragma once

#include <platform/gpu/Texture.hpp>

#include <QColor>
#include <QImage>
#include <QPointF>

#include <optional>

namespace composer_tools {

inline constexpr int chromaSampleBufferSide = 1024;
inline constexpr int chromaSampleWindowRadius = 12;
inline constexpr double chromaHueTolerance = 0.2;

// The texture stretched upright over a 1024 x 1024 32-bit BGRA picture (its first row first); none, with
// "ERROR CREATING PIXEL BUFFER: " and the reason in the log, when it cannot be read or made.
std::optional<QImage> renderChromaSampleBuffer(const platform::gpu::Texture& texture);

// The hue of the area about a point of a normalised image (0...1, top left origin, both ends included) as a
// fully saturated, bright colour: the mean of the window's hues near the centre pixel's, unwrapped about it.
// None outside the image or on a transparent centre.
std::optional<QColor> sampleChromaColor(const QImage& buffer, QPointF imagePoint);

} // namespace composer_tools
