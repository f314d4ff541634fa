#include <Graphics/KernelErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace graphics {

PLUMO_DESCRIBED_CASES(SegmentError, unexpectedCondition)

PLUMO_DESCRIBED_CASES(
    ChainError, elementsBadFromChain, elementsBadToChain, isOrderedBeforeBadParams, isOrderedBeforeFailed)

PLUMO_DESCRIBED_CASES(IntersectionError, unexpectedCondition)

PLUMO_DESCRIBED_CASES(LoopLeafError, unexpectedCondition)

PLUMO_DESCRIBED_CASES(ShapeError, unknownType, unexpectedCondition, emptyPath, containingPathNotFound)

PLUMO_DESCRIBED_CASES(ValidationError, singleIntersection, prevNotSegment, prevPointDifferent, prevWindingMissing,
    prevWindingInvalid, nextNotSegment, nextPointDifferent, nextWindingMissing, nextWindingInvalid,
    windingsDoNotAlternate, windingsDoNotMatch)

int rawValue(ChainError error)
{
    return static_cast<int>(ChainErrorCases.index(error).value_or(-1));
}

std::optional<ChainError> chainErrorFromRawValue(int raw)
{
    return ChainErrorCases.fromIndex(raw);
}

} // namespace graphics
