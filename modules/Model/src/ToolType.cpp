#include <Model/ToolType.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

using namespace Qt::StringLiterals;

// DrawingToolType has no public list of all cases; this one serves the lookups.
constexpr std::array drawingToolTypes { DrawingToolType::transform, DrawingToolType::modify, DrawingToolType::brush,
    DrawingToolType::fill, DrawingToolType::rectangle, DrawingToolType::ellipse, DrawingToolType::polygon,
    DrawingToolType::flower, DrawingToolType::eraser, DrawingToolType::picker };

constexpr std::array maskToolTypes { MaskToolType::wand, MaskToolType::erase, MaskToolType::rectangle,
    MaskToolType::ellipse, MaskToolType::paint };

} // namespace

QString rawValue(DrawingToolType value)
{
    static const std::array<QString, 10> raw { u"tr"_s, u"mo"_s, u"br"_s, u"fi"_s, u"re"_s, u"el"_s, u"po"_s, u"fl"_s,
        u"er"_s, u"pi"_s };
    return raw[static_cast<std::size_t>(value)];
}

std::optional<DrawingToolType> drawingToolTypeFromRawValue(QStringView raw)
{
    return enum_cases::caseWithRawValue(drawingToolTypes, raw, [](DrawingToolType value) { return rawValue(value); });
}

QJsonValue toJson(DrawingToolType value)
{
    return rawValue(value);
}

DrawingToolType drawingToolTypeFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonText<DrawingToolType>(json, drawingToolTypeFromRawValue);
}

bool isAdvancedTool(DrawingToolType value)
{
    return value == DrawingToolType::transform || value == DrawingToolType::modify;
}

std::int64_t rawValue(MaskToolType value)
{
    return static_cast<std::int64_t>(value);
}

std::optional<MaskToolType> maskToolTypeFromRawValue(std::int64_t raw)
{
    return enum_cases::caseAt(maskToolTypes, raw);
}

QJsonValue toJson(MaskToolType value)
{
    return static_cast<qint64>(rawValue(value));
}

MaskToolType maskToolTypeFromJson(const QJsonValue& json)
{
    return enum_cases::fromJsonInteger<MaskToolType>(json, maskToolTypeFromRawValue);
}

} // namespace model
