#include <Model/DataLocatorCloudIdentifier.hpp>

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;

TEST(DataLocatorCloudIdentifier, JsonFormHoldsBothMembersAndRoundTrips)
{
    for (const DataLocatorCloudIdentifier& locator : { DataLocatorCloudIdentifier { "A~1:2", "B/L0/001" },
             DataLocatorCloudIdentifier { "", "" }, DataLocatorCloudIdentifier { "é \"quoted\"", "\\n" } }) {
        const std::optional<QString> json = locator.jsonString();
        ASSERT_TRUE(json);
        const QJsonObject object = QJsonDocument::fromJson(json->toUtf8()).object();
        EXPECT_EQ(object.size(), 2);
        EXPECT_EQ(object.value("cloudIdentifier").toString(), locator.cloudIdentifier);
        EXPECT_EQ(object.value("localIdentifier").toString(), locator.localIdentifier);
        EXPECT_FALSE(json->contains('\n')) << "compact form";
        EXPECT_EQ(DataLocatorCloudIdentifier::fromJsonString(*json), locator);
    }
}

TEST(DataLocatorCloudIdentifier, ReadingIgnoresOtherMembersAndOrder)
{
    EXPECT_EQ(DataLocatorCloudIdentifier::fromJsonString(R"({"extra":1,"localIdentifier":"L","cloudIdentifier":"C"})"),
        (DataLocatorCloudIdentifier { "C", "L" }));
}

TEST(DataLocatorCloudIdentifier, UnreadableTextsGiveNone)
{
    const QString loneSurrogate = QString(R"({"cloudIdentifier":"C","localIdentifier":"x)") + QChar(0xD800) + "\"}";
    for (const QString& text : { QString(R"({"cloudIdentifier":"C"})"),
             QString(R"({"cloudIdentifier":"C","localIdentifier":3})"), QString("not json"), QString("[]"), QString(""),
             QString(R"({"cloudIdentifier":null,"localIdentifier":"L"})"), loneSurrogate }) {
        EXPECT_EQ(DataLocatorCloudIdentifier::fromJsonString(text), std::nullopt) << text.toStdString();
    }
}

TEST(DataLocatorCloudIdentifier, EqualityAndHashingUseBothStringsInOrder)
{
    const DataLocatorCloudIdentifier a { "C", "L" };
    EXPECT_EQ(a, (DataLocatorCloudIdentifier { "C", "L" }));
    EXPECT_EQ(hashOf(a), hashOf(DataLocatorCloudIdentifier { "C", "L" }));
    EXPECT_NE(a, (DataLocatorCloudIdentifier { "L", "C" }));
    EXPECT_NE(hashOf(a), hashOf(DataLocatorCloudIdentifier { "L", "C" }));
}

} // namespace
} // namespace model
