#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QJsonValue>

#include <cstdint>
#include <optional>

namespace rendering_model {

// How a keyframe's rotation runs to the next keyframe's.
enum class KeyframeRotationStyle : std::int64_t {
    // Straight from one rotation to the next.
    defaultStyle = 0,
    // Increasing angle, plus the keyframe's extra whole turns.
    clockwise = 1,
    // Decreasing angle, plus the keyframe's extra whole turns.
    counterclockwise = 2,
    // The keyframe's rotation plus the turn of the path's direction since the path's start.
    alongPath = 3,
};

[[nodiscard]] std::int64_t rawValue(KeyframeRotationStyle style);
// None outside 0...3.
[[nodiscard]] std::optional<KeyframeRotationStyle> keyframeRotationStyleFromRawValue(std::int64_t rawValue);
// JSON form: the integer raw value. Reading throws model::JsonDecodingException: typeMismatch for a value that
// is not a number, dataCorrupted for a number that is not one of the raw values.
[[nodiscard]] QJsonValue toJson(KeyframeRotationStyle style);
[[nodiscard]] KeyframeRotationStyle keyframeRotationStyleFromJson(const QJsonValue& json);
// Feeds the raw value.
void hash(platform::hashing::Hasher& hasher, KeyframeRotationStyle style);

} // namespace rendering_model
