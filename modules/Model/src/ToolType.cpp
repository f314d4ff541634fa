#include <Model/ToolType.hpp>

#include "EnumCases.hpp"

namespace model {

namespace {

constexpr auto drawingToolTypeCases
    = enum_cases::caseTable<DrawingToolType, enum_cases::TextRawValue>("DrawingToolType",
        {
            PLUMO_ENUM_CASE(DrawingToolType, transform, { u"tr" }),
            PLUMO_ENUM_CASE(DrawingToolType, modify, { u"mo" }),
            PLUMO_ENUM_CASE(DrawingToolType, brush, { u"br" }),
            PLUMO_ENUM_CASE(DrawingToolType, fill, { u"fi" }),
            PLUMO_ENUM_CASE(DrawingToolType, rectangle, { u"re" }),
            PLUMO_ENUM_CASE(DrawingToolType, ellipse, { u"el" }),
            PLUMO_ENUM_CASE(DrawingToolType, polygon, { u"po" }),
            PLUMO_ENUM_CASE(DrawingToolType, flower, { u"fl" }),
            PLUMO_ENUM_CASE(DrawingToolType, eraser, { u"er" }),
            PLUMO_ENUM_CASE(DrawingToolType, picker, { u"pi" }),
        });
static_assert(drawingToolTypeCases.isInDeclaredOrder());

constexpr auto maskToolTypeCases = enum_cases::caseTable<MaskToolType, enum_cases::IntegerRawValue>("MaskToolType",
    {
        PLUMO_ENUM_CASE(MaskToolType, wand, { 0 }),
        PLUMO_ENUM_CASE(MaskToolType, erase, { 1 }),
        PLUMO_ENUM_CASE(MaskToolType, rectangle, { 2 }),
        PLUMO_ENUM_CASE(MaskToolType, ellipse, { 3 }),
        PLUMO_ENUM_CASE(MaskToolType, paint, { 4 }),
    });
static_assert(maskToolTypeCases.isInDeclaredOrder());

} // namespace

PLUMO_DEFINE_TEXT_RAW_VALUE(DrawingToolType, drawingToolType, drawingToolTypeCases)
PLUMO_DEFINE_TEXT_JSON(DrawingToolType, drawingToolType)

bool isAdvancedTool(DrawingToolType value)
{
    return value == DrawingToolType::transform || value == DrawingToolType::modify;
}

PLUMO_DEFINE_INTEGER_RAW_VALUE(MaskToolType, maskToolType, maskToolTypeCases)
PLUMO_DEFINE_INTEGER_JSON(MaskToolType, maskToolType)

} // namespace model
