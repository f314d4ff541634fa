#include "TransitionFixtures.hpp"

#include "ComposerAnimatedTransitioningView.hpp"

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using animated_transitioning::ComposerAnimatedTransitioningView;
using namespace std::chrono_literals;

// A 400 × 300 container with the flying view over it.
struct Stage {
    QWidget container;
    ComposerAnimatedTransitioningView* view = nullptr;

    Stage(model::ComposedElement layer, const QTransform& from, const QTransform& to)
    {
        container.resize(400, 300);
        view = new ComposerAnimatedTransitioningView(std::move(layer), from, to, container.rect(), &container);
        container.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&container, 20000));
        view->show();
        QApplication::processEvents();
    }

    QImage frame() { return view->grabFramebuffer().convertToFormat(QImage::Format_RGBA8888); }

    bool waitForGpu()
    {
        return platform::async::MainQueue::runUntil([this] {
            QApplication::processEvents();
            return view->pendingRendererCount() == 0;
        }, 10000ms);
    }
};

bool isRed(QColor colour) { return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60 && colour.alpha() > 200; }
bool isClear(QColor colour) { return colour.alpha() < 20; }

TEST(ComposerAnimatedTransitioningViewTest, DrawsTheLayerAtEachEndAndHalfway)
{
    // A 40-point square about the element's origin, from (20, 30) to twice its size at (200, 100).
    Stage stage(transition_test::colourLayer(Qt::red), QTransform::fromTranslate(20, 30),
        QTransform::fromScale(2, 2) * QTransform::fromTranslate(200, 100));
    const qreal ratio = stage.view->devicePixelRatio();
    auto pixel = [&](const QImage& image, QPointF point) {
        return image.pixelColor((point * ratio).toPoint());
    };
    const struct {
        double progress;
        QPointF inside;
        QPointF outside;
        const char* name;
    } cases[] = {
        { 0, { 20, 30 }, { 200, 100 }, "start" },
        { 0.5, { 110, 65 }, { 20, 30 }, "half" },
        { 1, { 200, 100 }, { 20, 30 }, "end" },
    };
    for (const auto& each : cases) {
        stage.view->render(each.progress);
        const QImage image = stage.frame();
        image.save(platform::testing::artifactPath(QStringLiteral("transition-view-%1.png").arg(each.name)));
        EXPECT_TRUE(isRed(pixel(image, each.inside))) << each.name;
        EXPECT_TRUE(isClear(pixel(image, each.outside))) << each.name << ": the view is transparent around it";
    }
    EXPECT_TRUE(stage.waitForGpu()) << "renderers are let go once the GPU is done with them";
}

TEST(ComposerAnimatedTransitioningViewTest, BackdropLiesUnderTheLayerAtItsFrameAndOpacity)
{
    // The layer's 40-point square about (350, 200) over a blue picture filling (300, 150) to (400, 250).
    Stage stage(transition_test::colourLayer(Qt::red), QTransform::fromTranslate(350, 200),
        QTransform::fromTranslate(350, 200));
    const qreal ratio = stage.view->devicePixelRatio();
    QImage picture((QSizeF(100, 100) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::blue);
    stage.view->setBackdrop(picture, QRect(300, 150, 100, 100));
    ASSERT_TRUE(stage.view->hasBackdrop());
    auto pixel = [&](const QImage& image, QPointF point) { return image.pixelColor((point * ratio).toPoint()); };
    const struct {
        double opacity;
        int alpha;
    } cases[] = { { 1, 255 }, { 0.5, 128 }, { 0, 0 } };
    for (const auto& each : cases) {
        stage.view->setBackdropOpacity(each.opacity);
        stage.view->render(0);
        const QImage image = stage.frame();
        EXPECT_TRUE(isRed(pixel(image, { 350, 200 }))) << each.opacity << ": the layer lies over the picture";
        const QColor backdrop = pixel(image, { 390, 240 });
        EXPECT_NEAR(backdrop.alpha(), each.alpha, 8) << each.opacity;
        if (each.alpha > 0) {
            EXPECT_GT(backdrop.blue(), 200) << each.opacity;
            EXPECT_LT(backdrop.red(), 60) << each.opacity;
        }
        EXPECT_TRUE(isClear(pixel(image, { 290, 240 }))) << each.opacity << ": nothing outside the picture's frame";
    }
    EXPECT_TRUE(stage.waitForGpu());
}

TEST(ComposerAnimatedTransitioningViewTest, FirstFrameWaitsAndLaterFramesSkipWhileADrawHoldsTheView)
{
    Stage stage(transition_test::colourLayer(Qt::red), QTransform(), QTransform());
    std::uint64_t idInside = 0;
    std::uint64_t idAfterNestedTry = 0;
    bool completed = false;
    stage.view->render(0, [&] {
        completed = true;
        idInside = stage.view->rendererId();
        stage.view->render(0.5); // the view is busy: skipped at once
        idAfterNestedTry = stage.view->rendererId();
    });
    EXPECT_TRUE(completed);
    EXPECT_EQ(idAfterNestedTry, idInside);
    stage.view->render(0.5);
    EXPECT_EQ(stage.view->rendererId(), idInside + 1) << "free again after the draw";
    stage.view->waitForDraw();
}

TEST(ComposerAnimatedTransitioningViewTest, LayerWithoutRendererDrawsNothingButCountsThePass)
{
    auto worker = std::make_shared<transition_test::BlankWorker>();
    Stage stage(transition_test::blankLayer(worker), QTransform(), QTransform::fromTranslate(50, 50));
    const std::uint64_t before = stage.view->rendererId();
    stage.view->render(0.3);
    EXPECT_GE(worker->renders, 1);
    EXPECT_EQ(stage.view->rendererId(), before + 1);
    EXPECT_EQ(stage.view->pendingRendererCount(), 0U);
    EXPECT_TRUE(isClear(stage.frame().pixelColor(5, 5)));
}

} // namespace
