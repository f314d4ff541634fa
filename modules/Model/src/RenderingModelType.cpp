#include <Model/RenderingModelType.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

constexpr auto renderingModelTypeCases = enum_cases::caseTable<RenderingModelType>("RenderingModelType",
    {
        PLUMO_ENUM_CASE(RenderingModelType, segmented),
        PLUMO_ENUM_CASE(RenderingModelType, keyframe),
    });
static_assert(renderingModelTypeCases.isInDeclaredOrder()
    && enum_cases::listsInOrder(renderingModelTypeCases, allRenderingModelTypes));

} // namespace

PLUMO_DEFINE_NAME_RAW_VALUE(RenderingModelType, renderingModelType, renderingModelTypeCases)
PLUMO_DEFINE_POSITION(RenderingModelType, renderingModelType, renderingModelTypeCases)

void hash(platform::hashing::Hasher& hasher, RenderingModelType value)
{
    hasher.combine(rawValue(value).toStdString());
}

} // namespace model
