#include "TransformFixtures.hpp"

#include <Model/CameraElement.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using composer_view::ComposerTransformTool;
using composer_view::Operation;
using composer_view::ScaleConstraint;
using composer_view::ToolState;
using composer_view_model::ComposerStateMutation;
using namespace composer_view_test;

constexpr double degree = std::numbers::pi / 180;

TEST(ComposerTransformToolTest, WhereTheFingerLandsChoosesTheOperation)
{
    const auto still = motion({ { 0, {} }, { 60, {} } });
    const auto offCentre = motion({ { 0, {} }, { 60, {} } }, QPointF(50, 0));
    struct Case {
        const char* name;
        composer_view::TransformToolSettings settings;
        std::shared_ptr<const rendering_model::SegmentedRenderingModel> model;
        std::vector<QPointF> fingers;
        std::int64_t operation;
        bool resolved;
    };
    const Case cases[] = {
        { "plain body", plainCanvas, still, { { 350, 300 } }, Operation::move, true },
        { "plain corner", plainCanvas, still, { { 290, 240 } }, Operation::rotate | Operation::scale, false },
        { "plain side", plainCanvas, still, { { 510, 300 } }, Operation::move, true },
        { "plain ring", plainCanvas, offCentre, { { 490, 300 } }, Operation::rotate | Operation::scale, false },
        { "plain two fingers at a node", plainCanvas, still, { { 350, 300 }, { 450, 300 } }, Operation::pinch, true },
        { "advanced body", advancedCanvas, still, { { 350, 300 } }, Operation::move, true },
        { "advanced corner", advancedCanvas, still, { { 290, 240 } }, Operation::rotate | Operation::scale, false },
        { "advanced side", advancedCanvas, still, { { 510, 300 } }, Operation::scale, true },
        { "advanced anchor on a node", advancedCanvas, still, { { 405, 300 } }, Operation::anchor | Operation::path,
            false },
        { "advanced ring", advancedCanvas, offCentre, { { 490, 300 } }, Operation::rotate | Operation::scale, false },
        { "advanced two fingers", advancedCanvas, still, { { 350, 300 }, { 450, 300 } }, 0, false },
    };
    for (const Case& c : cases) {
        Gesture gesture(stateWith(imageLayer(c.model)), c.settings);
        gesture.down(c.fingers);
        ASSERT_NE(gesture.tool(), nullptr) << c.name;
        EXPECT_EQ(gesture.tool()->operation.rawValue, c.operation) << c.name;
        EXPECT_EQ(gesture.tool()->isOperationResolved, c.resolved) << c.name;
        EXPECT_EQ(gesture.state.lastMutation,
            c.resolved ? ComposerStateMutation::renderingModel : ComposerStateMutation::provisional)
            << c.name;
    }
}

TEST(ComposerTransformToolTest, AnchorOrPathOnANodeDependsOnHoldingOrMoving)
{
    const auto layer = imageLayer(motion({ { 0, {} }, { 60, { 100, 0 } } }));
    Gesture held(stateWith(layer), advancedCanvas);
    held.down({ { 400, 300 } }, 10).move({ { 401, 300 } }, 10.3);
    EXPECT_FALSE(held.tool()->isOperationResolved);
    held.move({ { 420, 310 } }, 10.6);
    EXPECT_TRUE(held.tool()->operation.is(Operation::anchor));
    held.up(10.7);
    EXPECT_EQ(held.model()->anchor(), QPointF(20, 10)) << "the anchor moved, not the layer";
    EXPECT_EQ(held.model()->location(0), QPointF(20, 10));
    EXPECT_EQ(held.state.lastMutation, ComposerStateMutation::renderingModelEnded);

    Gesture moved(stateWith(layer), advancedCanvas);
    moved.down({ { 400, 300 } }, 10).move({ { 410, 300 } }, 10.1);
    EXPECT_TRUE(moved.tool()->operation.is(Operation::path));

    Gesture tapped(stateWith(layer), advancedCanvas);
    tapped.down({ { 400, 300 } }, 10).up(10.2);
    EXPECT_EQ(tapped.state.lastMutation, ComposerStateMutation::provisional);
    EXPECT_FALSE(tapped.state.hasScratchState());
}

TEST(ComposerTransformToolTest, AnAnchorAwayFromTheNodeIsTakenAtOnceAndLeavesThePictureInPlace)
{
    // Half way between its first two nodes the layer's anchor is at canvas (100, 0), 100 points from either node.
    const auto layer = imageLayer(motion({ { 0, {} }, { 60, { 200, 0 } }, { 120, { 200, 100 } } }));
    Gesture gesture(stateWith(layer, 30), advancedCanvas);
    gesture.down({ { 505, 300 } }, 1);
    ASSERT_TRUE(gesture.tool()->isOperationResolved);
    EXPECT_EQ(gesture.tool()->operation.rawValue, Operation::anchor);
    const QPointF corner(-100, -50);
    const QPointF before = gesture.model()->transform(30).map(corner);
    gesture.move({ { 520, 310 } }, 1.1).move({ { 540, 330 } }, 1.2).up(1.3);
    EXPECT_EQ(gesture.state.lastMutation, ComposerStateMutation::renderingModelEnded);
    EXPECT_NE(gesture.model()->anchor(), QPointF(0, 0)) << "the anchor moved";
    const QPointF after = gesture.model()->transform(30).map(corner);
    EXPECT_NEAR(after.x(), before.x(), 1e-6) << "the picture did not";
    EXPECT_NEAR(after.y(), before.y(), 1e-6);
}

TEST(ComposerTransformToolTest, MoveKeepsTheGrabbedPointUnderTheFinger)
{
    struct Case {
        const char* name;
        NodeSpec node;
        bool modelMirrored;
        double viewScale;
        bool viewMirrored;
    };
    const Case cases[] = {
        { "plain", { 0, { 10, 5 } }, false, 1, false },
        { "scaled", { 0, { 10, 5 }, 0, { 2, 0.5 } }, false, 1, false },
        { "rotated", { 0, { -20, 5 }, 0.5 }, false, 1, false },
        { "mirrored motion", { 0, { 10, 5 }, 0.3, { 1.5, 1.5 } }, true, 1, false },
        { "zoomed mirrored view", { 0, { 10, 5 }, 0.3 }, false, 2, true },
    };
    for (const Case& c : cases) {
        NodeSpec end = c.node;
        end.tick = 60;
        const auto layer = imageLayer(motion({ c.node, end }, QPointF(), c.modelMirrored));
        const auto provider = std::make_shared<FakeProvider>(c.viewScale, c.viewMirrored);
        Gesture gesture(stateWith(layer), plainCanvas, provider);
        const QPointF grabbed = provider->canvasToViewTransform().map(c.node.location + QPointF(15, 10));
        const QPointF source
            = gesture.model()->transform(0).inverted().map(provider->viewToCanvasTransform().map(grabbed));
        const QPointF to = grabbed + QPointF(40, -25);
        gesture.down({ grabbed }).move({ grabbed + QPointF(20, -10) }).move({ to });
        ASSERT_TRUE(gesture.tool()->operation.is(Operation::move)) << c.name;
        const QPointF landed = provider->canvasToViewTransform().map(gesture.model()->transform(0).map(source));
        EXPECT_NEAR(landed.x(), to.x(), 1e-6) << c.name;
        EXPECT_NEAR(landed.y(), to.y(), 1e-6) << c.name;
        gesture.up();
        EXPECT_EQ(gesture.state.lastMutation, ComposerStateMutation::renderingModelEnded) << c.name;
        EXPECT_FALSE(gesture.state.hasScratchState()) << c.name;
    }
}

// A tool state holding a corner grab of a still layer, ready for node edits.
ToolState cornerGrab(const NodeSpec& node, bool detents)
{
    NodeSpec end = node;
    end.tick = 60;
    Gesture gesture(stateWith(imageLayer(motion({ node, end }))), advancedCanvas);
    const QPointF view = QPointF(400, 300) + node.location;
    gesture.down({ view + QPointF(-110, -60) });
    ToolState tool = *gesture.tool();
    tool.useDetents = detents;
    return tool;
}

TEST(ComposerTransformToolTest, DetentsSnapRotationLocationAndFill)
{
    const FakeProvider provider;
    struct Case {
        const char* name;
        NodeSpec node;
        double rotation;
        double scale;
        double expectedRotation;
        QPointF expectedLocation;
        QPointF expectedScale;
    };
    const Case cases[] = {
        { "29 degrees stays", { 0, { 100, 100 } }, 29 * degree, 1, 29 * degree, { 100, 100 }, { 1, 1 } },
        { "87 degrees snaps to 90", { 0, { 100, 100 } }, 87 * degree, 1, 90 * degree, { 100, 100 }, { 1, 1 } },
        { "near the centre lines", { 0, { 25, -29 } }, 0, 1, 0, { 0, 0 }, { 1, 1 } },
        // The canvas is 1280 wide: 6.4 fills it; 6.2 is within 5 %.
        { "fills the width", { 0, { 10, 200 } }, 0, 6.2, 0, { 0, 200 }, { 6.4, 6.4 } },
        { "no snapping off the lines", { 0, { 100, 100 } }, 0, 6.2, 0, { 100, 100 }, { 6.2, 6.2 } },
    };
    for (const Case& c : cases) {
        const ToolState tool = cornerGrab(c.node, true);
        const ToolState edited = ComposerTransformTool::applyNodeTransform(
            tool, ScaleConstraint::none, provider, tool.pivotCanvasPoint, tool.pivotSourcePoint, c.scale, c.rotation);
        const auto model = composer_view::segmentedModel(*edited.compositionDocument.selectedComposedElement);
        EXPECT_NEAR(model->rotation(0), c.expectedRotation, 1e-9) << c.name;
        EXPECT_NEAR(model->location(0).x(), c.expectedLocation.x(), 1e-9) << c.name;
        EXPECT_NEAR(model->location(0).y(), c.expectedLocation.y(), 1e-9) << c.name;
        EXPECT_NEAR(model->scale(0).x(), c.expectedScale.x(), 1e-9) << c.name;
        EXPECT_NEAR(model->scale(0).y(), c.expectedScale.y(), 1e-9) << c.name;
    }
}

TEST(ComposerTransformToolTest, ScaleNeverReachesZeroAndFlipsStay)
{
    const FakeProvider provider;
    const ToolState tool = cornerGrab({ 0, { 50, 50 }, 0, { 2, 1 } }, false);
    struct Case {
        double factor;
        ScaleConstraint constraint;
        QPointF expected;
    };
    for (const Case& c :
        { Case { 0, ScaleConstraint::none, { 0.02, 0.01 } }, Case { -0.001, ScaleConstraint::horizontal, { -0.02, 1 } },
            Case { -3, ScaleConstraint::none, { -6, -3 } }, Case { 0.5, ScaleConstraint::vertical, { 2, 0.5 } } }) {
        const ToolState edited = ComposerTransformTool::applyNodeTransform(
            tool, c.constraint, provider, tool.pivotCanvasPoint, tool.pivotSourcePoint, c.factor, 0);
        const auto model = composer_view::segmentedModel(*edited.compositionDocument.selectedComposedElement);
        EXPECT_NEAR(model->scale(0).x(), c.expected.x(), 1e-12) << c.factor;
        EXPECT_NEAR(model->scale(0).y(), c.expected.y(), 1e-12) << c.factor;
    }
    const ToolState refused = ComposerTransformTool::applyNodeTransform(
        tool, ScaleConstraint::none, provider, tool.pivotCanvasPoint, tool.pivotSourcePoint, std::nan(""), 0);
    EXPECT_EQ(
        composer_view::segmentedModel(*refused.compositionDocument.selectedComposedElement)->scale(0), QPointF(2, 1));
}

TEST(ComposerTransformToolTest, CornerRotatesAboutTheLayerAndRotationIsTestedFirst)
{
    Gesture gesture(stateWith(imageLayer(motion({ { 0, {} }, { 60, {} } }))), advancedCanvas);
    // From the top-left corner handle, a quarter turn about the layer's location (400, 300) at the same distance.
    const QPointF corner(290, 240);
    const QPointF turned = QPointF(400, 300) + QPointF(60, -110);
    gesture.down({ corner }).move({ turned });
    ASSERT_TRUE(gesture.tool()->operation.is(Operation::rotate));
    EXPECT_NEAR(std::remainder(gesture.model()->rotation(0) - std::numbers::pi / 2, 2 * std::numbers::pi), 0, 1e-9);
    EXPECT_EQ(gesture.model()->location(0), QPointF(0, 0));
    gesture.up();
    EXPECT_EQ(gesture.state.lastMutation, ComposerStateMutation::renderingModelEnded);
}

TEST(ComposerTransformToolTest, ACanvasShowingTheFrontCameraTurnsTheOtherWay)
{
    // A project with a camera layer shows the front camera mirrored; the same quarter turn of the finger, clockwise
    // on the screen from the top-left corner handle, turns the picture layer the other way in model terms.
    const model::ComposedElement camera(1, std::nullopt, std::nullopt, model::CameraElement(QUuid::createUuid()),
        QUuid::createUuid(), false, 1, nullptr, nullptr, motion({ { 0, {} }, { 60, {} } }), 0, std::nullopt, 0,
        nullptr);
    for (const bool front : { false, true }) {
        const model::ComposedElement picture = imageLayer(motion({ { 0, {} }, { 60, {} } }));
        composer_view_model::ComposerState state = stateWith(picture);
        state.document = emptyDocument({ picture, camera }, picture);
        state.document.cameraPosition = front ? model::CameraPosition::front : model::CameraPosition::back;
        Gesture gesture(state, advancedCanvas, std::make_shared<FakeProvider>(1, front));
        gesture.down({ { 290, 240 } }).move({ QPointF(400, 300) + QPointF(60, -110) });
        ASSERT_TRUE(gesture.tool()->operation.is(Operation::rotate)) << front;
        const double expected = front ? -std::numbers::pi / 2 : std::numbers::pi / 2;
        EXPECT_NEAR(std::remainder(gesture.model()->rotation(0) - expected, 2 * std::numbers::pi), 0, 1e-9) << front;
    }
}

TEST(ComposerTransformToolTest, SideHandlesScaleOneAxis)
{
    struct Case {
        const char* name;
        QPointF handle;
        QPointF pull;
        bool horizontal;
    };
    // The 200 x 100 picture's right and bottom handles, 10 points outside its edges.
    const Case cases[] = {
        { "right", { 510, 300 }, { 60, 0 }, true },
        { "bottom", { 400, 360 }, { 0, 40 }, false },
    };
    for (const Case& c : cases) {
        Gesture gesture(stateWith(imageLayer(motion({ { 0, {} }, { 60, {} } }))), advancedCanvas);
        gesture.down({ c.handle }).move({ c.handle + c.pull / 2 }).move({ c.handle + c.pull });
        ASSERT_TRUE(gesture.tool()->operation.is(Operation::scale)) << c.name;
        const QPointF scale = gesture.model()->scale(0);
        EXPECT_GT(c.horizontal ? scale.x() : scale.y(), 1.3) << c.name;
        EXPECT_EQ(c.horizontal ? scale.y() : scale.x(), 1) << c.name;
    }
}

TEST(ComposerTransformToolTest, RingTurnsOrScalesAboutTheAnchor)
{
    // The anchor lies off the picture's centre, so the ring is offered around the layer's location (400, 300).
    const auto layer = imageLayer(motion({ { 0, {} }, { 60, {} } }, QPointF(60, 20)));
    struct Case {
        const char* name;
        QPointF to;
        std::int64_t operation;
        double rotation;
        double scale;
    };
    const double r = 96;
    const Case cases[] = {
        { "around the ring", QPointF(400 + r * std::cos(0.5), 300 + r * std::sin(0.5)), Operation::rotate, 0.5, 1 },
        { "outwards", QPointF(400 + 1.5 * r, 300), Operation::scale, 0, 1.5 },
        { "inwards", QPointF(400 + 0.5 * r, 300), Operation::scale, 0, 0.5 },
    };
    for (const Case& c : cases) {
        Gesture gesture(stateWith(layer), advancedCanvas);
        gesture.down({ { 400 + r, 300 } });
        ASSERT_EQ(gesture.tool()->operation.rawValue, Operation::rotate | Operation::scale) << c.name;
        EXPECT_EQ(gesture.tool()->lockedCentroid, QPointF(400, 300)) << c.name;
        gesture.move({ c.to });
        EXPECT_TRUE(gesture.tool()->operation.is(c.operation)) << c.name;
        // The ring snaps: turns and scales away from the detents are kept as they are.
        EXPECT_NEAR(gesture.model()->rotation(0), c.rotation, 1e-9) << c.name;
        EXPECT_NEAR(gesture.model()->scale(0).x(), c.scale, 1e-9) << c.name;
        EXPECT_EQ(gesture.model()->location(0), QPointF(0, 0)) << c.name << ": the anchor stays where it is";
        gesture.up();
        EXPECT_EQ(gesture.state.lastMutation, ComposerStateMutation::renderingModelEnded) << c.name;
    }
}

TEST(ComposerTransformToolTest, SecondFingerTurnsAMoveIntoAPinchWithoutAJumpAndAnExtraTapTogglesSnapping)
{
    Gesture gesture(stateWith(imageLayer(motion({ { 0, {} }, { 60, {} } }))), plainCanvas);
    gesture.down({ { 350, 300 } }).move({ { 370, 300 } });
    const QPointF before = gesture.model()->location(0);
    gesture.down({ { 370, 300 }, { 470, 300 } });
    EXPECT_TRUE(gesture.tool()->operation.is(Operation::pinch));
    EXPECT_EQ(gesture.model()->location(0), before);
    gesture.move({ { 370, 300 }, { 570, 300 } });
    EXPECT_NEAR(gesture.model()->scale(0).x(), 2, 1e-9);
    const bool snapping = gesture.tool()->useDetents;
    gesture.tap({ { 370, 300 }, { 570, 300 } });
    EXPECT_NE(gesture.tool()->useDetents, snapping);
    // Lifting one finger goes on as a drag that keeps the scale.
    gesture.down({ { 570, 300 } }).move({ { 580, 300 } });
    EXPECT_NEAR(gesture.model()->scale(0).x(), 2, 1e-9);
}

TEST(ComposerTransformToolTest, ASecondFingerTurnsACornerTurnIntoAPinchWithoutAJump)
{
    Gesture gesture(stateWith(imageLayer(motion({ { 0, {} }, { 60, {} } }))), advancedCanvas);
    const QPointF corner(290, 240);
    // About 20 degrees about the layer's location (400, 300).
    const QPointF turned = QPointF(400, 300) + QTransform().rotate(20).map(corner - QPointF(400, 300));
    gesture.down({ corner }).move({ turned });
    ASSERT_TRUE(gesture.tool()->operation.is(Operation::rotate));
    const QTransform before = gesture.model()->transform(0);
    gesture.down({ turned, { 600, 400 } });
    EXPECT_TRUE(gesture.tool()->operation.is(Operation::pinch));
    EXPECT_EQ(gesture.model()->transform(0), before);
}

TEST(ComposerTransformToolTest, PathTraceKeepsTheNodesAndRestoresThePlayhead)
{
    const auto layer = imageLayer(motion({ { 0, {} }, { 60, { 100, 0 } }, { 120, { 100, 100 } } }));
    Gesture gesture(stateWith(layer, 60), advancedCanvas);
    const QPointF node(500, 300);
    gesture.down({ node + QPointF(0, 30) });
    ASSERT_TRUE(gesture.tool()->operation.isEmpty() || gesture.tool()->operation.is(Operation::move));
    Gesture tracing(stateWith(layer, 60), advancedCanvas);
    tracing.down({ node }, 1).move({ node + QPointF(30, 10) }, 1.1);
    ASSERT_TRUE(tracing.tool()->operation.is(Operation::path));
    EXPECT_EQ(tracing.state.document.playheadTick, 120) << "the playhead shows the next node while tracing";
    EXPECT_EQ(tracing.model()->nodes().size(), 4U);
    tracing.move({ node + QPointF(60, 60) }, 1.2).move({ node + QPointF(20, 90) }, 1.3).up(1.4);
    EXPECT_EQ(tracing.state.lastMutation, ComposerStateMutation::renderingModelEnded);
    EXPECT_EQ(tracing.state.document.playheadTick, 60);
    const auto committed = tracing.model();
    ASSERT_EQ(committed->nodes().size(), 3U);
    EXPECT_TRUE(committed->nodes()[1]->path().has_value());
    const auto original = composer_view::segmentedModel(layer);
    for (std::size_t i : { 0U, 2U }) {
        EXPECT_EQ(*committed->nodes()[i], *original->nodes()[i]) << i;
    }
    EXPECT_EQ(committed->nodes()[1]->location(), original->nodes()[1]->location());
    EXPECT_EQ(committed->nodes()[1]->path()->currentPoint(), original->nodes()[2]->location());
}

TEST(ComposerTransformToolTest, ATraceThatCannotBeCommittedLeavesNoTrace)
{
    const auto layer = imageLayer(motion({ { 0, {} }, { 60, { 100, 0 } }, { 120, { 100, 100 } } }));
    Gesture tracing(stateWith(layer, 60), advancedCanvas);
    tracing.down({ { 500, 300 } }, 1).move({ { 530, 310 } }, 1.1).move({ { 560, 360 } }, 1.2);
    ASSERT_TRUE(tracing.tool()->operation.is(Operation::path));
    ToolState tool = *tracing.tool();
    tool.trackPathNodeIdx = 99; // a node the motion does not have: the path cannot be set
    const ToolState ended = ComposerTransformTool::endGesture(tool, FakeProvider());
    EXPECT_EQ(ended.lastMutation, ComposerStateMutation::provisional);
    EXPECT_EQ(ended.compositionDocument.playheadTick, 60);
    const auto kept = composer_view::segmentedModel(*ended.compositionDocument.selectedComposedElement);
    const auto original = composer_view::segmentedModel(layer);
    ASSERT_EQ(kept->nodes().size(), original->nodes().size()) << "the preview's inserted node is gone";
    for (std::size_t i = 0; i < kept->nodes().size(); ++i) {
        EXPECT_EQ(*kept->nodes()[i], *original->nodes()[i]) << i;
    }
}

TEST(ComposerTransformToolTest, NothingSelectedOrAnotherMotionLeavesTheGestureInert)
{
    composer_view_model::ComposerState empty { emptyDocument(), ComposerStateMutation::editorReady, {}, {} };
    EXPECT_FALSE(ComposerTransformTool::transformToolMutator(empty,
        composer_view::CanvasTouch { { { 1, 1 } }, 0, true, {}, {}, std::make_shared<FakeProvider>() }, plainCanvas));

    // Outside the layer's span there is no box: no candidates, moves change nothing, the end leaves no trace.
    Gesture gesture(stateWith(imageLayer(motion({ { 0, {} }, { 60, {} } }), 100), 10), plainCanvas);
    gesture.down({ { 400, 300 } }).move({ { 450, 300 } }).up();
    EXPECT_EQ(gesture.state.lastMutation, ComposerStateMutation::provisional);
    EXPECT_EQ(gesture.model()->location(0), QPointF(0, 0));
}

} // namespace
