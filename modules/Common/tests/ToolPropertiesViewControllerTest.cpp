#include <Common/LabeledSlider.hpp>
#include <Common/ToolPropertiesViewController.hpp>

#include <AppearanceScreenshots.hpp>
#include <GestureDriving.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Animation.hpp>

#include <gtest/gtest.h>

#include <QVBoxLayout>

namespace {

using common::ToolPropertiesViewController;
using platform::ui::ManualAnimationClock;
using platform::ui::XAxisAnchor;
using platform::ui::YAxisAnchor;

// A 600 × 400 screen with a toolbar along its bottom; panels slide up above the toolbar.
class ToolPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = std::make_shared<platform::ui::ViewController>();
        QWidget* view = parent->view();
        view->resize(600, 400);
        toolbar = new QWidget(view);
        toolbar->setGeometry(0, 350, 600, 50);
        button = new QWidget(toolbar);
        button->setGeometry(100, 5, 40, 40);
        view->show();
        panel = std::make_shared<ToolPropertiesViewController>(QSize(300, 120));
    }

    void show()
    {
        panel->show(*parent, toolbar, XAxisAnchor { button }, YAxisAnchor { toolbar, YAxisAnchor::Edge::top });
    }

    bool settle(const platform::async::Promise<void>& promise)
    {
        bool done = false;
        promise.then([&] { done = true; });
        return platform::async::MainQueue::runUntil(
            [&] {
                clock.advance(std::chrono::milliseconds(16));
                return done;
            },
            std::chrono::seconds(20));
    }

    ManualAnimationClock clock;
    std::shared_ptr<platform::ui::ViewController> parent;
    QWidget* toolbar = nullptr;
    QWidget* button = nullptr;
    std::shared_ptr<ToolPropertiesViewController> panel;
};

TEST_F(ToolPanelTest, SlidesUpFromBelowTheAnchorToEightPointsAboveIt)
{
    show();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parentViewController(), parent.get());
    EXPECT_EQ(panel->view()->geometry(), QRect(6, 350 + 120 - 120, 300, 120)) << "starts one panel height lower";
    clock.advance(std::chrono::milliseconds(125));
    const int halfway = panel->view()->y();
    EXPECT_LT(halfway, 350);
    EXPECT_GT(halfway, 350 - 8 - 120);
    clock.runUntilIdle();
    // Centred on the button (x 120) would put its left edge at -30: the safe area keeps it 6 points in.
    EXPECT_EQ(panel->view()->geometry(), QRect(6, 350 - 8 - 120, 300, 120));
    EXPECT_EQ(panel->appearanceState(), platform::ui::ViewController::AppearanceState::appeared);

    button->move(400, 5);
    parent->view()->resize(600, 401);
    parent->view()->resize(600, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel->view()->x(), 420 - 150) << "follows its anchor when laid out again";
}

TEST_F(ToolPanelTest, ShowingTwiceDoesNothingAndHidingAHiddenPanelResolvesAtOnce)
{
    bool hiddenResolved = false;
    panel->hide().then([&] { hiddenResolved = true; });
    platform::async::MainQueue::drain();
    EXPECT_TRUE(hiddenResolved);

    show();
    clock.runUntilIdle();
    const QRect shown = panel->view()->geometry();
    show();
    clock.runUntilIdle();
    EXPECT_EQ(panel->view()->geometry(), shown);
    EXPECT_EQ(parent->children().size(), 1U);

    const auto hiding = panel->hide();
    EXPECT_FALSE(panel->isVisible()) << "marked hidden at once";
    ASSERT_TRUE(settle(hiding));
    EXPECT_EQ(panel->parentViewController(), nullptr);
    EXPECT_EQ(panel->view()->parentWidget(), nullptr);

    // Hidden and at once shown again: the panel stays.
    show();
    clock.runUntilIdle();
    const auto abandoned = panel->hide();
    show();
    ASSERT_TRUE(settle(abandoned));
    clock.runUntilIdle();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parentViewController(), parent.get());
    EXPECT_EQ(panel->view()->geometry(), shown);
}

TEST_F(ToolPanelTest, ADownwardSwipeHidesItAndDetachTakesItAwayAtOnce)
{
    show();
    clock.runUntilIdle();
    platform::ui::testing::touchDrag(panel->view(), 1, QPoint(150, 20), QPoint(152, 100), 4);
    ASSERT_TRUE(platform::async::MainQueue::runUntil(
        [&] {
            clock.advance(std::chrono::milliseconds(16));
            return panel->parentViewController() == nullptr;
        },
        std::chrono::seconds(20)));
    EXPECT_FALSE(panel->isVisible());

    show();
    panel->detach();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(panel->parentViewController(), nullptr);
    EXPECT_TRUE(parent->children().empty());
}

TEST_F(ToolPanelTest, ANewPreferredSizeResizesThePanelKeepingItsBottom)
{
    show();
    clock.runUntilIdle();
    panel->setPreferredContentSize(QSize(300, 200), true);
    clock.runUntilIdle();
    EXPECT_EQ(panel->view()->geometry(), QRect(6, 350 - 8 - 200, 300, 200));
    EXPECT_EQ(panel->preferredContentSize(), QSize(300, 200));
}

TEST(ToolPanelScreenshot, ShowsItsContentOnARoundedTranslucentSurface)
{
    std::vector<std::shared_ptr<ToolPropertiesViewController>> panels;
    const auto images = platform::ui::testing::writeScreenshots(
        QStringLiteral("ToolPropertiesPanel"),
        [&](QWidget& window) {
            auto panel = std::make_shared<ToolPropertiesViewController>(QSize(320, 150));
            auto* layout = new QVBoxLayout(panel->contentView());
            layout->setContentsMargins(12, 10, 12, 10);
            layout->addWidget(new common::LabeledSlider(QStringLiteral("Size"), false, 1, 100, 1));
            layout->addWidget(new common::LabeledSlider(QStringLiteral("Opacity"), true, 0, 100, 1));
            // Panels float over the canvas.
            window.setPalette(QPalette(QColor(90, 110, 130)));
            panel->view()->setParent(&window);
            panel->view()->move(20, 20);
            panels.push_back(panel);
            return panel->view();
        },
        QSize(360, 190));
    // The corner lies outside the rounded surface and shows the canvas; the surface stands out from it.
    for (const QImage& image : { images.first, images.second }) {
        EXPECT_EQ(image.pixelColor(20, 20), image.pixelColor(5, 5));
        EXPECT_NE(image.pixelColor(200, 165), image.pixelColor(5, 5));
    }
}

} // namespace
