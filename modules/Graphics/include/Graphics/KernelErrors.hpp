#pragma once

#include <platform/errors/CodedException.hpp>

#include <optional>
#include <string>

namespace graphics {

enum class SegmentError { unexpectedCondition };

enum class ChainError { elementsBadFromChain, elementsBadToChain, isOrderedBeforeBadParams, isOrderedBeforeFailed };

enum class IntersectionError { unexpectedCondition };

enum class LoopLeafError { unexpectedCondition };

enum class ShapeError { unknownType, unexpectedCondition, emptyPath, containingPathNotFound };

// Why the crossings of a chain cannot be assembled into regions.
enum class ValidationError {
    singleIntersection,
    prevNotSegment,
    prevPointDifferent,
    prevWindingMissing,
    prevWindingInvalid,
    nextNotSegment,
    nextPointDifferent,
    nextWindingMissing,
    nextWindingInvalid,
    windingsDoNotAlternate,
    windingsDoNotMatch,
};

[[nodiscard]] std::string describe(SegmentError error);
[[nodiscard]] std::string describe(ChainError error);
[[nodiscard]] std::string describe(IntersectionError error);
[[nodiscard]] std::string describe(LoopLeafError error);
[[nodiscard]] std::string describe(ShapeError error);
[[nodiscard]] std::string describe(ValidationError error);

using SegmentException = platform::errors::CodedException<SegmentError>;
using ChainException = platform::errors::CodedException<ChainError>;
using IntersectionException = platform::errors::CodedException<IntersectionError>;
using LoopLeafException = platform::errors::CodedException<LoopLeafError>;
using ShapeException = platform::errors::CodedException<ShapeError>;
using ValidationException = platform::errors::CodedException<ValidationError>;

// The position of the case, its stored form.
[[nodiscard]] int rawValue(ChainError error);
[[nodiscard]] std::optional<ChainError> chainErrorFromRawValue(int raw);

} // namespace graphics
