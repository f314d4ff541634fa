#include <Model/ComposableElementType.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

constexpr auto composableElementTypeCases = enum_cases::caseTable<ComposableElementType>("ComposableElementType",
    {
        PLUMO_ENUM_CASE(ComposableElementType, cameraElement),
        PLUMO_ENUM_CASE(ComposableElementType, composition),
        PLUMO_ENUM_CASE(ComposableElementType, drawingSequence),
        PLUMO_ENUM_CASE(ComposableElementType, imageElement),
        PLUMO_ENUM_CASE(ComposableElementType, videoElement),
        PLUMO_ENUM_CASE(ComposableElementType, textElement),
        PLUMO_ENUM_CASE(ComposableElementType, pdfElement),
    });
static_assert(composableElementTypeCases.isInDeclaredOrder()
    && enum_cases::listsInOrder(composableElementTypeCases, allComposableElementTypes));

} // namespace

PLUMO_DEFINE_NAME_RAW_VALUE(ComposableElementType, composableElementType, composableElementTypeCases)
PLUMO_DEFINE_POSITION(ComposableElementType, composableElementType, composableElementTypeCases)

void hash(platform::hashing::Hasher& hasher, ComposableElementType value)
{
    hasher.combine(rawValue(value).toStdString());
}

} // namespace model
