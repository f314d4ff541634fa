#include <Graphics/KernelErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace graphics {

namespace {

constexpr auto segmentErrorCases = platform::errors::caseTable<SegmentError>("SegmentError",
    {
        PLUMO_ENUM_CASE(SegmentError, unexpectedCondition),
    });
static_assert(segmentErrorCases.isInDeclaredOrder());

constexpr auto chainErrorCases = platform::errors::caseTable<ChainError>("ChainError",
    {
        PLUMO_ENUM_CASE(ChainError, elementsBadFromChain),
        PLUMO_ENUM_CASE(ChainError, elementsBadToChain),
        PLUMO_ENUM_CASE(ChainError, isOrderedBeforeBadParams),
        PLUMO_ENUM_CASE(ChainError, isOrderedBeforeFailed),
    });
static_assert(chainErrorCases.isInDeclaredOrder());

constexpr auto intersectionErrorCases = platform::errors::caseTable<IntersectionError>("IntersectionError",
    {
        PLUMO_ENUM_CASE(IntersectionError, unexpectedCondition),
    });
static_assert(intersectionErrorCases.isInDeclaredOrder());

constexpr auto loopLeafErrorCases = platform::errors::caseTable<LoopLeafError>("LoopLeafError",
    {
        PLUMO_ENUM_CASE(LoopLeafError, unexpectedCondition),
    });
static_assert(loopLeafErrorCases.isInDeclaredOrder());

constexpr auto shapeErrorCases = platform::errors::caseTable<ShapeError>("ShapeError",
    {
        PLUMO_ENUM_CASE(ShapeError, unknownType),
        PLUMO_ENUM_CASE(ShapeError, unexpectedCondition),
        PLUMO_ENUM_CASE(ShapeError, emptyPath),
        PLUMO_ENUM_CASE(ShapeError, containingPathNotFound),
    });
static_assert(shapeErrorCases.isInDeclaredOrder());

constexpr auto validationErrorCases = platform::errors::caseTable<ValidationError>("ValidationError",
    {
        PLUMO_ENUM_CASE(ValidationError, singleIntersection),
        PLUMO_ENUM_CASE(ValidationError, prevNotSegment),
        PLUMO_ENUM_CASE(ValidationError, prevPointDifferent),
        PLUMO_ENUM_CASE(ValidationError, prevWindingMissing),
        PLUMO_ENUM_CASE(ValidationError, prevWindingInvalid),
        PLUMO_ENUM_CASE(ValidationError, nextNotSegment),
        PLUMO_ENUM_CASE(ValidationError, nextPointDifferent),
        PLUMO_ENUM_CASE(ValidationError, nextWindingMissing),
        PLUMO_ENUM_CASE(ValidationError, nextWindingInvalid),
        PLUMO_ENUM_CASE(ValidationError, windingsDoNotAlternate),
        PLUMO_ENUM_CASE(ValidationError, windingsDoNotMatch),
    });
static_assert(validationErrorCases.isInDeclaredOrder());

} // namespace

std::string describe(SegmentError error)
{
    return segmentErrorCases.describe(error);
}

std::string describe(ChainError error)
{
    return chainErrorCases.describe(error);
}

std::string describe(IntersectionError error)
{
    return intersectionErrorCases.describe(error);
}

std::string describe(LoopLeafError error)
{
    return loopLeafErrorCases.describe(error);
}

std::string describe(ShapeError error)
{
    return shapeErrorCases.describe(error);
}

std::string describe(ValidationError error)
{
    return validationErrorCases.describe(error);
}

int rawValue(ChainError error)
{
    return static_cast<int>(chainErrorCases.index(error).value_or(-1));
}

std::optional<ChainError> chainErrorFromRawValue(int raw)
{
    return chainErrorCases.fromIndex(raw);
}

} // namespace graphics
