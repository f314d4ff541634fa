#include <RenderingModel/MotionDictionaryErrors.hpp>

#include <platform/errors/CaseTable.hpp>

namespace rendering_model {
namespace {

constexpr auto keyframeRenderingModelDictionaryErrorCases
    = platform::errors::caseTable<KeyframeRenderingModelDictionaryError>("KeyframeRenderingModelDictionaryError",
        {
            PLUMO_ENUM_CASE(KeyframeRenderingModelDictionaryError, incorrectType),
            PLUMO_ENUM_CASE(KeyframeRenderingModelDictionaryError, nilKeyframes),
        });
static_assert(keyframeRenderingModelDictionaryErrorCases.isInDeclaredOrder());

constexpr auto keyframeDictionaryErrorCases
    = platform::errors::caseTable<KeyframeDictionaryError>("KeyframeDictionaryError",
        {
            PLUMO_ENUM_CASE(KeyframeDictionaryError, illegalRotationStyle),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilAnchor),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilExtraRotations),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilOpacity),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilRate),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilRotation),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilRotationStyle),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilScale),
            PLUMO_ENUM_CASE(KeyframeDictionaryError, nilTick),
        });
static_assert(keyframeDictionaryErrorCases.isInDeclaredOrder());

constexpr auto segmentedRenderingModelDictionaryErrorCases
    = platform::errors::caseTable<SegmentedRenderingModelDictionaryError>("SegmentedRenderingModelDictionaryError",
        {
            PLUMO_ENUM_CASE(SegmentedRenderingModelDictionaryError, incorrectType),
            PLUMO_ENUM_CASE(SegmentedRenderingModelDictionaryError, nilAnchor),
            PLUMO_ENUM_CASE(SegmentedRenderingModelDictionaryError, nilDuration),
            PLUMO_ENUM_CASE(SegmentedRenderingModelDictionaryError, nilMirrored),
            PLUMO_ENUM_CASE(SegmentedRenderingModelDictionaryError, nilNodes),
        });
static_assert(segmentedRenderingModelDictionaryErrorCases.isInDeclaredOrder());

constexpr auto segmentedRenderingModelNodeDictionaryErrorCases
    = platform::errors::caseTable<SegmentedRenderingModelNodeDictionaryError>(
        "SegmentedRenderingModelNodeDictionaryError",
        {
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeDictionaryError, nilLocation),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeDictionaryError, nilOpacity),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeDictionaryError, nilRotation),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeDictionaryError, nilScale),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeDictionaryError, nilTick),
        });
static_assert(segmentedRenderingModelNodeDictionaryErrorCases.isInDeclaredOrder());

constexpr auto segmentedRenderingModelNodeErrorCases
    = platform::errors::caseTable<SegmentedRenderingModelNodeError>("SegmentedRenderingModelNodeError",
        {
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeError, nilLocation),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeError, nilOpacity),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeError, nilRotation),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeError, nilScale),
            PLUMO_ENUM_CASE(SegmentedRenderingModelNodeError, nilTick),
        });
static_assert(segmentedRenderingModelNodeErrorCases.isInDeclaredOrder());

} // namespace

std::string describe(KeyframeRenderingModelDictionaryError error)
{
    return keyframeRenderingModelDictionaryErrorCases.describe(error);
}

std::string describe(KeyframeDictionaryError error)
{
    return keyframeDictionaryErrorCases.describe(error);
}

std::string describe(SegmentedRenderingModelDictionaryError error)
{
    return segmentedRenderingModelDictionaryErrorCases.describe(error);
}

std::string describe(SegmentedRenderingModelNodeDictionaryError error)
{
    return segmentedRenderingModelNodeDictionaryErrorCases.describe(error);
}

std::string describe(SegmentedRenderingModelNodeError error)
{
    return segmentedRenderingModelNodeErrorCases.describe(error);
}

} // namespace rendering_model
