#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace rendering_model {

// Why a dictionary of a motion model, keyframe or node could not be read. Each reader throws the first failure
// of its reading order; the cases are listed in their declared order.
enum class KeyframeRenderingModelDictionaryError { incorrectType, nilKeyframes };
enum class KeyframeDictionaryError {
    illegalRotationStyle,
    nilAnchor,
    nilExtraRotations,
    nilOpacity,
    nilRate,
    nilRotation,
    nilRotationStyle,
    nilScale,
    nilTick,
};
enum class SegmentedRenderingModelDictionaryError { incorrectType, nilAnchor, nilDuration, nilMirrored, nilNodes };
enum class SegmentedRenderingModelNodeDictionaryError { nilLocation, nilOpacity, nilRotation, nilScale, nilTick };
// The same cases as the node dictionary error, for callers that check nodes themselves; no reader throws it.
enum class SegmentedRenderingModelNodeError { nilLocation, nilOpacity, nilRotation, nilScale, nilTick };

[[nodiscard]] std::string describe(KeyframeRenderingModelDictionaryError error);
[[nodiscard]] std::string describe(KeyframeDictionaryError error);
[[nodiscard]] std::string describe(SegmentedRenderingModelDictionaryError error);
[[nodiscard]] std::string describe(SegmentedRenderingModelNodeDictionaryError error);
[[nodiscard]] std::string describe(SegmentedRenderingModelNodeError error);

// Carries one error case of a dictionary reader.
template <typename Error> using MotionDictionaryException = platform::errors::CodedException<Error>;

using KeyframeRenderingModelDictionaryException = MotionDictionaryException<KeyframeRenderingModelDictionaryError>;
using KeyframeDictionaryException = MotionDictionaryException<KeyframeDictionaryError>;
using SegmentedRenderingModelDictionaryException = MotionDictionaryException<SegmentedRenderingModelDictionaryError>;
using SegmentedRenderingModelNodeDictionaryException
    = MotionDictionaryException<SegmentedRenderingModelNodeDictionaryError>;

} // namespace rendering_model
