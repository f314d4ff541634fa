#include "MotionTestSupport.hpp"

#include <RenderingModel/MotionVersion.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <Common/GeometryPoints.hpp>
#include <platform/hashing/Hasher.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <thread>

namespace rendering_model {
namespace {

using Node = SegmentedRenderingModelNode;
using test::expectedPlacement;
using test::expectPointNear;
using test::expectTransformNear;
using test::linePath;

SegmentedNodePointer node(std::int64_t tick, QPointF location = {}, std::optional<platform::geometry::Path> path = {},
    double rotation = 0, QPointF scale = { 1, 1 }, float opacity = 1)
{
    return Node::make(tick, location, rotation, scale, opacity, std::move(path));
}

SegmentedRenderingModel modelAtTicks(const std::vector<std::int64_t>& ticks)
{
    std::vector<SegmentedNodePointer> nodes;
    for (const std::int64_t tick : ticks) {
        nodes.push_back(node(tick, { static_cast<double>(tick), 0 }));
    }
    return SegmentedRenderingModel({}, false, std::move(nodes));
}

TEST(SegmentedRenderingModel, SegmentLookup)
{
    struct Case {
        const char* name;
        std::vector<std::int64_t> ticks;
        double tick;
        std::optional<std::pair<std::size_t, double>> expected;
    } const cases[] = {
        { "first segment", { 0, 30, 60 }, 15, std::pair<std::size_t, double> { 0, 0.5 } },
        { "inner node starts its segment", { 0, 30, 60 }, 30, std::pair<std::size_t, double> { 1, 0 } },
        { "last tick ends the last segment", { 0, 30, 60 }, 60, std::pair<std::size_t, double> { 1, 1 } },
        { "past the last", { 0, 30, 60 }, 60.5, std::nullopt },
        { "before the first", { 0, 30, 60 }, -1, std::nullopt },
        { "last two at one tick", { 0, 60, 60 }, 60, std::pair<std::size_t, double> { 1, 0 } },
        { "one node", { 10 }, 10, std::nullopt },
        { "no nodes", {}, 0, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = modelAtTicks(c.ticks).segmentInfo(c.tick);
        ASSERT_EQ(info.has_value(), c.expected.has_value());
        if (info) {
            EXPECT_EQ(info->nodeIndex, c.expected->first);
            EXPECT_DOUBLE_EQ(info->percent, c.expected->second);
            EXPECT_EQ(info->node->tick(), c.ticks[info->nodeIndex]);
        }
    }
}

// Node 0 at tick 0 stands at (0, 0) with a path to (100, 0), rotation 0.2, scale (1, 1), opacity 0;
// node 1 at tick 60 stands at (100, 0) with rotation 0.8, scale (3, 2), opacity 1. Anchor (10, 20).
SegmentedRenderingModel twoNodeModel(
    bool mirrored = false, std::optional<platform::geometry::Path> path = linePath({ 0, 0 }, { 100, 0 }))
{
    return SegmentedRenderingModel({ 10, 20 }, mirrored,
        { node(0, { 0, 0 }, std::move(path), 0.2, { 1, 1 }, 0.0f), node(60, { 100, 0 }, {}, 0.8, { 3, 2 }, 1.0f) });
}

TEST(SegmentedRenderingModel, ValuesAndTransformAtTicks)
{
    const auto curved = test::cubicPath({ 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 0 });
    struct Case {
        const char* name;
        SegmentedRenderingModel model;
        double tick;
        QPointF location;
        double rotation;
        QPointF scale;
        float opacity;
    } const cases[] = {
        { "start", twoNodeModel(), 0, { 0, 0 }, 0.2, { 1, 1 }, 0.0f },
        { "along the path", twoNodeModel(), 15, { 25, 0 }, 0.35, { 1.5, 1.25 }, 0.25f },
        { "end", twoNodeModel(), 60, { 100, 0 }, 0.8, { 3, 2 }, 1.0f },
        { "straight without a path", twoNodeModel(false, std::nullopt), 30, { 50, 0 }, 0.5, { 2, 1.5 }, 0.5f },
        // The curve is symmetric, so halfway along its length is its top point.
        { "halfway along a curve", twoNodeModel(false, curved), 30, { 50, 75 }, 0.5, { 2, 1.5 }, 0.5f },
        { "a path without pieces runs straight", twoNodeModel(false, test::pathWithoutPieces({ 0, 0 })), 30, { 50, 0 },
            0.5, { 2, 1.5 }, 0.5f },
        { "mirrored", twoNodeModel(true), 15, { 25, 0 }, 0.35, { 1.5, 1.25 }, 0.25f },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectPointNear(c.model.location(c.tick), c.location, 1e-6);
        EXPECT_NEAR(c.model.rotation(c.tick), c.rotation, 1e-12);
        expectPointNear(c.model.scale(c.tick), c.scale, 1e-12);
        EXPECT_NEAR(c.model.opacity(c.tick), c.opacity, 1e-6);
        const QTransform expected
            = expectedPlacement(c.location, c.rotation, c.scale, c.model.anchor(), c.model.mirrored());
        expectTransformNear(c.model.transform(c.tick), expected, 1e-6);
        const auto both = c.model.transformAndOpacity(c.tick);
        ASSERT_TRUE(both);
        expectTransformNear(both->first, expected, 1e-6);
        EXPECT_NEAR(both->second, c.opacity, 1e-6);
    }
}

TEST(SegmentedRenderingModel, OutsideTheNodes)
{
    const SegmentedRenderingModel model = twoNodeModel();
    const SegmentedRenderingModel single({}, false, { node(10, { 5, 5 }, {}, 1, { 2, 2 }, 0.5f) });
    for (const auto& [m, tick] : { std::pair { &model, -1.0 }, std::pair { &model, 60.5 }, std::pair { &single, 10.0 },
             std::pair { &single, 0.0 } }) {
        SCOPED_TRACE(tick);
        EXPECT_TRUE(m->transform(tick).isIdentity());
        const auto both = m->transformAndOpacity(tick);
        ASSERT_TRUE(both);
        EXPECT_TRUE(both->first.isIdentity());
        EXPECT_EQ(both->second, 1.0f);
        EXPECT_EQ(m->location(tick), QPointF(0, 0));
        EXPECT_EQ(m->rotation(tick), 0.0);
        EXPECT_EQ(m->scale(tick), QPointF(1, 1));
        EXPECT_EQ(m->opacity(tick), 1.0f);
        EXPECT_FALSE(m->segmentInfo(tick));
    }
}

TEST(SegmentedRenderingModel, Duration)
{
    EXPECT_EQ(SegmentedRenderingModel().duration(), 0);
    EXPECT_EQ(modelAtTicks({ 0, 30, 90 }).duration(), 90);
    EXPECT_EQ(SegmentedRenderingModel(240, QTransform(), {}).duration(), 240);
    EXPECT_EQ(twoNodeModel().type(), model::RenderingModelType::segmented);
}

TEST(SegmentedRenderingModel, StaticModelOfAPlacement)
{
    struct Case {
        const char* name;
        QTransform transform;
        QPointF anchor;
        QPointF location;
        double rotation;
        QPointF scale;
        bool mirrored;
    } const cases[] = {
        { "identity", QTransform(), {}, { 0, 0 }, 0, { 1, 1 }, false },
        { "identity with an anchor", QTransform(), { 10, 20 }, { 10, 20 }, 0, { 1, 1 }, false },
        { "horizontal flip", QTransform::fromScale(-1, 1), {}, { 0, 0 }, 0, { 1, 1 }, true },
        { "translation, rotation and scale", QTransform().translate(40, 50).rotateRadians(0.6).scale(2, 3), { 4, 6 },
            QTransform().translate(40, 50).rotateRadians(0.6).scale(2, 3).map(QPointF(4, 6)), 0.6, { 2, 3 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SegmentedRenderingModel model(120, c.transform, c.anchor);
        EXPECT_EQ(model.duration(), 120);
        EXPECT_EQ(model.anchor(), c.anchor);
        EXPECT_EQ(model.mirrored(), c.mirrored);
        ASSERT_EQ(model.nodes().size(), 2u);
        EXPECT_EQ(model.nodes()[0]->tick(), 0);
        EXPECT_EQ(model.nodes()[1]->tick(), 120);
        for (const auto& n : model.nodes()) {
            expectPointNear(n->location(), c.location);
            EXPECT_NEAR(n->rotation(), c.rotation, 1e-12);
            expectPointNear(n->scale(), c.scale);
            EXPECT_EQ(n->opacity(), 1.0f);
            EXPECT_FALSE(n->path());
        }
        // The placement comes back at every tick of the model.
        for (const double tick : { 0.0, 33.3, 120.0 }) {
            expectTransformNear(model.transform(tick), c.transform, 1e-9);
        }
    }
}

TEST(SegmentedRenderingModel, NearestNodeTick)
{
    EXPECT_EQ(SegmentedRenderingModel().nearestNodeTick(5), -1);
    EXPECT_EQ(modelAtTicks({ 10, 20 }).nearestNodeTick(15), 10);
    EXPECT_EQ(modelAtTicks({ 10, 20 }).nearestNodeTick(15.5), 20);
    EXPECT_EQ(modelAtTicks({ 10, 20 }).nearestNodeTick(-100), 10);
    for (const double tick : { -5.0, 7.0, 1e9 }) {
        EXPECT_EQ(modelAtTicks({ 7 }).nearestNodeTick(tick), 7);
    }
}

TEST(SegmentedRenderingModel, SimpleEndSegment)
{
    const auto held = [](std::optional<platform::geometry::Path> path, QPointF lastLocation, double lastRotation,
                          QPointF lastScale) {
        return SegmentedRenderingModel({}, false,
            { node(0, { 0, 0 }, linePath({ 0, 0 }, { 5, 5 })), node(30, { 5, 5 }, std::move(path), 0.5, { 2, 2 }, 1.0f),
                node(90, lastLocation, {}, lastRotation, lastScale, 0.25f) });
    };
    struct Case {
        const char* name;
        SegmentedRenderingModel model;
        std::int64_t index;
        bool expected;
    } const cases[] = {
        { "hold with another opacity", held({}, { 5, 5 }, 0.5, { 2, 2 }), 1, true },
        { "start node with a path", held(linePath({ 5, 5 }, { 5, 5 }), { 5, 5 }, 0.5, { 2, 2 }), 1, false },
        { "last node elsewhere", held({}, { 5, 6 }, 0.5, { 2, 2 }), 1, false },
        { "last node turned", held({}, { 5, 5 }, 0.6, { 2, 2 }), 1, false },
        { "last node scaled", held({}, { 5, 5 }, 0.5, { 2, 3 }), 1, false },
        { "not the last segment", held({}, { 5, 5 }, 0.5, { 2, 2 }), 0, false },
        { "the last node", held({}, { 5, 5 }, 0.5, { 2, 2 }), 2, false },
        { "negative index", held({}, { 5, 5 }, 0.5, { 2, 2 }), -1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.model.isSimpleEndSegment(c.index), c.expected);
    }
    const auto info = held({}, { 5, 5 }, 0.5, { 2, 2 }).segmentInfo(45);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isSimpleEndSegment);
}

TEST(SegmentedRenderingModel, EqualityIgnoresTheVersion)
{
    const SegmentedRenderingModel a = twoNodeModel();
    const SegmentedRenderingModel b = twoNodeModel();
    EXPECT_NE(a.version(), b.version());
    EXPECT_EQ(a, b);
    EXPECT_TRUE(a.isEqual(b));
    EXPECT_EQ(platform::hashing::hashOf(a), platform::hashing::hashOf(b));

    EXPECT_FALSE(a == twoNodeModel(true));
    EXPECT_FALSE(a == twoNodeModel(false, std::nullopt));
    EXPECT_FALSE(a == a.withAnchor({ 0, 0 }));
    EXPECT_FALSE(a.isEqual(SegmentedRenderingModel()));

    EXPECT_EQ(*node(0, { 0, -0.0 }), *node(0, { 0, 0.0 }));
    EXPECT_EQ(platform::hashing::hashOf(*node(0, { 0, -0.0 })), platform::hashing::hashOf(*node(0, { 0, 0.0 })));
    EXPECT_FALSE(*node(0, { 0, 0 }, {}, NAN) == *node(0, { 0, 0 }, {}, NAN));
    EXPECT_FALSE(*node(0) == *node(1));
    EXPECT_FALSE(*node(0) == *node(0, {}, {}, 0, { 1, 1 }, 0.5f));
}

TEST(SegmentedRenderingModel, NodeCopiesStartWithoutCache)
{
    const SegmentedNodePointer original = node(5, { 1, 2 }, linePath({ 1, 2 }, { 3, 4 }), 0.5, { 2, 3 }, 0.25f);
    ASSERT_NE(original->calibratedPath(), nullptr);
    const SegmentedNodePointer retimed = original->withTick(9);
    EXPECT_EQ(retimed->tick(), 9);
    EXPECT_EQ(*retimed->path(), *original->path());
    EXPECT_EQ(retimed->opacity(), 0.25f);
    ASSERT_NE(retimed->calibratedPath(), nullptr);
    EXPECT_NE(retimed->calibratedPath(), original->calibratedPath());
    const SegmentedNodePointer pathless = original->withPath(std::nullopt);
    EXPECT_EQ(pathless->calibratedPath(), nullptr);
    EXPECT_EQ(pathless->tick(), 5);
    EXPECT_EQ(pathless->location(), QPointF(1, 2));

    // A calibrated path handed in is used as it is.
    const auto path = linePath({ 0, 0 }, { 8, 0 });
    const Node given(0, {}, 0, { 1, 1 }, 1, path, graphics::CalibratedPath(path));
    ASSERT_NE(given.calibratedPath(), nullptr);
    EXPECT_EQ(given.calibratedPath()->path(), path);
}

TEST(MotionVersionCounter, StampsIncreaseFromOne)
{
    MotionVersionCounter counter;
    EXPECT_EQ(counter.take(), 1);
    EXPECT_EQ(counter.take(), 2);
    const std::int64_t before = takeMotionVersion();
    const SegmentedRenderingModel model;
    EXPECT_EQ(model.version(), before + 1);
}

TEST(MotionVersionCounter, StampsPastThe32BitRangeAndNeverWrap)
{
    MotionVersionCounter counter(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(counter.take(), std::int64_t { std::numeric_limits<std::int32_t>::max() } + 1);

    MotionVersionCounter nearlyUsedUp(std::numeric_limits<std::int64_t>::max() - 1);
    EXPECT_EQ(nearlyUsedUp.take(), std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW((void)nearlyUsedUp.take(), std::overflow_error);
    EXPECT_THROW((void)nearlyUsedUp.take(), std::overflow_error);
}

TEST(MotionVersionCounter, StampsAreUniqueAcrossThreads)
{
    MotionVersionCounter counter;
    constexpr int threadCount = 4;
    constexpr int perThread = 10000;
    std::vector<std::vector<std::int64_t>> taken(threadCount);
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i) {
                taken[t].push_back(counter.take());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<std::int64_t> all;
    for (const auto& stamps : taken) {
        all.insert(all.end(), stamps.begin(), stamps.end());
    }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.front(), 1);
    EXPECT_EQ(all.back(), threadCount * perThread);
}

} // namespace
} // namespace rendering_model
