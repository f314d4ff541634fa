#include "CodableTestSupport.hpp"

namespace codable::testing {
namespace {

namespace rm = rendering_model;

const char* keyframeWithStyle(const char* style)
{
    static std::string json;
    json = std::string(R"({"anchor": [0, 0], "extra": 0, "opacity": 1, "rate": 1, "rotation": 0, "scale": [1, 1],
        "tick": 0, "style": )")
        + style + "}";
    return json.c_str();
}

TEST(MotionCoding, RotationStyleReadsOnlyItsFourRawValues)
{
    const std::pair<const char*, rm::KeyframeRotationStyle> valid[] = {
        { "0", rm::KeyframeRotationStyle::defaultStyle },
        { "1", rm::KeyframeRotationStyle::clockwise },
        { "2", rm::KeyframeRotationStyle::counterclockwise },
        { "3", rm::KeyframeRotationStyle::alongPath },
    };
    for (const auto& [style, expected] : valid) {
        EXPECT_EQ(decode<rm::KeyframePointer>(keyframeWithStyle(style))->rotationStyle(), expected) << style;
    }
    const std::pair<const char*, JsonCodingError> invalid[] = {
        { "4", JsonCodingError::dataCorrupted },
        { "-1", JsonCodingError::dataCorrupted },
        { "1.5", JsonCodingError::dataCorrupted },
        { "\"alongPath\"", JsonCodingError::typeMismatch },
        { "null", JsonCodingError::valueNotFound },
    };
    for (const auto& [style, expected] : invalid) {
        SCOPED_TRACE(style);
        expectDecodingFailure<rm::KeyframePointer>(keyframeWithStyle(style), { expected, "style" });
    }
}

TEST(MotionCoding, KeyframesKeepTheirOrderAndValues)
{
    platform::geometry::Path path;
    path.moveTo({ 0, 0 });
    path.quadTo({ 1, 1 }, { 2, 0 });
    const rm::KeyframeRenderingModel model({
        rm::Keyframe::make(90, { 1, 2 }, 0.1f, { 2, 3 }, 0.3f, path, rm::KeyframeRotationStyle::clockwise, 2, 0.7f),
        rm::Keyframe::make(30, { 4, 5 }, 1.0f / 3.0f, { 1, 1 }, 1, {}, rm::KeyframeRotationStyle::alongPath, -1, 1),
        rm::Keyframe::make(30, { 4, 5 }, 0, { 1, 1 }, 1, {}, rm::KeyframeRotationStyle::defaultStyle, 0, 1),
    });
    const rm::KeyframeRenderingModel read = roundTrip(model);
    // Out of tick order and with a repeated tick, as written: nothing is sorted or merged.
    EXPECT_EQ(read, model);
    ASSERT_EQ(read.keyframes().size(), 3u);
    EXPECT_EQ(read.keyframes()[0]->tick(), 90);
    // A float rotation comes back as the same float.
    EXPECT_EQ(read.keyframes()[1]->rotation(), 1.0f / 3.0f);
    EXPECT_FALSE(read.keyframes()[1]->path().has_value());
    EXPECT_FALSE(encodeObject(model.keyframes()[1]).contains(QStringLiteral("path")));
    EXPECT_EQ(decode<rm::KeyframeRenderingModel>(R"({"keyframes": []})").keyframes().size(), 0u);
}

TEST(MotionCoding, SegmentedModelTakesItsDurationFromTheLastNodeAndAFreshVersion)
{
    const rm::SegmentedRenderingModel model(
        { 5, 6 }, true, { node(0, { 0, 0 }, 1.0 / 3.0, { 1, 1 }, 0.5f), node(120, { 10, 10 }, 2, { 2, 2 }, 1) });
    const rm::SegmentedRenderingModel read = roundTrip(model);
    EXPECT_EQ(read, model);
    EXPECT_EQ(read.duration(), 120);
    // A double rotation comes back as the same double.
    EXPECT_EQ(read.nodes()[0]->rotation(), 1.0 / 3.0);

    const QByteArray json = encode(model);
    EXPECT_NE(decode<rm::SegmentedRenderingModel>(json).versionStamp(),
        decode<rm::SegmentedRenderingModel>(json).versionStamp());
    EXPECT_EQ(
        decode<rm::SegmentedRenderingModel>(R"({"anchor": [0, 0], "mirrored": false, "nodes": []})").duration(), 0);
    // A duration that differed from the last node's tick is not carried.
    const rm::SegmentedRenderingModel still(300, QTransform(), { 0, 0 });
    const rm::SegmentedRenderingModel stillRead = roundTrip(still);
    EXPECT_EQ(stillRead.duration(), stillRead.nodes().back()->tick());
    const QJsonObject written = encodeObject(model);
    EXPECT_FALSE(written.contains(QStringLiteral("duration")));
    EXPECT_FALSE(written.contains(QStringLiteral("version")));
}

TEST(MotionCoding, NodePathIsWrittenOnlyWhenPresent)
{
    platform::geometry::Path path;
    path.moveTo({ 0, 0 });
    path.lineTo({ 10, 10 });
    const rm::SegmentedRenderingModel model(
        { 0, 0 }, false, { node(0, { 0, 0 }, 0, { 1, 1 }, 1, path), node(60, { 10, 10 }) });
    const QJsonArray nodes = encodeObject(model)[QStringLiteral("nodes")].toArray();
    EXPECT_TRUE(nodes[0].toObject().contains(QStringLiteral("path")));
    EXPECT_FALSE(nodes[1].toObject().contains(QStringLiteral("path")));
    const rm::SegmentedRenderingModel read = roundTrip(model);
    EXPECT_EQ(read.nodes()[0]->path(), path);
    EXPECT_FALSE(read.nodes()[1]->path().has_value());
}

TEST(ChromaFilterCoding, FieldsComeBackInPlaceAndTheMaskChromaFollowsTheKeyColour)
{
    const common::ChromaFilter filter(true, rgba(0, 1, 0, 1), std::nullopt, 0.4f, 0.1f);
    const QJsonObject json = encodeObject(filter);
    EXPECT_FALSE(json.contains(QStringLiteral("outputColor")));
    EXPECT_FALSE(json.contains(QStringLiteral("maskCr")));
    const common::ChromaFilter read = roundTrip(filter);
    EXPECT_EQ(read.threshold(), 0.4f);
    EXPECT_EQ(read.smoothing(), 0.1f);
    EXPECT_FALSE(read.outputColor().has_value());
    EXPECT_EQ(read.maskCr(), static_cast<float>(-0.418687589));
    EXPECT_EQ(read.maskCb(), static_cast<float>(-0.331264108));

    const common::ChromaFilter withOutput(false, rgba(0.2, 0.4, 0.6, 1), rgba(1, 0, 0, 0.5), 0, 1);
    EXPECT_EQ(roundTrip(withOutput), withOutput);
}

TEST(ChromaFilterCoding, MissingOrMalformedKeysFailAtTheirKey)
{
    const std::pair<const char*, Failure> cases[] = {
        { R"({"enabled": true, "smoothing": 0, "threshold": 0})", { JsonCodingError::keyNotFound, "chromaColor" } },
        { R"({"chromaColor": {"red": 0, "green": 1, "blue": 0}, "enabled": true, "smoothing": 0, "threshold": 0})",
            { JsonCodingError::keyNotFound, "chromaColor.alpha" } },
        { R"({"chromaColor": {"red": 0, "green": 1, "blue": 0, "alpha": 1}, "enabled": 1, "smoothing": 0,
            "threshold": 0})",
            { JsonCodingError::typeMismatch, "enabled" } },
        { R"({"chromaColor": {"red": 0, "green": 1, "blue": 0, "alpha": 1}, "enabled": true, "smoothing": 1e300,
            "threshold": 0})",
            { JsonCodingError::dataCorrupted, "smoothing" } },
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        expectDecodingFailure<common::ChromaFilter>(json, expected);
    }
}

} // namespace
} // namespace codable::testing
