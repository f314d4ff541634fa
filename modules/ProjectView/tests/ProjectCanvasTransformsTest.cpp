#include <ProjectView/ProjectCanvasTransforms.hpp>

#include <gtest/gtest.h>

namespace project_view {
namespace {

void expectNear(QPointF actual, QPointF expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}

TEST(ProjectCanvasTransformsTest, TheCanvasFitsTheViewAndItsCornersReachTheRendererEdges)
{
    // A 1024 x 576 canvas in a 512 x 288 view: half size, centred.
    const auto transforms = projectCanvasTransforms({ 512, 288 }, { 1024, 576 }, false);
    expectNear(transforms.canvasToView.map(QPointF(0, 0)), { 256, 144 });
    expectNear(transforms.canvasToView.map(QPointF(-512, -288)), { 0, 0 });
    expectNear(transforms.viewToCanvas.map(QPointF(512, 288)), { 512, 288 });
    expectNear(transforms.canvasToViewToRenderer.map(QPointF(-512, -288)), { -1, 1 });
    expectNear(transforms.canvasToViewToRenderer.map(QPointF(512, 288)), { 1, -1 });
    // The renderer transform does not depend on the view's size at the canvas ratio.
    const auto larger = projectCanvasTransforms({ 1024, 576 }, { 1024, 576 }, false);
    EXPECT_EQ(larger.canvasToViewToRenderer, transforms.canvasToViewToRenderer);
}

TEST(ProjectCanvasTransformsTest, AMirroredCanvasSwapsLeftAndRight)
{
    const auto transforms = projectCanvasTransforms({ 400, 400 }, { 1024, 576 }, true);
    // Fitted to the width: scale 400 / 1024.
    expectNear(transforms.canvasToView.map(QPointF(-512, 0)), { 400, 200 });
    expectNear(transforms.viewToCanvas.map(QPointF(0, 200)), { 512, 0 });
}

TEST(ProjectCanvasTransformsTest, APointOnTheCameraLayerBecomesAPointOfInterestInTheUnitSquare)
{
    struct Case {
        QPointF canvas;
        QTransform layer;
        QPointF interest;
    };
    const QSizeF camera(400, 300);
    for (const auto& [canvas, layer, interest] : {
             Case { { 0, 0 }, QTransform(), { 0.5, 0.5 } },
             Case { { 100, -75 }, QTransform(), { 0.75, 0.25 } },
             // Beyond the layer's bounds: limited to its edges.
             Case { { 900, -900 }, QTransform(), { 1, 0 } },
             // Through the layer's own motion: moved right by 100 and doubled.
             Case { { 100, 0 }, QTransform::fromScale(2, 2) * QTransform::fromTranslate(100, 0), { 0.5, 0.5 } },
             Case { { 500, 300 }, QTransform::fromScale(2, 2) * QTransform::fromTranslate(100, 0), { 1, 1 } },
         }) {
        SCOPED_TRACE(testing::Message() << canvas.x() << "," << canvas.y());
        expectNear(cameraPointOfInterest(canvas, layer, camera), interest);
    }
}

} // namespace
} // namespace project_view
