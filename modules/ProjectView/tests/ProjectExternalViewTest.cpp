#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectView/ProjectExternalViewController.hpp>

#include <ComposedElementTestSupport.hpp>

#include <QTest>

#include <gtest/gtest.h>

namespace project_view {
namespace {

model::CompositionDocument documentWithCanvas(QSizeF canvasSize)
{
    return model::CompositionDocument(
        model::Composition(QRectF(QPointF(-canvasSize.width() / 2, -canvasSize.height() / 2), canvasSize), {},
            QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs10, std::nullopt, std::nullopt, false, false, 3,
        model::Orientation::landscape, model::OutputResolution::low, 0, std::nullopt, 0, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, QPointF(), 1);
}

TEST(ProjectExternalViewTest, FitsTheCanvasRatioInTheDisplayBetweenBlackBars)
{
    struct Case {
        QSizeF canvas;
        QSize display;
        QRect view;
    };
    for (const auto& [canvas, display, expected] : {
             // Wider than the display: full width, bars above and below.
             Case { { 1024, 576 }, { 800, 600 }, { 0, 75, 800, 450 } },
             // Taller: full height, bars left and right.
             Case { { 576, 1024 }, { 800, 600 }, { 231, 0, 338, 600 } },
             Case { { 1024, 768 }, { 800, 600 }, { 0, 0, 800, 600 } },
         }) {
        SCOPED_TRACE(canvas.width());
        const auto external = std::make_shared<ProjectExternalViewController>(documentWithCanvas(canvas));
        external->view()->resize(display);
        external->view()->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(external->metalView()->geometry(), expected);
        external->view()->hide();
    }
}

TEST(ProjectExternalViewTest, ShowsBlackBeforeTheFirstFrame)
{
    const auto external = std::make_shared<ProjectExternalViewController>(documentWithCanvas({ 1024, 576 }));
    external->view()->resize(400, 300);
    external->view()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(external->view(), 20000));
    const QImage shot = external->view()->grab().toImage();
    // The bar above, the canvas area and the bar below.
    for (const QPoint probe : { QPoint(200, 10), QPoint(200, 150), QPoint(200, 290) }) {
        SCOPED_TRACE(probe.y());
        EXPECT_EQ(QColor(shot.pixel(probe)), QColor(Qt::black));
    }
}

} // namespace
} // namespace project_view
