#include <Model/JsonDecoding.hpp>
#include <Model/Path.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace model {
namespace {

using platform::hashing::hashOf;
using namespace Qt::StringLiterals;

QJsonObject parsed(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

TEST(Path, PointsWithSignedZerosAreEqual)
{
    EXPECT_EQ((FloatPoint { 0.0f, -0.0f }), (FloatPoint { -0.0f, 0.0f }));
    EXPECT_EQ(hashOf(FloatPoint { 0.0f, -0.0f }), hashOf(FloatPoint { -0.0f, 0.0f }));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_NE((FloatPoint { nan, 0 }), (FloatPoint { nan, 0 }));
}

TEST(Path, NodeHandlesAreToldApart)
{
    const FloatPoint handle { 3, 4 };
    const Node inOnly { { 1, 2 }, handle, std::nullopt };
    const Node outOnly { { 1, 2 }, std::nullopt, handle };
    EXPECT_NE(inOnly, outOnly);
    EXPECT_NE(hashOf(inOnly), hashOf(outOnly));
    EXPECT_EQ(inOnly, (Node { { 1, 2 }, FloatPoint { 3, 4 }, std::nullopt }));
    EXPECT_EQ(hashOf(inOnly), hashOf(Node { { 1, 2 }, FloatPoint { 3, 4 }, std::nullopt }));
}

TEST(Path, ClosedAndOpenPathsDiffer)
{
    const std::vector<Node> nodes { { { 0, 0 }, {}, FloatPoint { 1, 0 } }, { { 2, 2 }, FloatPoint { 2, 1 }, {} } };
    const Path open { nodes, false };
    const Path closed { nodes, true };
    EXPECT_NE(open, closed);
    EXPECT_NE(hashOf(open), hashOf(closed));
    EXPECT_EQ(closed, (Path { nodes, true }));
    EXPECT_EQ(hashOf(closed), hashOf(Path { nodes, true }));
    EXPECT_NE(open, (Path { { nodes[1], nodes[0] }, false }));
}

TEST(Path, NodeJsonLeavesAbsentHandlesOut)
{
    const Node plain { { 1.5f, -2 }, std::nullopt, std::nullopt };
    const QJsonObject json = plain.toJson();
    EXPECT_EQ(json.keys(), QStringList { u"point"_s });
    EXPECT_EQ(json, parsed(R"({"point": {"x": 1.5, "y": -2}})"));

    const Node handles { { 1, 2 }, FloatPoint { 3, 4 }, FloatPoint { 5, 6 } };
    EXPECT_EQ(handles.toJson(),
        parsed(R"({"point": {"x": 1, "y": 2}, "inHandle": {"x": 3, "y": 4}, "outHandle": {"x": 5, "y": 6}})"));
    EXPECT_EQ(Node::fromJson(handles.toJson()), handles);
}

TEST(Path, PointJsonWritesTheShortestDecimal)
{
    const FloatPoint point { 0.1f, -1e-7f };
    const QByteArray text = QJsonDocument(point.toJson()).toJson(QJsonDocument::Compact);
    EXPECT_EQ(text, QByteArray(R"({"x":0.1,"y":-1e-07})"));
    EXPECT_EQ(FloatPoint::fromJson(QJsonDocument::fromJson(text).object()), point);

    const float extremes[] = { std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::min(), 16777217.0f, 3.4028235e38f, 1.0f / 3 };
    for (const float value : extremes) {
        const FloatPoint written { value, value };
        EXPECT_EQ(
            FloatPoint::fromJson(QJsonDocument::fromJson(QJsonDocument(written.toJson()).toJson()).object()), written)
            << value;
    }
}

TEST(Path, NodeJsonReadsNullHandlesAsAbsent)
{
    const Node node = Node::fromJson(parsed(R"({"point": {"x": 1, "y": 2}, "inHandle": null, "extra": 1})"));
    EXPECT_EQ(node, (Node { { 1, 2 }, std::nullopt, std::nullopt }));
}

TEST(Path, PathJsonRoundTrip)
{
    const Path path { { { { 0, 0 }, {}, FloatPoint { 1, 0.25f } }, { { 2, 2 }, FloatPoint { 2, 1 }, {} } }, true };
    const QJsonObject json = path.toJson();
    EXPECT_EQ(json.value(u"isClosed"_s), QJsonValue(true));
    EXPECT_EQ(json.value(u"nodes"_s).toArray().size(), 2);
    EXPECT_EQ(Path::fromJson(json), path);
    // Through text, as documents store it.
    EXPECT_EQ(Path::fromJson(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object()), path);
    EXPECT_EQ(Path::fromJson(parsed(R"({"nodes": [], "isClosed": false})")), Path {});
}

struct BadJson {
    const char* name;
    const char* json;
    JsonDecodingError error;
};

TEST(Path, UnreadableJsonFails)
{
    const std::vector<BadJson> cases {
        { "missing y", R"({"nodes": [{"point": {"x": 1}}], "isClosed": true})", JsonDecodingError::keyNotFound },
        { "text coordinate", R"({"nodes": [{"point": {"x": "1", "y": 2}}], "isClosed": true})",
            JsonDecodingError::typeMismatch },
        { "missing point", R"({"nodes": [{"inHandle": {"x": 1, "y": 2}}], "isClosed": true})",
            JsonDecodingError::keyNotFound },
        { "handle not an object", R"({"nodes": [{"point": {"x": 1, "y": 2}, "outHandle": 3}], "isClosed": true})",
            JsonDecodingError::typeMismatch },
        { "missing isClosed", R"({"nodes": []})", JsonDecodingError::keyNotFound },
        { "isClosed as number", R"({"nodes": [], "isClosed": 1})", JsonDecodingError::typeMismatch },
        { "nodes not an array", R"({"nodes": {}, "isClosed": false})", JsonDecodingError::typeMismatch },
        { "node not an object", R"({"nodes": [1], "isClosed": false})", JsonDecodingError::typeMismatch },
        { "coordinate beyond a float", R"({"nodes": [{"point": {"x": 1e300, "y": 2}}], "isClosed": true})",
            JsonDecodingError::dataCorrupted },
    };
    for (const BadJson& c : cases) {
        try {
            (void)Path::fromJson(parsed(c.json));
            ADD_FAILURE() << c.name << ": decoded";
        } catch (const JsonDecodingException& error) {
            EXPECT_EQ(error.code(), c.error) << c.name;
        }
    }
}

} // namespace
} // namespace model
