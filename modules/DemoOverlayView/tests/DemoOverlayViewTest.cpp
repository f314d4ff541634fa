#include <DemoOverlayView/DemoOverlayView.hpp>

#include <AppearanceScreenshots.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/KeyWindow.hpp>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace {

using demo_overlay_view::DemoOverlayView;

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

class DemoOverlayViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setAutoFillBackground(true);
        window.setPalette(QPalette(Qt::white));
        window.resize(400, 300);
        button = new QPushButton("Beneath", &window);
        button->setGeometry(150, 120, 100, 40);
        ASSERT_TRUE(platform::testing::showActive(window));
    }
    void TearDown() override
    {
        DemoOverlayView::hide();
        platform::async::MainQueue::drain();
    }

    QImage grab() { return window.grab().toImage(); }

    platform::testing::FocusLock focus;
    QWidget window;
    QPushButton* button = nullptr;
};

TEST_F(DemoOverlayViewTest, OneOverlayAtATimeOverTheKeyWindow)
{
    DemoOverlayView::show();
    DemoOverlayView* first = DemoOverlayView::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parentWidget(), &window);
    EXPECT_EQ(first->geometry(), window.rect());
    DemoOverlayView::show();
    EXPECT_EQ(DemoOverlayView::current(), first);
    EXPECT_EQ(window.findChildren<DemoOverlayView*>().size(), 1);

    window.resize(500, 350);
    EXPECT_EQ(first->geometry(), window.rect());

    DemoOverlayView::hide();
    EXPECT_EQ(DemoOverlayView::current(), nullptr);
    DemoOverlayView::show();
    EXPECT_NE(DemoOverlayView::current(), nullptr);
    platform::async::MainQueue::drain();
    EXPECT_EQ(window.findChildren<DemoOverlayView*>().size(), 1);
}

TEST(DemoOverlayViewActivation, NoKeyWindowNoOverlayAndALaterActivationTriesAgain)
{
    platform::testing::FocusLock focus;
    QWidget window;
    window.resize(300, 200);
    ASSERT_EQ(platform::ui::keyWindow(), nullptr);
    DemoOverlayView::show();
    EXPECT_EQ(DemoOverlayView::current(), nullptr);
    ASSERT_TRUE(platform::testing::showActive(window));
    DemoOverlayView::show();
    ASSERT_NE(DemoOverlayView::current(), nullptr);
    EXPECT_EQ(DemoOverlayView::current()->parentWidget(), &window);
    DemoOverlayView::hide();
}

TEST_F(DemoOverlayViewTest, FirstThreeLocationsGetCircles)
{
    DemoOverlayView::show();
    DemoOverlayView* overlay = DemoOverlayView::current();
    ASSERT_NE(overlay, nullptr);
    const std::vector<QPointF> five { { 60, 60 }, { 200, 60 }, { 340, 60 }, { 60, 240 }, { 340, 240 } };
    overlay->setTouchLocations(five);
    QImage image = grab();
    image.save(platform::testing::artifactPath("DemoOverlayView-five-touches.png"));
    for (std::size_t i = 0; i < five.size(); ++i) {
        // A probe on the ring, right of the centre.
        const QPoint ring = (five[i] + QPointF(22, 0)).toPoint();
        EXPECT_EQ(isRed(image.pixel(ring)), i < 3) << i;
    }
    const QRgb inside = image.pixel(QPoint(60, 60));
    EXPECT_NEAR(qRed(inside), 127, 3) << "half-transparent black over white";

    overlay->setTouchLocations({ { 100, 100 } });
    image = grab();
    EXPECT_TRUE(isRed(image.pixel(QPoint(122, 100))));
    EXPECT_FALSE(isRed(image.pixel(QPoint(82, 60))));
    overlay->setTouchLocations({});
    for (const QWidget* layer : overlay->touchLayers()) {
        EXPECT_TRUE(layer->isHidden());
    }
}

TEST_F(DemoOverlayViewTest, ClicksReachTheViewsBeneathAndThePointerIsShownWhileHeld)
{
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    const QPoint at = button->geometry().center();
    DemoOverlayView::show();
    DemoOverlayView* overlay = DemoOverlayView::current();
    ASSERT_NE(overlay, nullptr);
    // Through the window, which finds the view under the pointer as a real click does.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_EQ(overlay->touchLocations().size(), 1U);
    EXPECT_EQ(overlay->touchLocations().front().toPoint(), at);
    EXPECT_FALSE(overlay->touchLayers()[0]->isHidden());
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(overlay->touchLocations().empty());
}

TEST(DemoOverlayViewScreenshots, CirclesOverAScreenInBothAppearances)
{
    const std::vector<QPointF> touches { { 120, 140 }, { 260, 150 } };
    const auto [light, dark] = platform::ui::testing::writeScreenshots(
        "DemoOverlayView-touches",
        [&touches](QWidget& window) {
            auto* button = new QPushButton("Beneath", &window);
            button->setGeometry(150, 120, 100, 40);
            auto* overlay = new DemoOverlayView(&window);
            overlay->setGeometry(0, 0, 400, 300);
            overlay->setTouchLocations(touches);
            return overlay;
        },
        QSize(400, 300));
    const struct {
        const char* name;
        const QImage& image;
        QColor background;
    } appearances[] = { { "light", light, QColor(242, 242, 247) }, { "dark", dark, QColor(28, 28, 30) } };
    for (const auto& shown : appearances) {
        SCOPED_TRACE(shown.name);
        for (const QPointF& touch : touches) {
            EXPECT_TRUE(isRed(shown.image.pixel((touch + QPointF(22, 0)).toPoint()))) << "a red ring round the touch";
            EXPECT_NEAR(qRed(shown.image.pixel(touch.toPoint())), shown.background.red() / 2, 3)
                << "its middle darkened by half";
        }
        EXPECT_EQ(shown.image.pixelColor(20, 20), shown.background) << "nothing away from the touches";
    }
}

} // namespace
