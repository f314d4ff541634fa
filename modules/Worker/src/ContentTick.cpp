#include "Worker/ContentTick.hpp"

#include <cmath>

namespace worker {

std::optional<double> contentTick(
    double localTick, std::int64_t motionDuration, std::int64_t trimTick, double contentDuration)
{
    const auto lastTick = static_cast<double>(motionDuration);
    if (!(localTick >= 0 && localTick <= lastTick)) {
        return std::nullopt;
    }
    if (!(contentDuration > 0)) {
        return localTick;
    }
    const double position = static_cast<double>(trimTick) + localTick;
    const double looped = std::fmod(position, contentDuration);
    // The end is judged by the local tick alone: comparing trim plus local tick with the motion duration would
    // flash the first frame at the end of every layer with a positive trim.
    if (localTick == lastTick && looped == 0 && position > 0) {
        return contentDuration;
    }
    return looped;
}

std::optional<double> contentTick(const model::ComposedElement& layer, double localTick)
{
    return contentTick(localTick, layer.duration(), layer.trimTick, elementDuration(layer.element));
}

double elementDuration(const model::ComposableElementWrapper& element)
{
    if (const auto* video = element.videoElement()) {
        return video->duration;
    }
    if (const auto* sequence = element.drawingSequence()) {
        return sequence->duration();
    }
    if (const auto* composition = element.composition()) {
        return composition->duration;
    }
    return 0;
}

} // namespace worker
