#include <Model/ShapeType.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

constexpr auto shapeTypeCases = enum_cases::caseTable<ShapeType, enum_cases::IntegerRawValue>("ShapeType",
    {
        PLUMO_ENUM_CASE(ShapeType, unknown, { 0 }),
        PLUMO_ENUM_CASE(ShapeType, normal, { 1 }),
        PLUMO_ENUM_CASE(ShapeType, selfintersecting, { 2 }),
    });
static_assert(shapeTypeCases.isInDeclaredOrder());

} // namespace

PLUMO_DEFINE_INTEGER_RAW_VALUE(ShapeType, shapeType, shapeTypeCases)

} // namespace model
