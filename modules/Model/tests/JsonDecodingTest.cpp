#include <Model/JsonDecoding.hpp>

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <functional>
#include <limits>

namespace model {
namespace {

QJsonObject parse(const char* text)
{
    return QJsonDocument::fromJson(text).object();
}

std::optional<JsonDecodingError> errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const JsonDecodingException& exception) {
        return exception.code();
    }
    return std::nullopt;
}

TEST(JsonDecodingTest, FloatsUpToTheLargestFloatsShortestFormRead)
{
    // The shortest decimal of the largest float lies just above it and must still read back as that float.
    EXPECT_EQ(jsonFloat(parse(R"({"v": 3.4028235e38})"), "v"), std::numeric_limits<float>::max());
    EXPECT_EQ(jsonFloat(parse(R"({"v": -3.4028235e38})"), "v"), -std::numeric_limits<float>::max());
    EXPECT_EQ(errorOf([] { (void)jsonFloat(parse(R"({"v": 3.5e38})"), "v"); }), JsonDecodingError::dataCorrupted);
    EXPECT_EQ(errorOf([] { (void)jsonFloat(parse(R"({"v": "1"})"), "v"); }), JsonDecodingError::typeMismatch);
    EXPECT_EQ(errorOf([] { (void)jsonFloat(parse(R"({"v": null})"), "v"); }), JsonDecodingError::keyNotFound);
}

TEST(JsonDecodingTest, IntegersMustBeWholeAndInRange)
{
    EXPECT_EQ(jsonInt64(parse(R"({"v": 9007199254740993})"), "v"), 9007199254740993LL);
    EXPECT_EQ(jsonInt64(parse(R"({"v": -4})"), "v"), -4);
    EXPECT_EQ(jsonInt64(parse(R"({"v": 9223372036854775807})"), "v"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(jsonInt64(parse(R"({"v": -9223372036854775808})"), "v"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(errorOf([] { (void)jsonInt64(parse(R"({"v": 1.5})"), "v"); }), JsonDecodingError::dataCorrupted);
    EXPECT_EQ(errorOf([] { (void)jsonInt64(parse(R"({"v": 1e19})"), "v"); }), JsonDecodingError::dataCorrupted);
    EXPECT_EQ(errorOf([] { (void)jsonInt64(parse(R"({"v": true})"), "v"); }), JsonDecodingError::typeMismatch);
    EXPECT_EQ(errorOf([] { (void)jsonInt64(parse(R"({})"), "v"); }), JsonDecodingError::keyNotFound);
}

TEST(JsonDecodingTest, OptionalObjects)
{
    EXPECT_FALSE(optionalJsonObject(parse(R"({})"), "o"));
    EXPECT_FALSE(optionalJsonObject(parse(R"({"o": null})"), "o"));
    EXPECT_TRUE(optionalJsonObject(parse(R"({"o": {}})"), "o"));
    EXPECT_EQ(errorOf([] { (void)optionalJsonObject(parse(R"({"o": []})"), "o"); }), JsonDecodingError::typeMismatch);
}

} // namespace
} // namespace model
