#include "CodableTestSupport.hpp"

namespace codable::testing {
namespace {

const char* const solidJson = R"({"red": 0.25, "green": 0.5, "blue": 0.75, "alpha": 1})";

std::string withSolid(const char* format)
{
    std::string json = format;
    json.replace(json.find("SOLID"), 5, solidJson);
    return json;
}

TEST(ColorCoding, CasesAreTriedSolidGradientClear)
{
    const model::GradientColor gradient { { { rgba(1, 0, 0, 1), 0.5f } }, { 0, 0 }, { 1, 1 } };
    const std::pair<std::string, model::Color> cases[] = {
        { R"({"clear": true})", model::Color::clear() },
        { R"({"clear": false})", model::Color::clear() },
        { R"({"clear": null})", model::Color::clear() },
        { withSolid(R"({"solid": SOLID})"), model::Color::solid(rgba(0.25, 0.5, 0.75, 1)) },
        { withSolid(R"({"solid": SOLID, "gradient": {"broken": 1}})"), model::Color::solid(rgba(0.25, 0.5, 0.75, 1)) },
        { R"({"solid": null, "gradient": {"nodes": [{"color": {"red": 1, "green": 0, "blue": 0, "alpha": 1},
            "location": 0.5}], "point0": [0, 0], "point1": [1, 1]}})",
            model::Color::gradient(gradient) },
        { R"({"solid": null, "gradient": null, "clear": true})", model::Color::clear() },
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        EXPECT_EQ(decode<model::Color>(QByteArray::fromStdString(json)), expected);
    }
}

TEST(ColorCoding, ObjectsWithoutACaseOrWithABrokenOneFail)
{
    const std::pair<const char*, Failure> cases[] = {
        { R"({})", { CodableError::colorDecoderFailed, "" } },
        { R"({"solid": null, "gradient": null})", { CodableError::colorDecoderFailed, "" } },
        { R"({"solid": {"red": 1}, "clear": true})", { JsonCodingError::keyNotFound, "solid.green" } },
        { R"({"gradient": {"nodes": [], "point0": [0, 0]}})", { JsonCodingError::keyNotFound, "gradient.point1" } },
        { R"({"gradient": {"nodes": [{"color": {"red": 1, "green": 0, "blue": 0, "alpha": 1}}],
            "point0": [0, 0], "point1": [1, 1]}})",
            { JsonCodingError::keyNotFound, "gradient.nodes[0].location" } },
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        expectDecodingFailure<model::Color>(json, expected);
    }
}

TEST(ColorCoding, SolidColoursTravelAsTheirRgbComponents)
{
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.25f).toHsv();
    const QColor wide = QColor::fromRgbF(1.25f, -0.125f, 0.5f, 1);
    const std::pair<QColor, common::RGBA> cases[] = {
        { grey, common::rgba(grey) },
        { wide, { 1.25, -0.125, 0.5, 1 } },
        // A colour without components is written as transparent black.
        { QColor(), { 0, 0, 0, 0 } },
    };
    for (const auto& [color, components] : cases) {
        const model::Color read = roundTrip(model::Color::solid(color));
        ASSERT_TRUE(read.solidColor().has_value());
        EXPECT_EQ(common::rgba(*read.solidColor()), components);
        EXPECT_EQ(read.solidColor()->spec(), components.red > 1 ? QColor::ExtendedRgb : QColor::Rgb);
    }
    // Components are written in their shortest form that makes the same colour.
    EXPECT_EQ(encodeObject(model::Color::solid(rgba(0.25, 0.5, 0.2, 1)))[QStringLiteral("solid")].toObject(),
        QJsonDocument::fromJson(R"({"red": 0.25, "green": 0.5, "blue": 0.2, "alpha": 1})").object());
}

TEST(ColorCoding, GradientsComeBackUnchecked)
{
    const model::GradientColor gradients[] = {
        { {}, { 0, 0 }, { 10, 0 } },
        { { { rgba(1, 0, 0, 1), 0.75f }, { rgba(0, 0, 1, 1), 0.25f }, { rgba(0, 1, 0, 1), 1.5f } }, { 3, 4 },
            { 5, 6 } },
    };
    for (const model::GradientColor& gradient : gradients) {
        EXPECT_EQ(roundTrip(gradient), gradient);
        EXPECT_EQ(roundTrip(model::Color::gradient(gradient)), model::Color::gradient(gradient));
    }
}

model::Drawing drawingWith(std::optional<std::vector<model::DrawingElementWrapper>> elements)
{
    return model::Drawing(QUuid::createUuid(), { 1, 2, 3, 4 }, std::move(elements), 7);
}

TEST(DrawingCoding, ElementsAreWrittenOnlyWhenTheUserInfoSaysTrue)
{
    const model::Shape shape { {}, model::Color::clear(), {} };
    const model::Drawing withElements = drawingWith(std::vector<model::DrawingElementWrapper> { shape });
    const model::Drawing withoutElements = drawingWith(std::nullopt);
    const std::pair<UserInfo, bool> cases[] = {
        { {}, false },
        { { { encodeDrawingDataKey, false } }, false },
        { { { encodeDrawingDataKey, QStringLiteral("true") } }, false },
        { { { encodeDrawingDataKey, 1 } }, false },
        { { { QStringLiteral("encodedrawingdata"), true } }, false },
        { { { encodeDrawingDataKey, true } }, true },
    };
    for (const auto& [userInfo, written] : cases) {
        const QJsonObject json = encodeObject(withElements, userInfo);
        EXPECT_EQ(json.contains(QStringLiteral("elements")), written);
        EXPECT_EQ(json.size(), written ? 3 : 2);
        // An absent list is written as [] when elements are asked for.
        const QJsonObject absent = encodeObject(withoutElements, userInfo);
        EXPECT_EQ(absent.value(QStringLiteral("elements")),
            written ? QJsonValue(QJsonArray {}) : QJsonValue(QJsonValue::Undefined));
    }
}

TEST(DrawingCoding, ReadDrawingsHaveVersionZeroAndTellAbsentFromEmptyElements)
{
    const model::Drawing original = drawingWith(std::nullopt);
    const model::Drawing plain = roundTrip(original);
    EXPECT_EQ(plain.id, original.id);
    EXPECT_EQ(plain.bounds, original.bounds);
    EXPECT_EQ(plain.version, 0);
    EXPECT_FALSE(plain.elements.has_value());
    EXPECT_NE(plain.persistentStoreId, original.persistentStoreId);
    EXPECT_TRUE(plain.persistentStoreId->isEmpty());

    const model::Drawing flagged = roundTrip(original, { { encodeDrawingDataKey, true } });
    ASSERT_TRUE(flagged.elements.has_value());
    EXPECT_TRUE(flagged.elements->empty());

    const char* const nullElements
        = R"({"id": "D0000000-0000-4000-8000-000000000001", "bounds": [[0, 0], [1, 1]], "elements": null})";
    EXPECT_FALSE(decode<model::Drawing>(nullElements).elements.has_value());
}

TEST(DrawingCoding, ElementWrapperPrefersTheShape)
{
    const char* const both
        = R"({"shape": {"color": {"clear": true}, "paths": []}, "symbol": {"elements": "not even an array"}})";
    EXPECT_NE(decode<model::DrawingElementWrapper>(both).shape(), nullptr);
    const char* const nullShape = R"({"shape": null, "symbol": {"elements": []}})";
    EXPECT_NE(decode<model::DrawingElementWrapper>(nullShape).symbol(), nullptr);

    const std::pair<const char*, Failure> failures[] = {
        { R"({})", { CodableError::drawingElementWrapperDecoderFailed, "" } },
        { R"({"shape": {"paths": []}, "symbol": {"elements": []}})", { JsonCodingError::keyNotFound, "shape.color" } },
        { R"({"symbol": {}})", { JsonCodingError::keyNotFound, "symbol.elements" } },
        { R"({"shape": {"color": {"clear": true}, "paths": [{"nodes": []}]}})",
            { JsonCodingError::keyNotFound, "shape.paths[0].isClosed" } },
    };
    for (const auto& [json, expected] : failures) {
        SCOPED_TRACE(json);
        expectDecodingFailure<model::DrawingElementWrapper>(json, expected);
    }
}

TEST(DrawingCoding, ShapesLoseOnlyTheirAnalysis)
{
    model::Shape shape { { model::Path { { model::Node { { 1, 2 }, { { 0.5f, 1 } }, {} } }, true } },
        model::Color::solid(rgba(1, 0, 0, 1)), std::make_shared<int>(42) };
    const model::Shape read = roundTrip(shape);
    EXPECT_EQ(read, shape);
    EXPECT_FALSE(read.shapeInfo.has_value());

    const model::Symbol nested { { model::DrawingElementWrapper(shape),
        model::DrawingElementWrapper(model::Symbol { { model::DrawingElementWrapper(model::Symbol {}) } }) } };
    EXPECT_EQ(roundTrip(nested), nested);
    EXPECT_TRUE(decode<model::Symbol>(R"({"elements": []})").elements.empty());
}

} // namespace
} // namespace codable::testing
