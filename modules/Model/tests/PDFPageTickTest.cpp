#include <Model/JsonDecoding.hpp>
#include <Model/PDFPageTick.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;

TEST(PDFPageTick, EqualityAndHashing)
{
    EXPECT_EQ((PDFPageTick { 0, 0 }), (PDFPageTick { 0, 0 }));
    EXPECT_NE((PDFPageTick { 0, 0 }), (PDFPageTick { 0, 1 }));
    EXPECT_NE(hashOf(PDFPageTick { 0, 0 }), hashOf(PDFPageTick { 0, 1 }));
    // The fields are fed in order, so swapping them changes the hash.
    EXPECT_NE(hashOf(PDFPageTick { 1, 2 }), hashOf(PDFPageTick { 2, 1 }));
}

TEST(PDFPageTick, Json)
{
    const PDFPageTick tick { 120, 3 };
    EXPECT_EQ(tick.toJson(), QJsonDocument::fromJson(R"({"tick": 120, "pageIndex": 3})").object());
    EXPECT_EQ(PDFPageTick::fromJson(tick.toJson()), tick);
    EXPECT_THROW(
        (void)PDFPageTick::fromJson(QJsonDocument::fromJson(R"({"tick": 120})").object()), JsonDecodingException);
    EXPECT_THROW((void)PDFPageTick::fromJson(QJsonDocument::fromJson(R"({"tick": "1", "pageIndex": 0})").object()),
        JsonDecodingException);
}

} // namespace
} // namespace model
