#pragma once

#include <Model/EnumHashing.hpp>

#include <QJsonValue>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace model {

// The selected tool of the drawing editor; raw value and JSON form a two-letter text ("tr", "mo", ...).
enum class DrawingToolType { transform, modify, brush, fill, rectangle, ellipse, polygon, flower, eraser, picker };
[[nodiscard]] QString rawValue(DrawingToolType value);
[[nodiscard]] std::optional<DrawingToolType> drawingToolTypeFromRawValue(QStringView rawValue);
[[nodiscard]] QJsonValue toJson(DrawingToolType value);
// Throws JsonDecodingException (dataCorrupted) for a text that names no tool.
[[nodiscard]] DrawingToolType drawingToolTypeFromJson(const QJsonValue& json);
// transform and modify: replaced by brush where advanced drawing tools are switched off.
[[nodiscard]] bool isAdvancedTool(DrawingToolType value);

// The selected mask tool; raw value and JSON form its position.
enum class MaskToolType { wand, erase, rectangle, ellipse, paint };
[[nodiscard]] std::int64_t rawValue(MaskToolType value);
[[nodiscard]] std::optional<MaskToolType> maskToolTypeFromRawValue(std::int64_t rawValue);
[[nodiscard]] QJsonValue toJson(MaskToolType value);
// Throws JsonDecodingException (dataCorrupted) for a number outside 0...4, typeMismatch for a non-integer.
[[nodiscard]] MaskToolType maskToolTypeFromJson(const QJsonValue& json);

} // namespace model
