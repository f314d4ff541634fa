#include <Model/ShapeType.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {
constexpr std::array shapeTypes { ShapeType::unknown, ShapeType::normal, ShapeType::selfintersecting };
}

std::int64_t rawValue(ShapeType value)
{
    return static_cast<std::int64_t>(value);
}

std::optional<ShapeType> shapeTypeFromRawValue(std::int64_t raw)
{
    return enum_cases::caseAt(shapeTypes, raw);
}

} // namespace model
