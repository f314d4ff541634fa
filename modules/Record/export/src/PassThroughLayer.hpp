#pragma once

#include <Model/Composition.hpp>
#include <SequentialVideoReader/SequentialVideoReader.hpp>

#include <QSize>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace record {

// The bottom layer of a composition written as a movie, when it is a video nothing changes: opaque, unkeyed,
// unmasked, uncropped, without person segmentation, its picture falling on the movie's pixels one to one at every
// frame. Such a layer is not drawn: its decoded planes go under the drawing of the layers above straight into the
// encoder, so its colours reach the movie without a trip through 8-bit RGB, which would clip every colour outside
// the RGB gamut and round the rest twice.

// The first layer's clip when nothing but its placement in time and space can keep the layer from passing
// through; none otherwise.
[[nodiscard]] std::optional<std::filesystem::path> passThroughClip(
    const model::Composition& composition, const sequential_video_reader::VideoAssetLocator& locate);

// The clip time (seconds) of each of `frameCount` movie frames, `ticksPerFrame` apart from tick 0, when the first
// layer shows at every one of them, fully opaque, with its `clipSize` picture covering the `movieSize` movie one
// to one (unscaled, unturned, unmirrored, unmoved); none otherwise.
[[nodiscard]] std::optional<std::vector<double>> passThroughTimes(const model::Composition& composition,
    QSize movieSize, QSize clipSize, double ticksPerFrame, std::int64_t frameCount);

// The composition without its first layer (the layers above a layer that passes through).
[[nodiscard]] model::Composition withoutFirstLayer(const model::Composition& composition);

} // namespace record
