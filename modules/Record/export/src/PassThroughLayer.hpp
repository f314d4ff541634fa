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

// A video layer that is drawn (keyed, masked, cropped, faded, or with layers beneath it) may still pass through
// where it shows as it is: drawn as a cut-out over an opaque backdrop, it leaves in the read-back's alpha how much
// of its own picture shows at each pixel, and its decoded planes go under the read-back like those of a layer
// that is not drawn. So the colours of its opaque, uncovered pixels reach the movie untouched.

// The layers that may pass through as cut-outs: the video layers, from the top down.
[[nodiscard]] std::vector<std::size_t> cutOutCandidates(const model::Composition& composition);

// The clip time of each frame when the layer at `index` shows at every one of them with its `clipSize` picture
// on the `movieSize` movie one to one, as passThroughTimes but at any opacity; none otherwise.
[[nodiscard]] std::optional<std::vector<double>> cutOutTimes(const model::Composition& composition,
    std::size_t index, QSize movieSize, QSize clipSize, double ticksPerFrame, std::int64_t frameCount);

// Video layers above a bottom layer that passes through may be laid over it on the processor, keyed or not, when
// they too lie on the movie's pixels one to one and fully opaque at every frame, and nothing but a key changes
// them (see YuvLayerStack.hpp).

// The clip of the layer at `index` when nothing but its key and its placement can keep it from the processor.
[[nodiscard]] std::optional<std::filesystem::path> processorLayerClip(const model::Composition& composition,
    std::size_t index, const sequential_video_reader::VideoAssetLocator& locate);

// The clip time of each frame when the layer at `index` shows at every one of them, fully opaque, one to one, as
// passThroughTimes; none otherwise.
[[nodiscard]] std::optional<std::vector<double>> processorLayerTimes(const model::Composition& composition,
    std::size_t index, QSize movieSize, QSize clipSize, double ticksPerFrame, std::int64_t frameCount);

// The composition without its first `count` layers (the layers above those that pass through).
[[nodiscard]] model::Composition withoutFirstLayers(const model::Composition& composition, std::size_t count);

} // namespace record
