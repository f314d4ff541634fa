#include <HelpView/WelcomeViewController.hpp>

#include <platform/testing/ImageCompare.hpp>
#include <platform/ui/Animation.hpp>

#include <AppearanceScreenshots.hpp>

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace help_view {
namespace {

struct CountingDelegate : WelcomeViewControllerDelegate {
    int later = 0;
    int start = 0;
    void welcomeViewControllerDidTapLater() override { ++later; }
    void welcomeViewControllerDidTapStart() override { ++start; }
};

TEST(WelcomeViewControllerTest, TheButtonsKeepTheirSizesAtTheEdgesOfTheirArea)
{
    for (const QSize size : { QSize(540, 620), QSize(800, 900) }) {
        auto welcome = std::make_shared<WelcomeViewController>();
        welcome->view()->resize(size);
        welcome->view()->show();
        QCoreApplication::processEvents();
        QWidget* area = welcome->buttonView();
        EXPECT_EQ(welcome->startButton()->geometry(), QRect((area->width() - 264) / 2, 0, 264, 50));
        EXPECT_EQ(welcome->laterButton()->geometry(), QRect((area->width() - 280) / 2, area->height() - 35, 280, 35));
        // At most the chosen sizes, and the titles fit.
        for (const auto& [button, size] :
            { std::pair { welcome->startButton(), 32 }, std::pair { welcome->laterButton(), 24 } }) {
            EXPECT_LE(button->font().pixelSize(), size);
            EXPECT_GE(button->font().pixelSize(), size * 3 / 4);
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width());
        }
    }
}

TEST(WelcomeViewControllerTest, EachButtonReportsItsOwnChoiceOnce)
{
    auto welcome = std::make_shared<WelcomeViewController>();
    welcome->view()->resize(540, 620);
    welcome->view()->show();
    QTest::mouseClick(welcome->startButton(), Qt::LeftButton);
    QTest::mouseClick(welcome->laterButton(), Qt::LeftButton);

    auto delegate = std::make_shared<CountingDelegate>();
    welcome->delegate = delegate;
    QTest::mouseClick(welcome->startButton(), Qt::LeftButton);
    EXPECT_EQ(delegate->start, 1);
    EXPECT_EQ(delegate->later, 0);
    QTest::mouseClick(welcome->laterButton(), Qt::LeftButton);
    EXPECT_EQ(delegate->start, 1);
    EXPECT_EQ(delegate->later, 1);
    welcome->startButton()->setFocus();
    QTest::keyClick(welcome->startButton(), Qt::Key_Space);
    EXPECT_EQ(delegate->start, 2);

    delegate.reset();
    QTest::mouseClick(welcome->startButton(), Qt::LeftButton);
}

TEST(WelcomeViewControllerTest, Screenshots)
{
    auto keep = std::make_shared<std::vector<std::shared_ptr<WelcomeViewController>>>();
    const auto [light, dark] = platform::ui::testing::writeScreenshots(
        QStringLiteral("welcome"),
        [keep](QWidget& window) {
            auto welcome = std::make_shared<WelcomeViewController>();
            keep->push_back(welcome);
            welcome->view()->setParent(&window);
            welcome->view()->resize(540, 620);
            return welcome->view();
        },
        QSize(540, 620));
    // The start button's pink: hue 330 degrees, saturation 0.8, lightness 0.5, that is (0.9, 0.1, 0.5).
    for (const QImage& image : { light, dark }) {
        // Just inside the button's left end: the button area spans the window less 40-point margins, 120 high.
        const QColor pink = image.pixelColor(40 + (540 - 80 - 264) / 2 + 6, 620 - 40 - 120 + 25);
        EXPECT_NEAR(pink.redF(), 0.9, 0.02);
        EXPECT_NEAR(pink.greenF(), 0.1, 0.02);
        EXPECT_NEAR(pink.blueF(), 0.5, 0.02);
    }
}

} // namespace
} // namespace help_view
