// The colour panel: its chooser's choices reach the store, the fill colour is shown as it changes, and the
// collapsed chooser is remembered for the next panel.
#include "support/PanelHost.hpp"

#include <Drawing/ColorToolPropertiesViewController.hpp>

#include <Common/ColorPalette.hpp>

#include <ColorView/ColorViewController.hpp>

#include <AppearanceScreenshots.hpp>

#include "support/ShotChecks.hpp"

#include <platform/reactive/Relays.hpp>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace drawing;
using namespace drawing_test;

class MemoryColorSettings : public common::ColorSettingsProvider {
public:
    common::ColorChooserTab colorChooserTab() const override { return common::ColorChooserTab::palette; }
    void setColorChooserTab(common::ColorChooserTab) override { }
    common::ColorPalette userPalette() const override { return common::defaultUserPalette(); }
    std::optional<common::ColorPalette> userPalette(const QString&) const override { return std::nullopt; }
    void setUserPalette(const common::ColorPalette&) override { }
    void setUserPalette(const common::ColorPalette&, const QString&) override { }
};

QWidget* standardPalette(color_view::ColorViewController& chooser)
{
    for (auto* child : chooser.view()->findChildren<QWidget*>()) {
        if (child->inherits("color_view::PaletteView") && child->isVisible()) {
            return child;
        }
    }
    return nullptr;
}

TEST(ColorPanel, RemembersTheCollapsedChooserForTheNextPanel)
{
    MemoryColorSettings settings;
    PanelHost host(QSize(700, 700));
    struct Step {
        bool collapseBeforeHiding;
        int expectedHeight;
    };
    ASSERT_FALSE(ColorToolPropertiesViewController::isColorChooserCollapsed()) << "the run's first panel";
    for (const auto& step : { Step { true, 538 }, Step { false, 168 }, Step { false, 538 } }) {
        auto panel = std::make_shared<ColorToolPropertiesViewController>(QColor(Qt::red), settings);
        EXPECT_EQ(panel->toolType(), std::nullopt);
        host.show(*panel);
        EXPECT_EQ(panel->view()->size(), QSize(320, step.expectedHeight));
        panel->colorViewController().setCollapsed(step.collapseBeforeHiding);
        host.clock.runUntilIdle();
        EXPECT_EQ(panel->view()->height(), step.collapseBeforeHiding ? 168 : 538) << "the panel follows its chooser";
        ASSERT_TRUE(host.settle(panel->hide()));
    }
}

TEST(ColorPanel, AChosenColourReachesTheStoreAndPickedColoursAreShownButUndoIsNot)
{
    MemoryColorSettings settings;
    PanelHost host(QSize(700, 700));
    auto panel = std::make_shared<ColorToolPropertiesViewController>(QColor(Qt::blue), settings);
    platform::reactive::PublishRelay<DrawingReducer> picker;
    auto streams = panel->stateObservables();
    streams.push_back(picker.asObservable());
    std::shared_ptr<DrawingStore> store = makeDrawingStore(documentWith({}), streams, makeDrawingUndoStack());
    panel->setStore(store);
    host.show(*panel);

    QWidget* palette = standardPalette(panel->colorViewController());
    ASSERT_NE(palette, nullptr);
    QTest::mouseClick(palette, Qt::LeftButton, {}, QPoint(12, 12));
    const auto chosen = panel->colorViewController().currentColor();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(store->model().document.fillColor, model::Color::solid(*chosen));

    const auto publishing = [&](DrawingAction action, QColor color) {
        picker.accept([=](const DrawingModel& model) {
            auto document = model.document;
            document.fillColor = model::Color::solid(color);
            return std::optional(DrawingState { DrawingModel { document, {}, std::nullopt }, action });
        });
    };
    publishing(DrawingAction::fillColorPicked, QColor(10, 200, 30));
    EXPECT_EQ(panel->colorViewController().currentColor(), QColor(10, 200, 30));
    publishing(DrawingAction::undo, QColor(200, 10, 30));
    EXPECT_EQ(panel->colorViewController().currentColor(), QColor(10, 200, 30));
    publishing(DrawingAction::fillColorModified, QColor(1, 2, 3));
    EXPECT_EQ(panel->colorViewController().currentColor(), QColor(1, 2, 3));
}

TEST(ColorPanel, Screenshots)
{
    MemoryColorSettings settings;
    std::vector<std::shared_ptr<ColorToolPropertiesViewController>> panels;
    const auto shots = platform::ui::testing::writeScreenshots(
        "drawing-color-panel",
        [&](QWidget& window) {
            auto panel
                = panels.emplace_back(std::make_shared<ColorToolPropertiesViewController>(QColor(Qt::red), settings));
            panel->view()->setParent(&window);
            panel->view()->move(16, 16);
            return panel->view();
        },
        QSize(352, 570));
    // The expanded chooser fills the panel, the current colour in its sample at the top left, its own background
    // below the palettes.
    const QRect frame(16, 16, color_view::ColorViewController::width, color_view::ColorViewController::expandedHeight);
    for (const auto& [image, appearance] : { std::pair { shots.first, platform::ui::Appearance::light },
             std::pair { shots.second, platform::ui::Appearance::dark } }) {
        const QRect painted = paintedBounds(image, shotBackground(appearance));
        EXPECT_TRUE(frame.contains(painted)) << painted.x() << ", " << painted.y();
        EXPECT_TRUE(platform::testing::pixelMatches(image, frame.left() + 24, frame.top() + 24, Qt::red, 3));
        const QColor chooser = image.pixelColor(frame.center().x(), frame.bottom() - 80);
        EXPECT_NE(chooser, QColor(Qt::red));
        EXPECT_TRUE(platform::testing::pixelMatches(image, frame.left() + 20, frame.bottom() - 20, chooser, 2));
        EXPECT_TRUE(platform::testing::pixelMatches(image, frame.right() - 20, frame.bottom() - 140, chooser, 2));
    }
    EXPECT_NE(shots.first.pixelColor(frame.center().x(), frame.bottom() - 80),
        shots.second.pixelColor(frame.center().x(), frame.bottom() - 80))
        << "the chooser follows the appearance";
}

} // namespace
