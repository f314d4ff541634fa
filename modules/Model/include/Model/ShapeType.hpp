#pragma once

#include <Model/EnumHashing.hpp>

#include <cstdint>
#include <optional>

namespace model {

// How a shape's outline is classified by the shape analysis; raw value its position; no JSON form.
enum class ShapeType { unknown, normal, selfintersecting };
[[nodiscard]] std::int64_t rawValue(ShapeType value);
[[nodiscard]] std::optional<ShapeType> shapeTypeFromRawValue(std::int64_t rawValue);

} // namespace model
