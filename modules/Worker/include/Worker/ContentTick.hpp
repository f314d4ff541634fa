#pragma once

#include <Model/ComposedElement.hpp>

#include <cstdint>
#include <optional>

namespace worker {

// Where a layer is in its element's own content at a local tick (composition tick minus the layer's start):
// none outside 0...motionDuration (both ends inside, NaN outside); otherwise trim plus local tick, looped by
// the content's length when it has one, and the local tick alone when it has none (stills, the camera). On the
// layer's last tick a looped position of 0 shows the end of the content, not its first frame, so a layer that
// ends where its content ends (a split piece of a video, say) holds its last frame.
[[nodiscard]] std::optional<double> contentTick(
    double localTick, std::int64_t motionDuration, std::int64_t trimTick, double contentDuration);

// The same for a layer: its motion duration, its trim and its element's length.
[[nodiscard]] std::optional<double> contentTick(const model::ComposedElement& layer, double localTick);

// Length of an element's own content in ticks: the video's and the drawing sequence's duration, the nested
// composition's, 0 for stills, texts, PDFs and the camera.
[[nodiscard]] double elementDuration(const model::ComposableElementWrapper& element);

} // namespace worker
