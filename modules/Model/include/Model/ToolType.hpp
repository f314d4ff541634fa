#pragma once

#include <Model/EnumCoding.hpp>
#include <Model/EnumHashing.hpp>

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace model {

// The selected tool of the drawing editor; raw value and JSON form a two-letter text ("tr", "mo", ...).
enum class DrawingToolType { transform, modify, brush, fill, rectangle, ellipse, polygon, flower, eraser, picker };
PLUMO_DECLARE_TEXT_RAW_VALUE(DrawingToolType, drawingToolType);
PLUMO_DECLARE_JSON(DrawingToolType, drawingToolType);
// transform and modify: replaced by brush where advanced drawing tools are switched off.
[[nodiscard]] bool isAdvancedTool(DrawingToolType value);

// The selected mask tool; raw value and JSON form its position.
enum class MaskToolType { wand, erase, rectangle, ellipse, paint };
PLUMO_DECLARE_INTEGER_RAW_VALUE(MaskToolType, maskToolType);
// Reading a number outside 0...4 is dataCorrupted.
PLUMO_DECLARE_JSON(MaskToolType, maskToolType);

} // namespace model
