#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace composer_view {

enum class PropLibraryV2DeserializerError {
    canvasClipWithGUIDNotFound,
    // Never raised.
    downcastFailed,
    // A layer duration that is not a finite number above 0, or a keyframe tick it makes that is not a finite
    // 64-bit integer.
    illegalComposedElementDuration,
    // A layer start that is not finite or whose tick leaves the 64-bit range.
    illegalComposedElementStartTime,
    illegalElementType,
    illegalKeyframeRotationStyle,
    illegalPathType,
    illegalTag,
    nilGUID,
    // A path that is not one subpath, or whose element types ask for points it does not hold.
    nilPath,
    // A field, GUID, string or byte run that the stream (or the window of an embedded element) cannot supply.
    nilPointer,
    // A point, rectangle, matrix, opacity or rate that is not finite, or 0 frames per second.
    illegalValue,
    // Elements nested deeper than 32, or more than 100,000 layers, drawings and keyframes counting every copy.
    limitExceeded,
};

[[nodiscard]] std::string describe(PropLibraryV2DeserializerError error);

using PropLibraryV2DeserializerException = platform::errors::CodedException<PropLibraryV2DeserializerError>;

} // namespace composer_view
