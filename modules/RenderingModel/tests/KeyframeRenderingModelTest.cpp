#include "MotionTestSupport.hpp"

#include <RenderingModel/KeyframeRenderingModel.hpp>

#include <Common/Constants.hpp>
#include <Model/JsonDecoding.hpp>
#include <platform/hashing/Hasher.hpp>

#include <gtest/gtest.h>

#include <QJsonValue>

#include <cmath>
#include <limits>
#include <numbers>
#include <thread>

namespace rendering_model {
namespace {

using test::expectedPlacement;
using test::expectTransformNear;
using test::linePath;

constexpr double twoPi = common::Constants::twoPi;

KeyframePointer keyframe(std::int64_t tick, std::optional<platform::geometry::Path> path = {}, float rotation = 0,
    QPointF scale = { 1, 1 }, float opacity = 1, KeyframeRotationStyle style = KeyframeRotationStyle::defaultStyle,
    std::int64_t extraRotations = 0, QPointF anchor = {}, float rate = 1)
{
    return Keyframe::make(tick, anchor, rotation, scale, opacity, std::move(path), style, extraRotations, rate);
}

struct SegmentCase {
    const char* name;
    std::vector<std::int64_t> ticks;
    double tick;
    std::optional<KeyframeSegment> expected;
};

TEST(KeyframeRenderingModel, SegmentLookup)
{
    const SegmentCase cases[] = {
        { "start", { 0, 60 }, 0, KeyframeSegment { 0, 0 } },
        { "middle", { 0, 60 }, 15, KeyframeSegment { 0, 0.25 } },
        { "last tick ends the last pair", { 0, 60 }, 60, KeyframeSegment { 0, 1 } },
        { "past the last", { 0, 60 }, 60.5, std::nullopt },
        { "below zero", { 0, 60 }, -0.5, std::nullopt },
        { "before the first", { 10, 20 }, 5, std::nullopt },
        { "second pair", { 0, 30, 60 }, 45, KeyframeSegment { 1, 0.5 } },
        { "inner keyframe starts its pair", { 0, 30, 60 }, 30, KeyframeSegment { 1, 0 } },
        { "equal inner ticks: the later starts", { 0, 30, 30, 60 }, 30, KeyframeSegment { 2, 0 } },
        { "equal last ticks: end of the pair", { 0, 60, 60 }, 60, KeyframeSegment { 1, 1 } },
        { "single keyframe", { 30 }, 30, std::nullopt },
        { "no keyframes", {}, 0, std::nullopt },
        { "not a number", { 0, 60 }, std::numeric_limits<double>::quiet_NaN(), std::nullopt },
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KeyframePointer> keyframes;
        for (const std::int64_t tick : c.ticks) {
            keyframes.push_back(keyframe(tick));
        }
        EXPECT_EQ(KeyframeRenderingModel(keyframes).segment(c.tick), c.expected);
    }
}

// Keyframe 0 at tick 0 runs along (0, 0)–(100, 0) with anchor (5, 5), rotation 0.5, scale (1, 1), opacity 0.2;
// keyframe 1 at tick 60 has rotation 1, scale (2, 3), opacity 1.
KeyframeRenderingModel twoKeyframeModel()
{
    return KeyframeRenderingModel({
        keyframe(
            0, linePath({ 0, 0 }, { 100, 0 }), 0.5f, { 1, 1 }, 0.2f, KeyframeRotationStyle::defaultStyle, 0, { 5, 5 }),
        keyframe(60, std::nullopt, 1.0f, { 2, 3 }, 1.0f, KeyframeRotationStyle::defaultStyle, 0, { 9, 9 }),
    });
}

TEST(KeyframeRenderingModel, TransformAndOpacityAtTicks)
{
    struct Case {
        double tick;
        QPointF location;
        double rotation;
        QPointF scale;
        float opacity;
    } const cases[] = {
        { 0, { 0, 0 }, 0.5, { 1, 1 }, 0.2f },
        { 30, { 50, 0 }, 0.75, { 1.5, 2 }, 0.6f },
        // The last tick: the end of keyframe 0's path with keyframe 1's rotation and scale, keyframe 0's anchor.
        { 60, { 100, 0 }, 1.0, { 2, 3 }, 1.0f },
    };
    const KeyframeRenderingModel model = twoKeyframeModel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        const QTransform expected = expectedPlacement(c.location, c.rotation, c.scale, { 5, 5 });
        const auto result = model.transformAndOpacity(c.tick);
        ASSERT_TRUE(result);
        expectTransformNear(result->first, expected);
        EXPECT_NEAR(result->second, c.opacity, 1e-6);
        expectTransformNear(model.transform(c.tick), expected);
    }
    for (const double outside : { 60.5, -0.5, 1000.0 }) {
        SCOPED_TRACE(outside);
        EXPECT_FALSE(model.transformAndOpacity(outside));
        EXPECT_TRUE(model.transform(outside).isIdentity());
    }
}

TEST(KeyframeRenderingModel, SegmentWithoutUsablePathGivesIdentityWithOpacity)
{
    for (const auto& path : { std::optional<platform::geometry::Path>(), std::optional(test::pathWithoutPieces({})) }) {
        const KeyframeRenderingModel model({ keyframe(0, path, 0.3f, { 2, 2 }, 0.0f), keyframe(10, {}, 0, {}, 1.0f) });
        const auto result = model.transformAndOpacity(5);
        ASSERT_TRUE(result);
        EXPECT_TRUE(result->first.isIdentity());
        EXPECT_FLOAT_EQ(result->second, 0.5f);
        EXPECT_TRUE(model.transform(5).isIdentity());
    }
}

TEST(KeyframeRenderingModel, RotationStyles)
{
    const auto straight = linePath({ 0, 0 }, { 100, 0 });
    // A curve that turns from heading along +x to heading along +y.
    const auto quarterTurn = test::cubicPath({ 0, 0 }, { 50, 0 }, { 100, 50 }, { 100, 100 });
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        KeyframeRotationStyle style;
        float from;
        float to;
        std::int64_t extraRotations;
        platform::geometry::Path path;
        double percent;
        double expected;
    } const cases[] = {
        { "default", KeyframeRotationStyle::defaultStyle, 1.0f, 0.5f, 3, straight, 0.5, 0.75 },
        { "clockwise wraps past a smaller end", KeyframeRotationStyle::clockwise, 1.0f, 0.5f, 0, straight, 1,
            0.5 + twoPi },
        { "clockwise halfway", KeyframeRotationStyle::clockwise, 1.0f, 0.5f, 0, straight, 0.5,
            1.0 + (0.5 + twoPi - 1.0) * 0.5 },
        { "clockwise with two extra turns", KeyframeRotationStyle::clockwise, 1.0f, 0.5f, 2, straight, 1,
            0.5 + twoPi + 2 * twoPi },
        { "clockwise to a larger end", KeyframeRotationStyle::clockwise, 0.5f, 1.0f, 1, straight, 1, 1.0 + twoPi },
        { "counterclockwise wraps below a larger end", KeyframeRotationStyle::counterclockwise, 0.5f, 1.0f, 0, straight,
            1, 1.0 - twoPi },
        { "counterclockwise to a smaller end with a turn", KeyframeRotationStyle::counterclockwise, 1.0f, 0.5f, 1,
            straight, 1, 0.5 - twoPi },
        // Equal rotations do not wrap: only the extra turns are added.
        { "clockwise between equal rotations", KeyframeRotationStyle::clockwise, 1.0f, 1.0f, 0, straight, 1, 1.0 },
        { "clockwise between equal rotations with a turn", KeyframeRotationStyle::clockwise, 1.0f, 1.0f, 1, straight,
            0.5, 1.0 + twoPi * 0.5 },
        { "counterclockwise between equal rotations", KeyframeRotationStyle::counterclockwise, 1.0f, 1.0f, 0, straight,
            1, 1.0 },
        { "along a straight path keeps the start", KeyframeRotationStyle::alongPath, 0.25f, 3.0f, 0, straight, 0.7,
            0.25 },
        { "along a turning path", KeyframeRotationStyle::alongPath, 0.25f, 3.0f, 0, quarterTurn, 1,
            0.25 + std::numbers::pi / 2 },
        { "along a path from no number", KeyframeRotationStyle::alongPath, static_cast<float>(nan), 0, 0, straight, 0.5,
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyframePointer start = keyframe(0, c.path, c.from, { 1, 1 }, 1, c.style, c.extraRotations);
        const KeyframePointer end = keyframe(60, {}, c.to);
        EXPECT_NEAR(start->rotation(*end, c.percent), c.expected, 1e-6);
    }
}

TEST(KeyframeRenderingModel, TransformUsesTheRotationStyle)
{
    const KeyframeRenderingModel model({
        keyframe(0, linePath({ 10, 10 }, { 10, 70 }), 1.0f, { 1, 1 }, 1, KeyframeRotationStyle::clockwise, 1),
        keyframe(60, {}, 0.5f),
    });
    const double rotation = 1.0 + (0.5 + twoPi + twoPi - 1.0) * 0.5;
    expectTransformNear(model.transform(30), expectedPlacement({ 10, 40 }, rotation, { 1, 1 }, {}), 1e-6);
}

TEST(KeyframeRenderingModel, DurationAndVersion)
{
    EXPECT_EQ(KeyframeRenderingModel().duration(), 0);
    EXPECT_EQ(KeyframeRenderingModel().version(), 0);
    const KeyframeRenderingModel single({ keyframe(42, linePath({}, { 1, 1 })) });
    EXPECT_EQ(single.duration(), 42);
    EXPECT_EQ(single.version(), 0);
    EXPECT_EQ(single.type(), model::RenderingModelType::keyframe);
    for (const double tick : { 0.0, 42.0, 50.0 }) {
        EXPECT_TRUE(single.transform(tick).isIdentity());
        EXPECT_FALSE(single.transformAndOpacity(tick));
    }
    EXPECT_EQ(twoKeyframeModel().duration(), 60);
}

TEST(KeyframeRenderingModel, EqualityAndHashing)
{
    const auto path = linePath({ 0, 0 }, { 10, 0 });
    const auto base = [&](float rate, float rotation = 0.5f) {
        return keyframe(0, path, rotation, { 1, 2 }, 0.5f, KeyframeRotationStyle::alongPath, 2, { 3, 4 }, rate);
    };
    const KeyframePointer a = base(1);
    const KeyframePointer b = base(1);
    // Only one of them has its calibrated path built.
    ASSERT_NE(a->calibratedPath(), nullptr);
    EXPECT_EQ(*a, *b);
    EXPECT_EQ(platform::hashing::hashOf(*a), platform::hashing::hashOf(*b));

    EXPECT_FALSE(*a == *base(2));
    EXPECT_EQ(*base(1, 0.0f), *base(1, -0.0f));
    EXPECT_EQ(platform::hashing::hashOf(*base(1, 0.0f)), platform::hashing::hashOf(*base(1, -0.0f)));
    EXPECT_FALSE(*base(1, NAN) == *base(1, NAN));
    EXPECT_FALSE(*keyframe(0, path) == *keyframe(0));
    EXPECT_FALSE(*keyframe(0, path) == *keyframe(0, linePath({ 0, 0 }, { 10, 1 })));

    const KeyframeRenderingModel first({ a, keyframe(60) });
    const KeyframeRenderingModel same({ b, keyframe(60) });
    EXPECT_EQ(first, same);
    EXPECT_TRUE(first.isEqual(same));
    EXPECT_EQ(platform::hashing::hashOf(first), platform::hashing::hashOf(same));
    EXPECT_FALSE(first == KeyframeRenderingModel({ a }));
    EXPECT_FALSE(first == KeyframeRenderingModel({ a, keyframe(61) }));
}

TEST(KeyframeRenderingModel, CalibratedPathIsBuiltOnceAndShared)
{
    const KeyframeRenderingModel model = twoKeyframeModel();
    const KeyframeRenderingModel copy = model;
    EXPECT_EQ(model.keyframes()[1]->calibratedPath(), nullptr);
    std::vector<std::thread> threads;
    std::vector<const graphics::CalibratedPath*> seen(4);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            (void)copy.transform(30);
            seen[i] = model.keyframes()[0]->calibratedPath();
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const auto* calibrated : seen) {
        EXPECT_EQ(calibrated, seen[0]);
    }
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0]->path(), *model.keyframes()[0]->path());
}

TEST(KeyframeRotationStyle, RawValuesAndJson)
{
    for (const std::int64_t raw : { 0, 1, 2, 3 }) {
        const auto style = keyframeRotationStyleFromRawValue(raw);
        ASSERT_TRUE(style);
        EXPECT_EQ(rawValue(*style), raw);
        EXPECT_EQ(keyframeRotationStyleFromJson(toJson(*style)), *style);
    }
    EXPECT_EQ(keyframeRotationStyleFromRawValue(4), std::nullopt);
    EXPECT_EQ(keyframeRotationStyleFromRawValue(-1), std::nullopt);
    EXPECT_EQ(toJson(KeyframeRotationStyle::alongPath), QJsonValue(3));
    struct Case {
        QJsonValue json;
        model::JsonDecodingError error;
    } const failures[] = {
        { QJsonValue(4), model::JsonDecodingError::dataCorrupted },
        { QJsonValue(1.5), model::JsonDecodingError::dataCorrupted },
        { QJsonValue(QStringLiteral("1")), model::JsonDecodingError::typeMismatch },
    };
    for (const Case& c : failures) {
        try {
            (void)keyframeRotationStyleFromJson(c.json);
            ADD_FAILURE() << "read a style from a bad value";
        } catch (const model::JsonDecodingException& exception) {
            EXPECT_EQ(exception.code(), c.error);
        }
    }
}

} // namespace
} // namespace rendering_model
