#pragma once

#include <exception>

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

// Carries one error case of a dictionary reader.
template <typename Error> class MotionDictionaryException : public std::exception {
public:
    explicit MotionDictionaryException(Error error)
        : error_(error)
    {
    }

    [[nodiscard]] Error error() const { return error_; }
    [[nodiscard]] const char* what() const noexcept override { return "motion dictionary cannot be read"; }

private:
    Error error_;
};

using KeyframeRenderingModelDictionaryException = MotionDictionaryException<KeyframeRenderingModelDictionaryError>;
using KeyframeDictionaryException = MotionDictionaryException<KeyframeDictionaryError>;
using SegmentedRenderingModelDictionaryException = MotionDictionaryException<SegmentedRenderingModelDictionaryError>;
using SegmentedRenderingModelNodeDictionaryException
    = MotionDictionaryException<SegmentedRenderingModelNodeDictionaryError>;

} // namespace rendering_model
