#include <RenderingModel/KeyframeRenderingModel.hpp>

#include "PlacementTransform.hpp"

#include <Model/IsEqualByValue.hpp>

namespace rendering_model {

KeyframeRenderingModel::KeyframeRenderingModel(std::vector<KeyframePointer> keyframes)
    : keyframes_(std::move(keyframes))
{
}

std::optional<KeyframeSegment> KeyframeRenderingModel::segment(double tick) const
{
    const std::size_t count = keyframes_.size();
    if (!(tick >= 0) || count < 2) {
        return std::nullopt;
    }
    const auto last = static_cast<double>(keyframes_.back()->tick());
    if (tick > last) {
        return std::nullopt;
    }
    if (tick == last) {
        return KeyframeSegment { count - 2, 1.0 };
    }
    for (std::size_t i = count - 1; i-- > 0;) {
        const auto start = static_cast<double>(keyframes_[i]->tick());
        if (start <= tick) {
            const auto end = static_cast<double>(keyframes_[i + 1]->tick());
            return KeyframeSegment { i, start == end ? 0.0 : (tick - start) / (end - start) };
        }
    }
    return std::nullopt;
}

std::int64_t KeyframeRenderingModel::duration() const
{
    return keyframes_.empty() ? 0 : keyframes_.back()->tick();
}

QTransform KeyframeRenderingModel::transform(double tick) const
{
    const auto found = segment(tick);
    if (!found) {
        return {};
    }
    return keyframes_[found->index]->transform(*keyframes_[found->index + 1], found->percent);
}

std::optional<std::pair<QTransform, float>> KeyframeRenderingModel::transformAndOpacity(double tick) const
{
    const auto found = segment(tick);
    if (!found) {
        return std::nullopt;
    }
    const Keyframe& start = *keyframes_[found->index];
    const Keyframe& end = *keyframes_[found->index + 1];
    return std::make_pair(start.transform(end, found->percent),
        interpolate(start.opacity(), end.opacity(), static_cast<float>(found->percent)));
}

bool KeyframeRenderingModel::isEqual(const model::RenderingModel& other) const
{
    return model::isEqualByValue(*this, other);
}

void KeyframeRenderingModel::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(keyframes_.size());
    for (const KeyframePointer& keyframe : keyframes_) {
        keyframe->hash(hasher);
    }
}

bool operator==(const KeyframeRenderingModel& a, const KeyframeRenderingModel& b)
{
    return std::equal(a.keyframes_.begin(), a.keyframes_.end(), b.keyframes_.begin(), b.keyframes_.end(),
        [](const KeyframePointer& x, const KeyframePointer& y) { return x == y || *x == *y; });
}

} // namespace rendering_model
