#include "FakeDispatch.hpp"

#include <Worker/LayerGeometry.hpp>

#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using model::ComposedElement;
using rendering_model::SegmentedRenderingModel;

// An image of 100 × 50 at the origin, placed by a still transform for 60 ticks.
ComposedElement placedImage(const QTransform& placement, std::optional<platform::geometry::EdgeInsets> crop = {})
{
    worker_test::LayerSpec spec;
    spec.motion = std::make_shared<const SegmentedRenderingModel>(60, placement, QPointF());
    spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
    ComposedElement layer = worker_test::makeLayer(spec, model::ImageElement(QUuid::createUuid(), QRectF(0, 0, 100, 50)));
    layer.cropInsets = crop;
    return layer;
}

TEST(LayerGeometry, HitTest)
{
    const QTransform moved = QTransform::fromTranslate(10, 20);
    const platform::geometry::EdgeInsets leftHalf { 0, 0, 1, 0.5 };
    const platform::geometry::EdgeInsets withoutTopQuarter { 0.25, 0, 1, 1 };
    struct Case {
        const char* what;
        ComposedElement layer;
        QPointF point;
        double tick;
        bool hit;
    };
    const std::vector<Case> cases {
        { "inside", placedImage(moved), QPointF(15, 25), 0, true },
        { "near edge counts", placedImage(moved), QPointF(10, 20), 30, true },
        { "far edge does not", placedImage(moved), QPointF(110, 25), 30, false },
        { "last tick is inside the layer", placedImage(moved), QPointF(15, 25), 60, true },
        { "before the layer", placedImage(moved), QPointF(15, 25), -1, false },
        { "after the layer", placedImage(moved), QPointF(15, 25), 61, false },
        { "cropped away", placedImage(moved, leftHalf), QPointF(80, 25), 0, false },
        { "kept by the crop", placedImage(moved, leftHalf), QPointF(40, 25), 0, true },
        { "top cropped away", placedImage(moved, withoutTopQuarter), QPointF(15, 25), 0, false },
        { "bottom kept below a top crop", placedImage(moved, withoutTopQuarter), QPointF(15, 65), 0, true },
        { "scaled up", placedImage(QTransform::fromScale(2, 2)), QPointF(150, 90), 0, true },
        { "collapsed motion hits nothing", placedImage(QTransform::fromScale(0, 0)), QPointF(0, 0), 0, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(worker::containsPoint(c.layer, c.point, c.tick), c.hit) << c.what;
    }
    EXPECT_TRUE(worker::containsTick(placedImage(moved), 0));
    EXPECT_TRUE(worker::containsTick(placedImage(moved), 60));
    EXPECT_FALSE(worker::containsTick(placedImage(moved), 61));
    EXPECT_FALSE(worker::containsTick(placedImage(moved), -1));
}

TEST(LayerGeometry, TransformedBoundsAndBox)
{
    QTransform turned;
    turned.translate(200, 100);
    turned.rotate(90);
    const ComposedElement layer = placedImage(turned, platform::geometry::EdgeInsets { 0, 0, 1, 0.5 });

    // The crop takes no part.
    const auto bounds = worker::transformedBounds(layer, 10);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(*bounds, QRectF(150, 100, 50, 100));
    EXPECT_FALSE(worker::transformedBounds(layer, 61));

    const auto box = worker::transformedBox(layer, 10);
    ASSERT_TRUE(box);
    const std::array<QPointF, 4> corners { QPointF(200, 100), QPointF(200, 200), QPointF(150, 200), QPointF(150, 100) };
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(box->corners[i].x(), corners[i].x(), 1e-9) << i;
        EXPECT_NEAR(box->corners[i].y(), corners[i].y(), 1e-9) << i;
    }
    EXPECT_NEAR(box->anchor.x(), 200, 1e-9);
    EXPECT_NEAR(box->anchor.y(), 100, 1e-9);
    EXPECT_NEAR(box->rotation.x(), 0, 1e-9);
    EXPECT_NEAR(box->rotation.y(), 1, 1e-9);
    EXPECT_FALSE(worker::transformedBox(layer, -1));

    ComposedElement keyframed = layer;
    keyframed.renderingModel = std::make_shared<worker_test::FixedMotion>(60, turned);
    EXPECT_FALSE(worker::transformedBox(keyframed, 10));
    // A motion that gives no transform places nothing.
    keyframed.renderingModel = std::make_shared<worker_test::FixedMotion>(60, turned, 1, false);
    EXPECT_FALSE(worker::transformedBounds(keyframed, 10));
}

TEST(LayerGeometry, BoxRotationTakesTheContentsOwnOrientationOut)
{
    QTransform quarter;
    quarter.rotate(90);
    worker_test::LayerSpec spec;
    spec.motion = std::make_shared<const SegmentedRenderingModel>(60, quarter, QPointF());
    spec.worker = std::make_shared<worker_test::RecordingWorker>("w");
    // A portrait clip turned by its own display transform: the motion's quarter turn is only its orientation.
    const ComposedElement layer
        = worker_test::makeLayer(spec, model::VideoElement(QUuid::createUuid(), QRectF(0, 0, 16, 9), 600, quarter));
    const auto box = worker::transformedBox(layer, 0);
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->rotation.x(), 1, 1e-9);
    EXPECT_NEAR(box->rotation.y(), 0, 1e-9);
}

TEST(LayerGeometry, SeekGoesToTheContentTickOrToTheStartByTheFlag)
{
    auto recorder = std::make_shared<worker_test::RecordingWorker>("v");
    worker_test::LayerSpec spec;
    spec.worker = recorder;
    spec.duration = 240;
    spec.trimTick = 30;
    spec.contentLength = 120;
    const ComposedElement layer = worker_test::makeLayer(spec);
    worker::seek(layer, false, 100, 2);
    worker::seek(layer, false, 300, 2);
    worker::seek(layer, true, 300, 2);
    EXPECT_EQ(recorder->seeks, (std::vector<double> { 10, 0 }));

    auto segmenting = std::make_shared<worker_test::SegmentingWorker>();
    ComposedElement camera = worker_test::makeLayer(spec);
    camera.worker = segmenting;
    camera.isPersonSegmentationEnabled = true;
    worker::applyPersonSegmentation(camera);
    EXPECT_TRUE(segmenting->enabled);
}

} // namespace
