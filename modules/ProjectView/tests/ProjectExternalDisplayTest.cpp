#include <MetalGlobals/RenderableMTKView.hpp>
#include <ProjectView/ProjectExternalDisplay.hpp>

#include "FakeScreenSource.hpp"

#include <platform/async/MainQueue.hpp>

#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace project_view {
namespace {

model::CompositionDocument document()
{
    const QSizeF canvas(1024, 576);
    return model::CompositionDocument(
        model::Composition(QRectF(QPointF(-canvas.width() / 2, -canvas.height() / 2), canvas), {},
            QUuid::createUuid()),
        std::nullopt, model::CameraDevice::wideAngleCamera, model::CameraPosition::back, model::CaptureType::video,
        std::nullopt, model::GifFrameRate::cs10, std::nullopt, std::nullopt, false, false, 3,
        model::Orientation::landscape, model::OutputResolution::low, 0, std::nullopt, 0, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, QPointF(), 1);
}

class ProjectExternalDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        canvas.resize(160, 90);
        canvas.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas, 20000));
    }

    const ScreenSource::Display second { nullptr, QRect(700, 0, 400, 300), 2 };
    const ScreenSource::Display third { nullptr, QRect(1200, 0, 400, 300), 3 };
    FakeScreenSource screens;
    metal_globals::RenderableMTKView canvas;
    bool onTop = true;
    ProjectExternalDisplay external { screens, canvas, [] { return document(); }, [this] { return onTop; } };
};

TEST_F(ProjectExternalDisplayTest, ADisplayAlreadyAttachedIsUsedFromTheFirstAppearance)
{
    screens.attached.push_back(second);
    external.connectAtFirstAppearance();
    ASSERT_NE(external.externalWindow(), nullptr);
    EXPECT_TRUE(external.externalWindow()->isVisible());
    EXPECT_EQ(external.externalWindow()->geometry().size(), QSize(400, 300));
    EXPECT_EQ(canvas.externalView, external.externalViewController()->metalView());
}

TEST_F(ProjectExternalDisplayTest, DisplaysComingAndGoingConnectAndDisconnectTheOneInUse)
{
    external.connectAtFirstAppearance();
    EXPECT_EQ(external.externalWindow(), nullptr);
    screens.attach(second);
    ASSERT_NE(external.externalWindow(), nullptr);
    EXPECT_EQ(external.display(), second);
    // A further display is ignored while one is in use, and so is the removal of another one.
    screens.attach(third);
    EXPECT_EQ(external.display(), second);
    screens.detach(third);
    EXPECT_NE(external.externalWindow(), nullptr);
    screens.detach(second);
    EXPECT_EQ(external.externalWindow(), nullptr);
    EXPECT_EQ(canvas.externalView, nullptr);
    EXPECT_TRUE(canvas.isVisible());
}

TEST_F(ProjectExternalDisplayTest, TheWindowShowsOnlyWhileTheProjectIsOnTop)
{
    onTop = false;
    screens.attached.push_back(second);
    external.connectAtFirstAppearance();
    ASSERT_NE(external.externalWindow(), nullptr);
    EXPECT_FALSE(external.externalWindow()->isVisible());
    onTop = true;
    external.updateVisibility();
    EXPECT_TRUE(external.externalWindow()->isVisible());
}

TEST_F(ProjectExternalDisplayTest, EveryFrameTheCanvasDrawsIsDrawnOnTheDisplay)
{
    screens.attached.push_back(second);
    external.connectAtFirstAppearance();
    auto* mirror = external.externalViewController()->metalView();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(external.externalWindow(), 20000));
    for (int frame = 0; frame < 3; ++frame) {
        const auto before = mirror->rendererId();
        canvas.renderer = std::make_shared<metal_globals::MetalRenderer>([](platform::gpu::RenderCommandEncoder&) {});
        canvas.draw();
        EXPECT_EQ(mirror->renderer, canvas.renderer);
        EXPECT_EQ(mirror->rendererId(), before + 1);
    }
}

} // namespace
} // namespace project_view
