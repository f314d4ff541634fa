// A second display attached to the machine shows the project's canvas while the project screen is on top.
#include "FakeScreenSource.hpp"
#include "ProjectStage.hpp"

#include <AppearanceScreenshots.hpp>

#include <platform/testing/ImageCompare.hpp>

#include <gtest/gtest.h>

namespace project_view {
namespace {

const ScreenSource::Display second { nullptr, QRect(700, 0, 400, 300), 2 };

// What the external canvas shows at a pixel of the project's frame (y down from the top left).
QColor externalPixel(const ProjectExternalDisplay& external, QPoint framePixel)
{
    const QImage shown = external.externalViewController()->metalView()->grabFramebuffer();
    const double scale = static_cast<double>(shown.width()) / stored_project::canvasWidth;
    return shown.pixelColor(QPointF(framePixel.x() * scale, framePixel.y() * scale).toPoint());
}

TEST(ProjectExternalScreenTest, TheSecondDisplayMirrorsTheCanvasWhileTheScreenIsOnTop)
{
    GeneratedProject generated(30);
    FakeScreenSource screens;
    screens.attached.push_back(second);
    ProjectViewServices services;
    services.screens = &screens;
    ProjectStage stage(generated.document, services);
    ASSERT_TRUE(stage.shows(30));
    ProjectExternalDisplay* external = stage.project->externalDisplay();
    ASSERT_NE(external, nullptr);
    ASSERT_NE(external->externalWindow(), nullptr);
    EXPECT_TRUE(external->externalWindow()->isVisible());
    EXPECT_EQ(stage.project->metalView()->externalView, external->externalViewController()->metalView());
    // Every probe of the frame at the playhead shows on the second display too.
    EXPECT_TRUE(MainQueue::runUntil(
        [&] {
            return std::all_of(stored_project::probes().begin(), stored_project::probes().end(), [&](const auto& probe) {
                const QColor shown = externalPixel(*external, probe.pixel);
                return std::abs(shown.red() - probe.atTick30.red()) <= 40
                    && std::abs(shown.green() - probe.atTick30.green()) <= 40
                    && std::abs(shown.blue() - probe.atTick30.blue()) <= 40;
            });
        },
        30s));

    // Covered by another screen the window hides; back on top it shows again.
    auto cover = std::make_shared<PlaceholderScreen>();
    stage.navigation->pushViewController(cover, false);
    QApplication::processEvents();
    EXPECT_FALSE(external->externalWindow()->isVisible());
    stage.navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_TRUE(MainQueue::runUntil([&] { return external->externalWindow()->isVisible(); }, 10s));

    // Unplugged: the canvas mirrors nowhere.
    screens.detach(second);
    EXPECT_EQ(external->externalWindow(), nullptr);
    EXPECT_EQ(stage.project->metalView()->externalView, nullptr);
}

TEST(ProjectExternalScreenTest, Screenshots)
{
    GeneratedProject generated(30);
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        FakeScreenSource screens;
        ProjectViewServices services;
        services.screens = &screens;
        ProjectStage stage(generated.document, services);
        ASSERT_TRUE(stage.shows(30));
        screens.attach(second);
        ProjectExternalDisplay& external = *stage.project->externalDisplay();
        ASSERT_NE(external.externalWindow(), nullptr);
        // The camera layer redraws the canvas on each of its frames, and each reaches the external view.
        EXPECT_TRUE(MainQueue::runUntil(
            [&] {
                const QColor shown = externalPixel(external, stored_project::probes()[0].pixel);
                return shown.green() > 200 && shown.red() < 60;
            },
            30s));
        external.externalWindow()->grab().save(platform::testing::artifactPath(
            QStringLiteral("ProjectView-external-%1.png")
                .arg(appearance == platform::ui::Appearance::light ? "light" : "dark")));
    }
}

} // namespace
} // namespace project_view
