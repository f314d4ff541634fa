#include <ColorView/ColorViewController.hpp>

#include "../src/ColorRingView.hpp"
#include "../src/ColorSampleView.hpp"
#include "../src/PaletteView.hpp"

#include <Common/ToolPropertiesViewController.hpp>

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>
#include <MemoryColorSettings.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Animation.hpp>

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>


namespace {

using color_view::ColorChooserEvent;
using color_view::ColorViewController;
using Kind = ColorChooserEvent::Kind;
using MemorySettings = common::testing::MemoryColorSettings;

class ColorChooserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chooser = ColorViewController::makeAllowingClear(QColor(Qt::blue), settings, {});
        window.resize(ColorViewController::width, ColorViewController::expandedHeight);
        QWidget* view = chooser->view();
        view->setParent(&window);
        view->setGeometry(window.rect());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 20000));
        subscription = chooser->pickerObservable().subscribe(
            [this](const ColorChooserEvent& event) { events.push_back(event); });
    }

    void TearDown() override { subscription.dispose(); }

    std::vector<Kind> kinds() const
    {
        std::vector<Kind> result;
        for (const auto& event : events) {
            result.push_back(event.kind());
        }
        return result;
    }

    MemorySettings settings;
    QWidget window;
    std::shared_ptr<ColorViewController> chooser;
    std::vector<ColorChooserEvent> events;
    platform::reactive::Disposable subscription;
};

TEST_F(ColorChooserTest, ATapSelectsAndADragReportsBeganChangesAndEnded)
{
    auto* palette = chooser->standardPaletteView();
    const QPoint swatch = palette->swatchRect(12 * 3 + 4).center();
    QTest::mouseClick(palette, Qt::LeftButton, {}, swatch);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0], ColorChooserEvent::selected(model::Color::solid(*palette->colors()[12 * 3 + 4])));
    EXPECT_EQ(chooser->currentColor(), palette->colors()[12 * 3 + 4]);

    chooser->setTab(common::ColorChooserTab::ring);
    QCoreApplication::processEvents();
    auto* ring = chooser->ringView();
    const QPoint onRing = (ring->center() + QPointF(0, -(ring->outerRadius() + ring->innerRadius()) / 2)).toPoint();
    events.clear();
    QTest::mouseClick(ring, Qt::LeftButton, {}, onRing);
    ASSERT_EQ(kinds(), std::vector<Kind> { Kind::selected });
    EXPECT_LT(std::abs(events[0].color()->solidColor()->hsvHueF()), 0.02F) << "red at the top of the ring";

    events.clear();
    const QPoint inSquare = ring->squareRect().center().toPoint();
    platform::ui::testing::mouseDrag(ring, inSquare, inSquare + QPoint(30, -30), Qt::LeftButton, 3);
    ASSERT_GE(events.size(), 3U);
    EXPECT_EQ(events.front().kind(), Kind::began);
    EXPECT_EQ(events.back().kind(), Kind::ended);
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].kind(), Kind::changed);
        EXPECT_TRUE(events[i].color() && events[i].color()->solidColor());
    }
    EXPECT_EQ(chooser->currentColor(), events[events.size() - 2].color()->solidColor());
}

TEST_F(ColorChooserTest, ClearIsSelectedWithItsButtonAndEmptySlotsDoNothing)
{
    QTest::mouseClick(reinterpret_cast<QWidget*>(chooser->clearButton()), Qt::LeftButton);
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0], ColorChooserEvent::selected(model::Color::clear()));
    EXPECT_EQ(chooser->sampleView()->color(), std::nullopt);

    auto* user = chooser->userPaletteView();
    const auto& entries = user->colors();
    const auto empty = std::find(entries.begin(), entries.end(), std::nullopt);
    ASSERT_NE(empty, entries.end());
    QTest::mouseClick(user, Qt::LeftButton, {}, user->swatchRect(static_cast<int>(empty - entries.begin())).center());
    EXPECT_EQ(events.size(), 1U);
}

TEST_F(ColorChooserTest, SetCurrentColorShowsSolidAndClearAndIgnoresGradients)
{
    const QColor chosen = *chooser->standardPaletteView()->colors()[20];
    chooser->setCurrentColor(model::Color::solid(chosen));
    EXPECT_EQ(chooser->sampleView()->color(), chosen);
    EXPECT_EQ(chooser->standardPaletteView()->selectedIndex(), 20);
    EXPECT_EQ(chooser->ringView()->color().rgb(), chosen.rgb());

    chooser->setCurrentColor(model::Color::clear());
    EXPECT_EQ(chooser->sampleView()->color(), std::nullopt);
    EXPECT_EQ(chooser->standardPaletteView()->selectedIndex(), std::nullopt);

    chooser->setCurrentColor(model::Color::solid(chosen));
    chooser->setCurrentColor(model::Color::gradient(model::GradientColor {}));
    EXPECT_EQ(chooser->currentColor(), chosen);
    EXPECT_TRUE(events.empty()) << "setting the colour in code publishes nothing";
}

TEST_F(ColorChooserTest, TheTabIsKeptInTheSettings)
{
    chooser->tabControl()->segmentButton(1)->click();
    EXPECT_EQ(settings.tab, common::ColorChooserTab::ring);
    const auto next = ColorViewController::make(QColor(Qt::red), settings, {});
    next->view();
    EXPECT_EQ(next->tab(), common::ColorChooserTab::ring);
    EXPECT_EQ(next->tabControl()->selectedIndex(), 1);
    EXPECT_EQ(next->clearButton(), nullptr) << "solid colours only";
}

TEST(ColorChooserInPanel, CollapsingSetsThePanelsHeightAndKeepsItsWidth)
{
    platform::ui::ManualAnimationClock clock;
    MemorySettings settings;
    auto host = std::make_shared<platform::ui::ViewController>();
    host->view()->resize(800, 700);
    auto panel = std::make_shared<common::ToolPropertiesViewController>(QSize(340, 538));
    auto chooser = ColorViewController::make(QColor(Qt::green), settings, {});
    panel->embedChild(chooser, panel->contentView());
    panel->show(*host, nullptr, {}, {});
    clock.runUntilIdle();
    for (const bool collapsed : { true, false, true }) {
        chooser->collapseButton()->click();
        clock.runUntilIdle();
        EXPECT_EQ(chooser->isCollapsed(), !(!collapsed)) << collapsed;
        EXPECT_EQ(panel->preferredContentSize(), QSize(340, collapsed ? 168 : 538));
        EXPECT_EQ(panel->view()->height(), collapsed ? 168 : 538);
    }
}

TEST(ColorChooserPopover, StaysAPopoverInACompactWindow)
{
    MemorySettings settings;
    const auto chooser = ColorViewController::make(QColor(Qt::green), settings, {});
    const auto answer = chooser->popoverOptions().adaptivePresentationStyle(
        { platform::ui::SizeClass::compact, platform::ui::SizeClass::regular, platform::ui::Appearance::light });
    EXPECT_EQ(answer, platform::ui::PresentationStyle::none);
}

TEST(ColorChooserScreenshots, BothTabsCollapsedAndInBothAppearances)
{
    struct Shot {
        const char* name;
        common::ColorChooserTab tab;
        bool collapsed;
        std::optional<QColor> color;
    };
    const Shot shots[] = {
        { "ColorChooser-palette", common::ColorChooserTab::palette, false, QColor(0, 122, 255) },
        { "ColorChooser-ring", common::ColorChooserTab::ring, false, QColor(255, 149, 0) },
        { "ColorChooser-collapsed-clear", common::ColorChooserTab::palette, true, std::nullopt },
    };
    for (const Shot& shot : shots) {
        MemorySettings settings;
        settings.tab = shot.tab;
        std::vector<std::shared_ptr<ColorViewController>> keep;
        const auto images = platform::ui::testing::writeScreenshots(
            QString::fromLatin1(shot.name),
            [&](QWidget& window) {
                auto chooser = ColorViewController::makeAllowingClear(shot.color, settings, { true, shot.collapsed });
                chooser->view()->setParent(&window);
                chooser->view()->setGeometry(window.rect());
                keep.push_back(chooser);
                return chooser->view();
            },
            QSize(ColorViewController::width,
                shot.collapsed ? ColorViewController::collapsedHeight : ColorViewController::expandedHeight));
        // The opaque background follows the appearance.
        EXPECT_GT(images.first.pixelColor(2, images.first.height() - 3).lightness(), 200) << shot.name;
        EXPECT_LT(images.second.pixelColor(2, images.second.height() - 3).lightness(), 80) << shot.name;
    }
}

} // namespace
