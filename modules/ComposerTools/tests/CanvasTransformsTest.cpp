#include "ToolsFixtures.hpp"

#include <ComposerTools/CanvasTransforms.hpp>
#include <ComposerTools/PanZoomToolState.hpp>

#include <Model/VideoElement.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace composer_tools {
namespace {

using composer_tools_test::imageLayer;
using composer_tools_test::stillLayer;
using platform::ui::GestureState;

constexpr QSizeF viewSize(800, 600);

void expectNear(QPointF actual, QPointF expected, const std::string& what)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

ControllerDocument documentOf(const model::ComposedElement& layer, QPointF center = {}, double scale = 1)
{
    return ControllerDocument { layer, 0, center, scale };
}

struct FitCase {
    std::string name;
    QPointF center;
    double scale;
    bool mirrored;
    QPointF canvasPoint;
    QPointF viewPoint;
};

// A 200 x 100 picture in an 800 x 600 view fits at 3.84 (the width is the tighter side: 768 / 200).
TEST(CanvasTransformsTest, FitsTheLayerWithAMarginAndFollowsCentreZoomAndMirror)
{
    const model::ComposedElement layer = imageLayer();
    const std::vector<FitCase> cases {
        { "origin in the middle", {}, 1, false, { 0, 0 }, { 400, 300 } },
        { "corner 16 points in", {}, 1, false, { 100, 50 }, { 784, 492 } },
        { "other corner", {}, 1, false, { -100, -50 }, { 16, 108 } },
        { "mirrored", {}, 1, true, { 100, 50 }, { 16, 492 } },
        { "centre shown in the middle", { 50, -10 }, 2, false, { 50, -10 }, { 400, 300 } },
        { "zoomed", { 50, 0 }, 2, false, { 100, 0 }, { 784, 300 } },
        { "zoomed and mirrored", { 50, 0 }, 2, true, { 100, 0 }, { 16, 300 } },
        { "tiny zoom", {}, 1e-6, false, { 100, 0 }, { 400 + 3.84e-4, 300 } },
    };
    for (const FitCase& c : cases) {
        const CanvasTransforms transforms = computeCanvasTransforms(
            documentOf(layer, c.center, c.scale), viewSize, c.mirrored, canvasToImageTransform(layer));
        EXPECT_DOUBLE_EQ(transforms.renderScale, 3.84) << c.name;
        expectNear(transforms.canvasToViewTransform.map(c.canvasPoint), c.viewPoint, c.name);
        expectNear(transforms.viewToCanvasTransform.map(c.viewPoint), c.canvasPoint, c.name);
    }
}

TEST(CanvasTransformsTest, MapsTheViewOntoClipSpaceAndTheImage)
{
    const model::ComposedElement layer = imageLayer();
    const CanvasTransforms transforms
        = computeCanvasTransforms(documentOf(layer), viewSize, false, canvasToImageTransform(layer));
    const QTransform viewToRenderer = transforms.viewToCanvasTransform * transforms.canvasToViewToRendererTransform;
    expectNear(viewToRenderer.map(QPointF(0, 0)), { -1, 1 }, "top left");
    expectNear(viewToRenderer.map(QPointF(800, 600)), { 1, -1 }, "bottom right");
    expectNear(viewToRenderer.map(QPointF(400, 300)), { 0, 0 }, "middle");
    expectNear(transforms.viewToTransformedImageTransform.map(QPointF(16, 108)), { 0, 0 }, "image origin");
    expectNear(transforms.viewToTransformedImageTransform.map(QPointF(784, 492)), { 1, 1 }, "image end");
    // Without an own transform both image spaces agree.
    expectNear(transforms.viewToUntransformedImageTransform.map(QPointF(200, 200)),
        transforms.viewToTransformedImageTransform.map(QPointF(200, 200)), "untransformed");
}

TEST(CanvasTransformsTest, UntransformedImageSpaceTakesTheElementsOwnTurnOut)
{
    // A video turned half round: the transformed image's top left is the untransformed one's bottom right.
    const model::ComposedElement layer = stillLayer(
        model::VideoElement(QUuid::createUuid(), QRectF(-100, -50, 200, 100), 600, QTransform().rotate(180)), 600);
    const CanvasTransforms transforms
        = computeCanvasTransforms(documentOf(layer), viewSize, false, canvasToImageTransform(layer));
    const QPointF view = transforms.viewToTransformedImageTransform.inverted().map(QPointF(0.25, 0.25));
    expectNear(transforms.viewToUntransformedImageTransform.map(view), { 0.75, 0.75 }, "turned");
}

TEST(CanvasTransformsTest, ALayerWithoutExtentFitsAtOneWithoutNaN)
{
    for (const QRectF bounds : { QRectF(0, 0, 0, 0), QRectF(-10, 0, 20, 0), QRectF(0, -5, 0, 10) }) {
        const model::ComposedElement layer = imageLayer(600, bounds);
        EXPECT_TRUE(canvasToImageTransform(layer).isIdentity());
        const CanvasTransforms transforms
            = computeCanvasTransforms(documentOf(layer), viewSize, false, canvasToImageTransform(layer));
        EXPECT_EQ(transforms.renderScale, 1);
        for (const QTransform& t : { transforms.canvasToViewTransform, transforms.viewToCanvasTransform,
                 transforms.canvasToViewToRendererTransform, transforms.viewToUntransformedImageTransform }) {
            const QPointF p = t.map(QPointF(3, 4));
            EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
        }
    }
}

// Runs one reducer over a model, as the store would.
std::optional<ControllerState> run(const ControllerMutation& reducer, const ControllerModel& model)
{
    return reducer(model);
}

struct PinchCase {
    std::string name;
    bool mirrored;
    QPointF start;
    QPointF now;
    double pinch;
};

TEST(CanvasTransformsTest, PanAndZoomKeepTheStartPointUnderTheFingers)
{
    const model::ComposedElement layer = imageLayer();
    const std::vector<PinchCase> cases {
        { "pan right", false, { 300, 200 }, { 350, 200 }, 1 },
        { "mirrored pan right", true, { 300, 200 }, { 350, 200 }, 1 },
        { "zoom in off centre", false, { 600, 100 }, { 600, 100 }, 3 },
        { "zoom out and move", true, { 100, 500 }, { 420, 80 }, 0.05 },
        { "huge zoom", false, { 400, 300 }, { 410, 300 }, 1e4 },
    };
    for (const PinchCase& c : cases) {
        ControllerModel model { documentOf(layer, { 20, -5 }, 1.5), {} };
        const auto transforms
            = computeCanvasTransforms(model.document, viewSize, c.mirrored, canvasToImageTransform(layer));
        const auto began = run(panZoomReducer(GestureState::began, c.start, 1, transforms, c.mirrored), model);
        ASSERT_TRUE(began) << c.name;
        EXPECT_EQ(began->model.document, model.document) << c.name;
        EXPECT_EQ(began->action, ControllerAction::viewCenterScale());
        const auto changed
            = run(panZoomReducer(GestureState::changed, c.now, c.pinch, transforms, c.mirrored), began->model);
        ASSERT_TRUE(changed) << c.name;
        EXPECT_TRUE(changed->model.hasScratch());
        EXPECT_DOUBLE_EQ(changed->model.document.viewScale, 1.5 * c.pinch) << c.name;
        const auto after
            = computeCanvasTransforms(changed->model.document, viewSize, c.mirrored, canvasToImageTransform(layer));
        const QPointF grabbed = transforms.viewToCanvasTransform.map(c.start);
        const QPointF shown = after.canvasToViewTransform.map(grabbed);
        EXPECT_NEAR(shown.x(), c.now.x(), 1e-6) << c.name;
        EXPECT_NEAR(shown.y(), c.now.y(), 1e-6) << c.name;

        const auto ended
            = run(panZoomReducer(GestureState::ended, c.now, c.pinch, after, c.mirrored), changed->model);
        ASSERT_TRUE(ended);
        EXPECT_FALSE(ended->model.hasScratch());
        EXPECT_EQ(ended->model.document, changed->model.document);
    }
}

TEST(CanvasTransformsTest, AChangeWithoutAPinchUnderWayChangesNothing)
{
    const model::ComposedElement layer = imageLayer();
    const ControllerModel idle { documentOf(layer), {} };
    const auto transforms = computeCanvasTransforms(idle.document, viewSize, false, canvasToImageTransform(layer));
    const ControllerMutation change = panZoomReducer(GestureState::changed, { 10, 10 }, 2, transforms, false);
    EXPECT_FALSE(change(idle));

    // The strip's marker in the scratch.
    const auto scrolled = timelineScrollReducer(30, 600)(idle);
    ASSERT_TRUE(scrolled);
    EXPECT_FALSE(change(scrolled->model));

    // A tool edit in the middle of a pinch ends it for the store.
    const auto began = panZoomReducer(GestureState::began, { 10, 10 }, 1, transforms, false)(idle);
    const auto edited = toolEditReducer([](const model::ComposedElement& e) { return e; },
        ComposedElementToolRefreshType::render)(began->model);
    EXPECT_FALSE(change(edited->model));

    for (const GestureState other : { GestureState::possible, GestureState::failed }) {
        EXPECT_FALSE(panZoomReducer(other, { 10, 10 }, 2, transforms, false)(began->model));
    }
}

} // namespace
} // namespace composer_tools
