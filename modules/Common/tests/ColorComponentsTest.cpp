#include <Common/ColorComponents.hpp>

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using common::ColorJsonError;
using common::ColorJsonException;
using common::HSLA;
using common::RGBA;
using platform::hashing::hashOf;

QJsonObject parse(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(ColorComponents, JsonFormHasTheFourNamedKeys)
{
    const RGBA rgba { 0.25, 0.5, 0.75, 1 };
    EXPECT_EQ(rgba.toJson(), parse(R"({"red":0.25,"green":0.5,"blue":0.75,"alpha":1})"));
    EXPECT_EQ(RGBA::fromJson(rgba.toJson()), rgba);
    const HSLA hsla { 0.1, 0.2, 0.3, 0.4 };
    EXPECT_EQ(hsla.toJson(), parse(R"({"hue":0.1,"saturation":0.2,"lightness":0.3,"alpha":0.4})"));
    EXPECT_EQ(HSLA::fromJson(hsla.toJson()), hsla);
}

TEST(ColorComponents, ReadingIgnoresOtherKeys)
{
    EXPECT_EQ(RGBA::fromJson(parse(R"({"red":1,"green":0,"blue":0,"alpha":1,"name":"red"})")), (RGBA { 1, 0, 0, 1 }));
}

struct BadJson {
    const char* json;
    ColorJsonError error;
    const char* key;
};

class BadColorJson : public ::testing::TestWithParam<BadJson> { };

TEST_P(BadColorJson, FailsNamingTheKey)
{
    try {
        RGBA::fromJson(parse(GetParam().json));
        FAIL() << "read";
    } catch (const ColorJsonException& error) {
        EXPECT_EQ(error.code(), GetParam().error);
        EXPECT_EQ(QString::fromStdString(error.detail()), QString::fromLatin1(GetParam().key));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadColorJson,
    ::testing::Values(BadJson { R"({"red":1,"green":0,"blue":0})", ColorJsonError::keyNotFound, "alpha" },
        BadJson { R"({"red":"1","green":0,"blue":0,"alpha":1})", ColorJsonError::typeMismatch, "red" },
        BadJson { R"({"Red":1,"green":0,"blue":0,"alpha":1})", ColorJsonError::keyNotFound, "red" }));

TEST(ColorComponents, EqualityAndHashingFollowTheFloatingPointValues)
{
    EXPECT_EQ(hashOf(RGBA { -0.0, 0, 0, 1 }), hashOf(RGBA { 0, 0, 0, 1 }));
    EXPECT_EQ((RGBA { -0.0, 0, 0, 1 }), (RGBA { 0, 0, 0, 1 }));
    EXPECT_NE(hashOf(HSLA { 0.1, 0.2, 0.3, 1 }), hashOf(HSLA { 0.2, 0.1, 0.3, 1 }));
    const RGBA withNaN { std::nan(""), 0, 0, 1 };
    EXPECT_FALSE(withNaN == withNaN);
}

} // namespace
