#include "MotionTestSupport.hpp"

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

namespace rendering_model {
namespace {

using Node = SegmentedRenderingModelNode;
using platform::geometry::Path;
using test::expectPointNear;
using test::expectTransformNear;
using test::linePath;

SegmentedNodePointer node(std::int64_t tick, QPointF location, std::optional<Path> path = {}, double rotation = 0,
    QPointF scale = { 1, 1 }, float opacity = 1)
{
    return Node::make(tick, location, rotation, scale, opacity, std::move(path));
}

// Nodes at 0 (path along (0, 0)–(60, 0)) and 60 at (60, 0).
SegmentedRenderingModel lineModel()
{
    return SegmentedRenderingModel({ 1, 2 }, true,
        { node(0, { 0, 0 }, linePath({ 0, 0 }, { 60, 0 })), node(60, { 60, 0 }, {}, 0.6, { 2, 2 }, 0.0f) });
}

// Moves along a path to tick 30, then holds still until tick 90.
SegmentedRenderingModel holdingModel()
{
    return SegmentedRenderingModel({}, false,
        { node(0, { 0, 0 }, test::cubicPath({ 0, 0 }, { 10, 0 }, { 20, 10 }, { 30, 30 })),
            node(30, { 30, 30 }, {}, 0.5, { 2, 2 }), node(90, { 30, 30 }, {}, 0.5, { 2, 2 }, 0.0f) });
}

void expectSameNodes(const SegmentedRenderingModel& model, const SegmentedRenderingModel& original,
    std::initializer_list<std::size_t> indexes)
{
    for (const std::size_t index : indexes) {
        EXPECT_EQ(model.nodes()[index], original.nodes()[index]) << "node " << index << " was not shared";
    }
}

TEST(SegmentedRenderingModelEditing, Split)
{
    const SegmentedRenderingModel model = lineModel();
    const auto parts = model.split(20);
    ASSERT_TRUE(parts);
    const auto& [first, second] = *parts;
    EXPECT_EQ(second.versionStamp(), first.versionStamp() + 1);
    EXPECT_GT(first.versionStamp(), model.versionStamp());

    ASSERT_EQ(first.nodes().size(), 2u);
    EXPECT_EQ(first.duration(), 20);
    EXPECT_EQ(first.nodes()[0]->tick(), 0);
    EXPECT_EQ(first.nodes()[0]->path(), linePath({ 0, 0 }, { 20, 0 }));
    EXPECT_EQ(first.nodes()[1]->tick(), 20);
    EXPECT_FALSE(first.nodes()[1]->path());
    expectPointNear(first.nodes()[1]->location(), { 20, 0 });
    EXPECT_NEAR(first.nodes()[1]->rotation(), 0.2, 1e-12);
    EXPECT_NEAR(first.nodes()[1]->opacity(), 2.0f / 3, 1e-6);

    ASSERT_EQ(second.nodes().size(), 2u);
    EXPECT_EQ(second.duration(), 40);
    EXPECT_EQ(second.nodes()[0]->tick(), 0);
    EXPECT_EQ(second.nodes()[0]->path(), linePath({ 20, 0 }, { 60, 0 }));
    EXPECT_EQ(second.nodes()[1]->tick(), 40);
    for (const auto* part : { &first, &second }) {
        EXPECT_EQ(part->anchor(), model.anchor());
        EXPECT_TRUE(part->mirrored());
    }
    // The motion of the two parts is the motion of the whole.
    for (const double tick : { 0.0, 10.0, 20.0 }) {
        expectTransformNear(first.transform(tick), model.transform(tick));
    }
    for (const double tick : { 0.0, 15.0, 40.0 }) {
        expectTransformNear(second.transform(tick), model.transform(tick + 20));
    }
}

TEST(SegmentedRenderingModelEditing, SplitAndTruncateOnlyStrictlyInside)
{
    const SegmentedRenderingModel model = lineModel();
    for (const std::int64_t tick : { -5, 0, 60, 61 }) {
        SCOPED_TRACE(tick);
        EXPECT_FALSE(model.split(tick));
        EXPECT_FALSE(model.truncated(tick));
    }
    EXPECT_FALSE(SegmentedRenderingModel().split(0));
}

TEST(SegmentedRenderingModelEditing, TruncateAtAnExistingNode)
{
    const SegmentedRenderingModel model = holdingModel();
    const auto cut = model.truncated(30);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->nodes().size(), 2u);
    expectSameNodes(*cut, model, { 0 });
    EXPECT_EQ(*cut->nodes()[1], *model.nodes()[1]);
    EXPECT_EQ(cut->duration(), 30);
    EXPECT_NE(cut->versionStamp(), model.versionStamp());

    const SegmentedRenderingModel threeNodes({}, false,
        { node(0, {}, linePath({}, { 5, 5 })), node(10, { 5, 5 }, linePath({ 5, 5 }, { 9, 9 })), node(20, { 9, 9 }) });
    const auto atInner = threeNodes.truncated(10);
    ASSERT_TRUE(atInner);
    ASSERT_EQ(atInner->nodes().size(), 2u);
    EXPECT_FALSE(atInner->nodes()[1]->path());
    EXPECT_EQ(atInner->nodes()[1]->location(), QPointF(5, 5));
}

TEST(SegmentedRenderingModelEditing, TruncateInsideASegment)
{
    const auto cut = lineModel().truncated(45);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->nodes().size(), 2u);
    EXPECT_EQ(cut->duration(), 45);
    EXPECT_EQ(cut->nodes()[0]->path(), linePath({ 0, 0 }, { 45, 0 }));
    expectPointNear(cut->nodes()[1]->location(), { 45, 0 });
    EXPECT_FALSE(cut->nodes()[1]->path());
}

TEST(SegmentedRenderingModelEditing, InsertingNode)
{
    const SegmentedRenderingModel model = lineModel();
    const auto inserted = model.insertingNode(15);
    ASSERT_TRUE(inserted);
    EXPECT_EQ(inserted->index, 1u);
    ASSERT_EQ(inserted->model.nodes().size(), 3u);
    EXPECT_EQ(inserted->model.nodes()[1], inserted->node);
    EXPECT_EQ(inserted->node->tick(), 15);
    expectPointNear(inserted->node->location(), { 15, 0 });
    EXPECT_EQ(inserted->node->path(), linePath({ 15, 0 }, { 60, 0 }));
    EXPECT_NEAR(inserted->node->rotation(), 0.15, 1e-12);
    expectPointNear(inserted->node->scale(), { 1.25, 1.25 });
    EXPECT_FLOAT_EQ(inserted->node->opacity(), 0.75f);
    EXPECT_EQ(inserted->model.nodes()[0]->path(), linePath({ 0, 0 }, { 15, 0 }));
    expectSameNodes(inserted->model, model, {});
    EXPECT_EQ(inserted->model.nodes()[2], model.nodes()[1]);
    EXPECT_EQ(inserted->model.duration(), 60);
    // Inserting changes no motion.
    for (const double tick : { 0.0, 7.5, 15.0, 40.0, 60.0 }) {
        expectTransformNear(inserted->model.transform(tick), model.transform(tick), 1e-9);
    }

    // Without a path the new node sits on the straight line and has none.
    const SegmentedRenderingModel straight({}, false, { node(0, { 0, 0 }), node(10, { 10, 20 }) });
    const auto onLine = straight.insertingNode(5);
    ASSERT_TRUE(onLine);
    expectPointNear(onLine->node->location(), { 5, 10 });
    EXPECT_FALSE(onLine->node->path());

    // At an existing node's tick another node with that tick goes in.
    const auto again = inserted->model.insertingNode(15);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->model.nodes().size(), 4u);
    EXPECT_EQ(again->node->tick(), 15);
    EXPECT_EQ(again->index, 2u);

    for (const std::int64_t outside : { -1, 61 }) {
        EXPECT_FALSE(model.insertingNode(outside));
    }
    EXPECT_FALSE(SegmentedRenderingModel().insertingNode(0));
}

TEST(SegmentedRenderingModelEditing, MovingNode)
{
    const SegmentedRenderingModel model = holdingModel();
    const auto same = model.movingNode(0, { 0, 0 });
    ASSERT_TRUE(same);
    EXPECT_EQ(same->versionStamp(), model.versionStamp());

    // The node that starts the hold takes the last node with it; the path that ends there follows.
    const auto movedHold = model.movingNode(1, { 40, 50 });
    ASSERT_TRUE(movedHold);
    EXPECT_NE(movedHold->versionStamp(), model.versionStamp());
    EXPECT_EQ(movedHold->nodes()[1]->location(), QPointF(40, 50));
    EXPECT_EQ(movedHold->nodes()[1]->rotation(), 0.5);
    EXPECT_EQ(movedHold->nodes()[2]->location(), QPointF(40, 50));
    EXPECT_EQ(movedHold->nodes()[2]->opacity(), 0.0f);
    EXPECT_EQ(movedHold->nodes()[2]->tick(), 90);
    EXPECT_EQ(movedHold->nodes()[0]->path(), test::cubicPath({ 0, 0 }, { 10, 0 }, { 30, 30 }, { 40, 50 }));
    EXPECT_TRUE(movedHold->isSimpleEndSegment(1));

    // Any other node leaves the last node in place; its own path starts at the new place.
    const auto movedStart = model.movingNode(0, { -10, 5 });
    ASSERT_TRUE(movedStart);
    EXPECT_EQ(movedStart->nodes()[0]->path(), test::cubicPath({ -10, 5 }, { 0, 5 }, { 20, 10 }, { 30, 30 }));
    expectSameNodes(*movedStart, model, { 1, 2 });
    const auto movedLast = model.movingNode(2, { 1, 1 });
    ASSERT_TRUE(movedLast);
    EXPECT_EQ(movedLast->nodes()[2]->location(), QPointF(1, 1));
    expectSameNodes(*movedLast, model, { 0, 1 });

    EXPECT_FALSE(model.movingNode(-1, {}));
    EXPECT_FALSE(model.movingNode(3, {}));
}

TEST(SegmentedRenderingModelEditing, SettingNodeAtAnExistingTick)
{
    const SegmentedRenderingModel model = holdingModel();
    const auto set = model.settingNode(30, { 40, 40 }, 1.5, { 3, 3 });
    ASSERT_TRUE(set);
    ASSERT_EQ(set->nodes().size(), 3u);
    const Node& changed = *set->nodes()[1];
    EXPECT_EQ(changed.location(), QPointF(40, 40));
    EXPECT_EQ(changed.rotation(), 1.5);
    EXPECT_EQ(changed.scale(), QPointF(3, 3));
    EXPECT_EQ(changed.opacity(), 1.0f);
    // The hold follows, keeping its own tick and opacity.
    const Node& last = *set->nodes()[2];
    EXPECT_EQ(last.location(), QPointF(40, 40));
    EXPECT_EQ(last.rotation(), 1.5);
    EXPECT_EQ(last.scale(), QPointF(3, 3));
    EXPECT_EQ(last.opacity(), 0.0f);
    EXPECT_EQ(last.tick(), 90);
    EXPECT_EQ(set->nodes()[0]->path(), test::cubicPath({ 0, 0 }, { 10, 0 }, { 30, 20 }, { 40, 40 }));

    // The first node: the hold stays.
    const auto setFirst = model.settingNode(0, { 5, 5 }, 0, { 1, 1 });
    ASSERT_TRUE(setFirst);
    expectSameNodes(*setFirst, model, { 1, 2 });
    EXPECT_EQ(setFirst->nodes()[0]->path(), test::cubicPath({ 5, 5 }, { 15, 5 }, { 20, 10 }, { 30, 30 }));
}

TEST(SegmentedRenderingModelEditing, SettingNodeInsertsWhereNoneIs)
{
    const SegmentedRenderingModel model = holdingModel();

    // A new node before the hold: the node that starts the hold stays where it is.
    const auto beforeHold = model.settingNode(15, { 100, 100 }, 2, { 4, 4 });
    ASSERT_TRUE(beforeHold);
    ASSERT_EQ(beforeHold->nodes().size(), 4u);
    EXPECT_EQ(beforeHold->nodes()[1]->tick(), 15);
    EXPECT_EQ(beforeHold->nodes()[1]->location(), QPointF(100, 100));
    EXPECT_EQ(beforeHold->nodes()[1]->rotation(), 2.0);
    EXPECT_EQ(beforeHold->nodes()[2], model.nodes()[1]);
    EXPECT_EQ(beforeHold->nodes()[3], model.nodes()[2]);
    ASSERT_TRUE(beforeHold->nodes()[0]->path());
    EXPECT_EQ(beforeHold->nodes()[0]->path()->currentPoint(), QPointF(100, 100));
    ASSERT_TRUE(beforeHold->nodes()[1]->path());
    EXPECT_EQ(beforeHold->nodes()[1]->path()->elements().front().points()[0], QPointF(100, 100));

    // A new node inside the hold starts the hold from then on.
    const auto inHold = model.settingNode(60, { 7, 8 }, 0.25, { 1, 2 });
    ASSERT_TRUE(inHold);
    ASSERT_EQ(inHold->nodes().size(), 4u);
    EXPECT_EQ(inHold->nodes()[1], model.nodes()[1]);
    EXPECT_EQ(inHold->nodes()[2]->tick(), 60);
    EXPECT_EQ(inHold->nodes()[2]->location(), QPointF(7, 8));
    EXPECT_EQ(inHold->nodes()[3]->location(), QPointF(7, 8));
    EXPECT_EQ(inHold->nodes()[3]->rotation(), 0.25);
    EXPECT_EQ(inHold->nodes()[3]->tick(), 90);
    EXPECT_EQ(inHold->nodes()[3]->opacity(), 0.0f);
    EXPECT_TRUE(inHold->isSimpleEndSegment(2));

    // Without a hold nothing else moves.
    const auto plain = lineModel().settingNode(30, { 0, 9 }, 0, { 1, 1 });
    ASSERT_TRUE(plain);
    ASSERT_EQ(plain->nodes().size(), 3u);
    EXPECT_EQ(*plain->nodes()[2], *lineModel().nodes()[1]);

    EXPECT_FALSE(model.settingNode(91, {}, 0, { 1, 1 }));
    EXPECT_FALSE(model.settingNode(-1, {}, 0, { 1, 1 }));
}

TEST(SegmentedRenderingModelEditing, NodeTicksOpacityAndPath)
{
    const SegmentedRenderingModel model = lineModel();
    const auto retimed = model.withNodeTicks({ 10, 100 });
    ASSERT_TRUE(retimed);
    EXPECT_EQ(retimed->nodes()[0]->tick(), 10);
    EXPECT_EQ(retimed->nodes()[1]->tick(), 100);
    EXPECT_EQ(retimed->nodes()[0]->path(), model.nodes()[0]->path());
    EXPECT_EQ(retimed->duration(), 100);
    EXPECT_FALSE(model.withNodeTicks({ 10 }));
    EXPECT_FALSE(model.withNodeTicks({ 10, 20, 30 }));

    const auto faded = model.settingNodeOpacity(0.5f, 1);
    ASSERT_TRUE(faded);
    EXPECT_EQ(faded->nodes()[1]->opacity(), 0.5f);
    EXPECT_EQ(faded->nodes()[0], model.nodes()[0]);
    EXPECT_FALSE(model.settingNodeOpacity(0.5f, 2));
    EXPECT_FALSE(model.settingNodeOpacity(0.5f, -1));

    // The path is stored as given, ends and all.
    const Path detour = linePath({ 3, 3 }, { 4, 4 });
    const auto rerouted = model.settingNodePath(detour, 0);
    ASSERT_TRUE(rerouted);
    EXPECT_EQ(rerouted->nodes()[0]->path(), detour);
    EXPECT_EQ(rerouted->nodes()[1], model.nodes()[1]);
    const auto cleared = model.settingNodePath(std::nullopt, 0);
    ASSERT_TRUE(cleared);
    EXPECT_FALSE(cleared->nodes()[0]->path());
    EXPECT_FALSE(model.settingNodePath(detour, 1));
    EXPECT_FALSE(model.settingNodePath(detour, -1));
    EXPECT_FALSE(SegmentedRenderingModel().settingNodePath(detour, 0));

    for (const auto& edited : { *retimed, *faded, *rerouted }) {
        EXPECT_NE(edited.versionStamp(), model.versionStamp());
    }
}

TEST(SegmentedRenderingModelEditing, Anchor)
{
    const SegmentedRenderingModel model = lineModel();
    const SegmentedRenderingModel moved = model.withAnchor({ 7, 7 });
    EXPECT_EQ(moved.anchor(), QPointF(7, 7));
    EXPECT_EQ(moved.nodes(), model.nodes());
    EXPECT_NE(moved.versionStamp(), model.versionStamp());

    // Not mirrored, turned and scaled: the layer stays put at that tick and the pivot lands on the point.
    const SegmentedRenderingModel turning({ 5, 5 }, false,
        { node(0, { 10, 10 }, linePath({ 10, 10 }, { 50, 30 }), 0.3, { 2, 1 }),
            node(40, { 50, 30 }, {}, 1.1, { 1, 3 }) });
    const QPointF pivot(33, -4);
    const SegmentedRenderingModel pivoted = turning.movingAnchor(pivot, 20);
    expectTransformNear(pivoted.transform(20), turning.transform(20), 1e-9);
    expectPointNear(pivoted.location(20), pivot, 1e-9);
    expectPointNear(pivoted.transform(20).map(pivoted.anchor()), pivot, 1e-9);
    const QPointF offset = pivot - turning.location(20);
    EXPECT_EQ(pivoted.nodes()[0]->path(), linePath(QPointF(10, 10) + offset, QPointF(50, 30) + offset));
    expectPointNear(pivoted.nodes()[1]->location(), QPointF(50, 30) + offset, 1e-9);
    EXPECT_EQ(pivoted.nodes()[1]->rotation(), 1.1);

    // A layer scaled to nothing cannot have its pivot found: the model stays as it was.
    const SegmentedRenderingModel flat({}, false, { node(0, {}, {}, 0, { 0, 0 }), node(10, {}, {}, 0, { 0, 0 }) });
    const SegmentedRenderingModel unchanged = flat.movingAnchor({ 3, 3 }, 5);
    EXPECT_EQ(unchanged, flat);
    EXPECT_EQ(unchanged.versionStamp(), flat.versionStamp());
}

TEST(SegmentedRenderingModelEditing, EditsLeaveTheModelAlone)
{
    const SegmentedRenderingModel model = holdingModel();
    const SegmentedRenderingModel copy = model;
    (void)model.split(45);
    (void)model.settingNode(60, { 1, 1 }, 0, { 1, 1 });
    (void)model.movingNode(1, { 9, 9 });
    (void)model.movingAnchor({ 2, 2 }, 10);
    EXPECT_EQ(model, holdingModel());
    EXPECT_EQ(model.nodes(), copy.nodes());
    EXPECT_EQ(model.versionStamp(), copy.versionStamp());
}

} // namespace
} // namespace rendering_model
