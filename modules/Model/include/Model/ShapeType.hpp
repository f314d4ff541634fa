#pragma once

#include <Model/EnumCoding.hpp>
#include <Model/EnumHashing.hpp>

#include <cstdint>
#include <optional>

namespace model {

// How a shape's outline is classified by the shape analysis; raw value its position; no JSON form.
enum class ShapeType { unknown, normal, selfintersecting };
PLUMO_DECLARE_INTEGER_RAW_VALUE(ShapeType, shapeType);

} // namespace model
