#include <Model/JsonDecoding.hpp>
#include <Model/ShapeType.hpp>
#include <Model/ToolType.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using namespace Qt::StringLiterals;

TEST(ToolType, DrawingToolRawValues)
{
    const std::array<std::tuple<DrawingToolType, QString, bool>, 10> rows { {
        { DrawingToolType::transform, u"tr"_s, true },
        { DrawingToolType::modify, u"mo"_s, true },
        { DrawingToolType::brush, u"br"_s, false },
        { DrawingToolType::fill, u"fi"_s, false },
        { DrawingToolType::rectangle, u"re"_s, false },
        { DrawingToolType::ellipse, u"el"_s, false },
        { DrawingToolType::polygon, u"po"_s, false },
        { DrawingToolType::flower, u"fl"_s, false },
        { DrawingToolType::eraser, u"er"_s, false },
        { DrawingToolType::picker, u"pi"_s, false },
    } };
    for (const auto& [tool, raw, advanced] : rows) {
        EXPECT_EQ(rawValue(tool), raw);
        EXPECT_EQ(drawingToolTypeFromRawValue(raw), tool);
        EXPECT_EQ(toJson(tool), QJsonValue(raw));
        EXPECT_EQ(drawingToolTypeFromJson(QJsonValue(raw)), tool);
        EXPECT_EQ(isAdvancedTool(tool), advanced) << raw.toStdString();
    }
    for (const QString& unknown : { u"transform"_s, u"TR"_s, u""_s }) {
        EXPECT_EQ(drawingToolTypeFromRawValue(unknown), std::nullopt) << unknown.toStdString();
    }
    EXPECT_THROW((void)drawingToolTypeFromJson(QJsonValue(u"xx"_s)), JsonDecodingException);
}

TEST(ToolType, MaskToolRawValuesArePositions)
{
    const std::array tools { MaskToolType::wand, MaskToolType::erase, MaskToolType::rectangle, MaskToolType::ellipse,
        MaskToolType::paint };
    for (std::size_t position = 0; position < tools.size(); ++position) {
        EXPECT_EQ(rawValue(tools[position]), static_cast<std::int64_t>(position));
        EXPECT_EQ(maskToolTypeFromRawValue(static_cast<std::int64_t>(position)), tools[position]);
        EXPECT_EQ(maskToolTypeFromJson(toJson(tools[position])), tools[position]);
    }
    EXPECT_EQ(toJson(MaskToolType::paint), QJsonValue(4));
    EXPECT_EQ(maskToolTypeFromRawValue(5), std::nullopt);
    EXPECT_EQ(maskToolTypeFromRawValue(-1), std::nullopt);
    EXPECT_THROW((void)maskToolTypeFromJson(QJsonValue(5)), JsonDecodingException);
    EXPECT_THROW((void)maskToolTypeFromJson(QJsonValue(u"4"_s)), JsonDecodingException);
}

TEST(ToolType, ShapeTypeRawValues)
{
    EXPECT_EQ(shapeTypeFromRawValue(0), ShapeType::unknown);
    EXPECT_EQ(shapeTypeFromRawValue(1), ShapeType::normal);
    EXPECT_EQ(shapeTypeFromRawValue(2), ShapeType::selfintersecting);
    EXPECT_EQ(shapeTypeFromRawValue(3), std::nullopt);
    EXPECT_EQ(shapeTypeFromRawValue(-1), std::nullopt);
    EXPECT_EQ(rawValue(ShapeType::selfintersecting), 2);
}

TEST(ToolType, EnumerationsHashByCase)
{
    const auto hashOf = [](auto value) {
        platform::hashing::Hasher hasher;
        hash(hasher, value);
        return hasher.finalize();
    };
    EXPECT_EQ(hashOf(DrawingToolType::fill), hashOf(DrawingToolType::fill));
    EXPECT_NE(hashOf(DrawingToolType::fill), hashOf(DrawingToolType::brush));
    EXPECT_NE(hashOf(std::optional<MaskToolType>()), hashOf(std::optional(MaskToolType::wand)));
}

} // namespace
} // namespace model
