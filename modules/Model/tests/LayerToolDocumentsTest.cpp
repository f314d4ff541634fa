#include <Model/JsonDecoding.hpp>
#include <Model/LayerToolDocuments.hpp>

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <cmath>
#include <functional>
#include <limits>

namespace model {
namespace {

using platform::hashing::hashOf;

MaskDocument sampleMask()
{
    return { .ellipseOpacity = 0.5f,
        .eraseInset = true,
        .eraseOpacity = 0.75f,
        .eraseSize = 20,
        .paintInset = false,
        .paintOpacity = 1,
        .paintSize = 40,
        .rectangleOpacity = 0.25f,
        .selectedTool = MaskToolType::paint,
        .wandSensitivity = 0.3f };
}

TEST(MaskDocumentTest, EveryFieldTakesPartInEquality)
{
    const std::vector<std::function<void(MaskDocument&)>> changes {
        [](MaskDocument& d) { d.ellipseOpacity = 0.6f; },
        [](MaskDocument& d) { d.eraseInset = false; },
        [](MaskDocument& d) { d.eraseOpacity = 0.1f; },
        [](MaskDocument& d) { d.eraseSize = 21; },
        [](MaskDocument& d) { d.paintInset = true; },
        [](MaskDocument& d) { d.paintOpacity = 0.9f; },
        [](MaskDocument& d) { d.paintSize = 41; },
        [](MaskDocument& d) { d.rectangleOpacity = 0.2f; },
        [](MaskDocument& d) { d.selectedTool = MaskToolType::wand; },
        [](MaskDocument& d) { d.wandSensitivity = 0.31f; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        MaskDocument changed = sampleMask();
        changes[i](changed);
        EXPECT_NE(changed, sampleMask()) << "change " << i;
        EXPECT_NE(hashOf(changed), hashOf(sampleMask())) << "change " << i;
    }
}

TEST(MaskDocumentTest, SignedZerosAreEqualAndHashAlikeWhileNaNEqualsNothing)
{
    MaskDocument positive = sampleMask();
    positive.rectangleOpacity = 0.0f;
    MaskDocument negative = sampleMask();
    negative.rectangleOpacity = -0.0f;
    EXPECT_EQ(positive, negative);
    EXPECT_EQ(hashOf(positive), hashOf(negative));

    MaskDocument withNaN = sampleMask();
    withNaN.paintSize = std::numeric_limits<float>::quiet_NaN();
    const MaskDocument copy = withNaN;
    EXPECT_NE(withNaN, copy);
}

TEST(ToolDocumentTest, AbsentSubDocumentDiffersFromPresentOne)
{
    const ToolDocument empty;
    const ToolDocument withCrop { CropDocument { false }, std::nullopt };
    EXPECT_NE(empty, withCrop);
    EXPECT_NE(hashOf(empty), hashOf(withCrop));
    EXPECT_EQ(withCrop, (ToolDocument { CropDocument { false }, std::nullopt }));
    EXPECT_NE(withCrop, (ToolDocument { CropDocument { true }, std::nullopt }));
}

TEST(ToolDocumentTest, EmptyDocumentIsAnEmptyObject)
{
    EXPECT_TRUE(ToolDocument {}.toJson().isEmpty());
    EXPECT_EQ(ToolDocument::fromJson(QJsonObject {}), ToolDocument {});
    const auto withNulls = QJsonDocument::fromJson(R"({"cropDocument": null, "maskDocument": null})").object();
    EXPECT_EQ(ToolDocument::fromJson(withNulls), ToolDocument {});
}

TEST(ToolDocumentTest, JsonRoundTripUsesFieldNamesAndToolRawValue)
{
    const ToolDocument document { CropDocument { true }, sampleMask() };
    const QJsonObject json = document.toJson();
    EXPECT_EQ(json.value("cropDocument").toObject().value("isConstrained"), QJsonValue(true));
    const QJsonObject mask = json.value("maskDocument").toObject();
    EXPECT_EQ(mask.keys().size(), 10);
    EXPECT_EQ(mask.value("selectedTool"), QJsonValue(4));
    EXPECT_EQ(mask.value("paintSize"), QJsonValue(40.0));
    // Floats are written as their shortest decimal, 0.3 rather than 0.30000001192092896.
    EXPECT_EQ(mask.value("wandSensitivity"), QJsonValue(0.3));
    // Every key by its name and value, so that a renamed or swapped field shows.
    const std::pair<const char*, QJsonValue> expectedKeys[] = {
        { "ellipseOpacity", 0.5 },
        { "eraseInset", true },
        { "eraseOpacity", 0.75 },
        { "eraseSize", 20.0 },
        { "paintInset", false },
        { "paintOpacity", 1.0 },
        { "paintSize", 40.0 },
        { "rectangleOpacity", 0.25 },
        { "selectedTool", 4 },
        { "wandSensitivity", 0.3 },
    };
    for (const auto& [key, value] : expectedKeys) {
        EXPECT_EQ(mask.value(QString::fromLatin1(key)), value) << key;
    }
    EXPECT_EQ(ToolDocument::fromJson(json), document);

    // Through text as well, with an unknown key that the reader ignores.
    QJsonObject extended = json;
    extended.insert("unknown", 1);
    const auto text = QJsonDocument(extended).toJson();
    EXPECT_EQ(ToolDocument::fromJson(QJsonDocument::fromJson(text).object()), document);
}

struct BadMaskCase {
    const char* name;
    std::function<void(QJsonObject&)> damage;
    JsonDecodingError error;
};

TEST(ToolDocumentTest, BrokenMaskDocumentFailsTheWholeDocument)
{
    const std::vector<BadMaskCase> cases {
        { "missing wandSensitivity", [](QJsonObject& m) { m.remove("wandSensitivity"); },
            JsonDecodingError::keyNotFound },
        { "text opacity", [](QJsonObject& m) { m.insert("paintOpacity", "1"); }, JsonDecodingError::typeMismatch },
        { "number inset", [](QJsonObject& m) { m.insert("eraseInset", 1); }, JsonDecodingError::typeMismatch },
        { "too large for a float", [](QJsonObject& m) { m.insert("eraseSize", 1e300); },
            JsonDecodingError::dataCorrupted },
        { "unknown tool", [](QJsonObject& m) { m.insert("selectedTool", 5); }, JsonDecodingError::dataCorrupted },
        { "negative tool", [](QJsonObject& m) { m.insert("selectedTool", -1); }, JsonDecodingError::dataCorrupted },
        { "fractional tool", [](QJsonObject& m) { m.insert("selectedTool", 1.5); }, JsonDecodingError::dataCorrupted },
    };
    for (const auto& testCase : cases) {
        QJsonObject mask = sampleMask().toJson();
        testCase.damage(mask);
        const QJsonObject json { { "cropDocument", CropDocument { true }.toJson() }, { "maskDocument", mask } };
        try {
            (void)ToolDocument::fromJson(json);
            ADD_FAILURE() << testCase.name << " was read";
        } catch (const JsonDecodingException& exception) {
            EXPECT_EQ(exception.code(), testCase.error) << testCase.name;
        }
    }
}

TEST(ToolDocumentTest, SubDocumentOfWrongTypeFails)
{
    EXPECT_THROW((void)ToolDocument::fromJson({ { "cropDocument", true } }), JsonDecodingException);
    EXPECT_THROW((void)ToolDocument::fromJson({ { "cropDocument", QJsonObject {} } }), JsonDecodingException);
}

} // namespace
} // namespace model
